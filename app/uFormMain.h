#pragma once

#include "TForm.h"

class TMainMenu;
class TMenuItem;
class TSaveDialog;

// The program's only window: a menu bar with the Save command, and the dialog Save asks with.
class TForm1 : public TForm {
public:
    using TForm::TForm;

    const TFormClass& ClassInfo() const override;

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* s1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    void s1Click(TObject* Sender);
};

extern TForm1* Form1;
