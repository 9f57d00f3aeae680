#include "TForm.h"

#include "LayoutBinder.h"
#include "LayoutReader.h"
#include "Resources.h"
#include "TFormClass.h"

void TForm::Load()
{
    const TFormClass& formClass = ClassInfo();
    std::string resource = formClass.name;
    for (char& c : resource) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    ApplyLayout(*this, formClass, ReadLayout(ResourceData(resource), resource), resource);
    CreateHandle();
}
