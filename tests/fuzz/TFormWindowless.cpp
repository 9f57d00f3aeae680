// The fuzzer's form has no window: ApplyLayout never makes one, and the fuzz build links no
// windowing toolkit. This stands in for the backend's constructor and destructor of TForm.

#include "TForm.h"

struct TForm::TWindow {};

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;
