#include "RunMenuCommand.h"

#include "TFormWindow.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QAction>

bool RunMenuCommand(TForm& form, std::string_view name)
{
    if (!form.Menu) return false;
    // The window made one action for each of the menu bar's items, in their order.
    const std::vector<QAction*>& commands = form.Window().widget.commands;
    for (std::size_t i = 0; i < form.Menu->Items.size() && i < commands.size(); ++i) {
        if (form.Menu->Items[i]->Name != name) continue;
        commands[i]->trigger();
        return true;
    }
    return false;
}
