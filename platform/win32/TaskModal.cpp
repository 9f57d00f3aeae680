#include "TaskModal.h"

#include "TApplicationBackend.h"

namespace {

BOOL CALLBACK DisableOne(HWND window, LPARAM list)
{
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        EnableWindow(window, FALSE);
    }
    return TRUE;
}

}  // namespace

TaskModal::TaskModal() : active_(GetActiveWindow()), focus_(GetFocus()), activeForm_(ActiveFormWindow())
{
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled_));
}

TaskModal::~TaskModal()
{
    for (HWND window : disabled_) EnableWindow(window, TRUE);
    // The modal window went while its owner was still disabled, so the system found no window of
    // ours to activate in its place: without this, the keyboard would go nowhere.
    HWND active = active_ && IsWindow(active_) ? active_ : activeForm_;
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus_ && IsWindow(focus_)) SetFocus(focus_);
}
