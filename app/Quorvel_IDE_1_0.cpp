/*
 * Prepares the application, has it create the main form, then runs it.
 */
#include "TApplication.h"
#include "uFormMain.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
}
