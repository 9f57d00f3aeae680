/*
 * Passes the item itself as sender; an unbound event does nothing.
 */
#include "TMenuItem.h"

void TMenuItem::Click()
{
    if (OnClick) OnClick(this);
}
