/*
 * Describes the probe form to the layout binder: one table of three typed fields and two click
 * handlers, built on the first ClassInfo call and shared by all forms after it.
 */
#include "TProbeForm.h"

#include "TFormClass.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"

namespace {

template <class Component>
TFormClass::Field Field(std::string name)
{
    // A failed dynamic_cast gives null, so a component of the wrong class is answered with false.
    return {std::move(name), [](TForm&, TComponent& component) { return dynamic_cast<Component*>(&component) != nullptr; }};
}

}  // namespace

const TFormClass& TProbeForm::ClassInfo() const
{
    static const TFormClass published{
        "TForm1",
        {Field<TMainMenu>("MainMenu1"), Field<TMenuItem>("s1"), Field<TSaveDialog>("SaveDialog1")},
        {PublishedHandler("s1Click", &TProbeForm::Click), PublishedHandler("s2Click", &TProbeForm::Click)}};
    return published;
}

void TProbeForm::Click(TObject*) {}
