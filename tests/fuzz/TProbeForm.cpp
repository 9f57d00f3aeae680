#include "TProbeForm.h"

#include "TFormClass.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"

const TFormClass& TProbeForm::ClassInfo() const
{
    static const TFormClass published{
        "TForm1",
        {PublishedField("MainMenu1", &TProbeForm::MainMenu1), PublishedField("s1", &TProbeForm::s1),
         PublishedField("SaveDialog1", &TProbeForm::SaveDialog1)},
        {PublishedHandler("s1Click", &TProbeForm::s1Click), PublishedHandler("s2Click", &TProbeForm::s2Click)}};
    return published;
}

void TProbeForm::s1Click(TObject*) { ++s1Clicks; }

void TProbeForm::s2Click(TObject*) { ++s2Clicks; }
