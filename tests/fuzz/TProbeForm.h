#pragma once

#include "TForm.h"

// A form to apply layouts to in tests and in the fuzzer: it publishes the fields of the
// program's main window under the same class name, so that the program's own layout binds all
// the way through, and a second handler for a layout to bind instead. It keeps nothing it is
// given: a field only checks the class of what the layout stores in it.
class TProbeForm : public TForm {
public:
    using TForm::TForm;

    const TFormClass& ClassInfo() const override;

    void Click(TObject* Sender);
};
