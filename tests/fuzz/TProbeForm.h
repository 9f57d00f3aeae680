#pragma once

#include "TForm.h"

class TMainMenu;
class TMenuItem;
class TSaveDialog;

// A form to apply layouts to in tests: it publishes the fields of the program's main window
// under the same class name, so that the program's own layout binds all the way through, and a
// second handler for a layout to bind instead. It counts the clicks its handlers receive.
class TProbeForm : public TForm {
public:
    using TForm::TForm;

    const TFormClass& ClassInfo() const override;

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* s1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    void s1Click(TObject* Sender);
    void s2Click(TObject* Sender);

    int s1Clicks = 0;
    int s2Clicks = 0;
};
