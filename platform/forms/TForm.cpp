#include "TForm.h"

#include "LayoutBinder.h"
#include "LayoutReader.h"
#include "ResourceModule.h"
#include "Resources.h"
#include "TFormClass.h"

void TForm::Load()
{
    const TFormClass& formClass = ClassInfo();
    std::string resource = formClass.name;
    for (char& c : resource) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // A translated resource module's layout replaces the executable's. Its errors name the
    // module's file, since that is where a broken translation has to be mended.
    const ResourceModule* module = ResourceModule::Current();
    if (std::optional<std::string> translated = module ? module->Text(resource) : std::nullopt) {
        const std::string origin = resource + " in " + module->FileName();
        ApplyLayout(*this, formClass, ReadLayout(*translated, origin), origin);
    } else {
        ApplyLayout(*this, formClass, ReadLayout(ResourceData(resource), resource), resource);
    }
    CreateHandle();
}
