#include "RunMenuCommand.h"

#include "TFormWindow.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

bool RunMenuCommand(TForm& form, std::string_view name)
{
    if (!form.Menu) return false;
    HWND window = TFormWindowHandle(form);
    // The window's menu bar holds the menu's items in their order.
    HMENU menuBar = GetMenu(window);
    for (std::size_t i = 0; i < form.Menu->Items.size(); ++i) {
        if (form.Menu->Items[i]->Name != name) continue;
        const UINT id = GetMenuItemID(menuBar, static_cast<int>(i));
        if (id == static_cast<UINT>(-1)) return false;
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return true;
    }
    return false;
}
