/*
 * Publishes the form's fields and click handler under their names, and on a click passes the name
 * chosen in the dialog to CreateEmptyFile.
 */
#include "uFormMain.h"

#include "CreateEmptyFile.h"
#include "TFormClass.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"

TForm1* Form1 = nullptr;

const TFormClass& TForm1::ClassInfo() const
{
    static const TFormClass published{
        "TForm1",
        {PublishedField("MainMenu1", &TForm1::MainMenu1), PublishedField("s1", &TForm1::s1),
         PublishedField("SaveDialog1", &TForm1::SaveDialog1)},
        {PublishedHandler("s1Click", &TForm1::s1Click)}};
    return published;
}

void TForm1::s1Click(TObject*)
{
    // When Execute returns false the command ends without touching a file.
    if (!SaveDialog1->Execute()) return;
    const std::string fileName = SaveDialog1->FileName;
    CreateEmptyFile(fileName);
}
