// save_growth: the program's Save, a thousand times in a row in one process, through its real
// menu command, its save dialog and its file step, on Qt's offscreen platform; the window is
// built as at start-up, through the application object and the form's layout. It shows whether
// a Save grows slower, or the program bigger, the more Saves it has made.
//
//   save_growth [--saves N] [--dir DIR]
//
// Prints key=value lines (see SaveSeries). Exit status: 0 when every Save made its file empty,
// 1 when one did not, 64 on a usage error.
#include "uFormMain.h"

#include "SaveSeries.h"
#include "TApplication.h"
#include "RunMenuCommand.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    SaveSeries series(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    series.Start([] { RunMenuCommand(*Form1, "s1"); }, [] { Application->Terminate(); });
    Application->Run();
    return series.Failed() ? 1 : 0;
}
