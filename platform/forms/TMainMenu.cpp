/*
 * Collects the captions in item order; access keys go into this copy, never into the items.
 */
#include "TMainMenu.h"

#include "AccessKeys.h"
#include "TMenuItem.h"

std::vector<std::string> TMainMenu::DisplayCaptions() const
{
    std::vector<std::string> captions;
    for (const TMenuItem* item : Items) captions.push_back(item->Caption);
    return AutoHotkeys == TAutoHotkeys::maAutomatic ? InsertAccessKeys(captions) : captions;
}
