#include "TaskModal.h"

#include "ApplicationWindow.h"

namespace {

// The innermost TaskModal of the GUI thread, the only thread with windows.
TaskModal* current = nullptr;

BOOL CALLBACK DisableOne(HWND window, LPARAM list)
{
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        EnableWindow(window, FALSE);
    }
    return TRUE;
}

// A dialog or box of ours that is on its way out: hidden (a dialog ends by hiding itself before
// it is destroyed) or destroyed. The forms, which the application window owns too, are not.
bool IsModalWindowGoing(const CWPSTRUCT& call)
{
    if (GetWindow(call.hwnd, GW_OWNER) != ApplicationWindow::Handle() || ApplicationWindow::FormOf(call.hwnd)) return false;
    switch (call.message) {
    case WM_WINDOWPOSCHANGING:
        return (reinterpret_cast<const WINDOWPOS*>(call.lParam)->flags & SWP_HIDEWINDOW) != 0;
    case WM_SHOWWINDOW:
        return call.wParam == FALSE;
    case WM_DESTROY:
        return true;
    }
    return false;
}

}  // namespace

TaskModal::TaskModal()
    : active_(GetActiveWindow()), focus_(GetFocus()), activeForm_(ApplicationWindow::ActiveForm()), outer_(current)
{
    ApplicationWindow::PutFirstInLine();
    // Shown with activation, the application window took the activation and the focus.
    SetActiveWindow(active_ ? active_ : activeForm_);
    if (focus_) SetFocus(focus_);
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled_));
    watch_ = SetWindowsHookExW(WH_CALLWNDPROC, WatchModalWindow, nullptr, GetCurrentThreadId());
    current = this;
}

TaskModal::~TaskModal()
{
    current = outer_;
    if (watch_) UnhookWindowsHookEx(watch_);
    GiveBack();
}

// The system hands the keyboard on from a dialog or box that goes away at once, to a window it
// judges next in line; a disabled window is never that, and the window that was active has to be
// so already, or the keyboard goes elsewhere. So both are put right as the dialog or box begins
// to go, while it is still there. Under Wine, where the window manager does the judging, a
// visit to another program while the dialog or box was up puts that program's window before the
// application window; it is then put first in line again too. Only then: where a box comes up
// as a dialog goes, it would be hidden again while the window manager may be handing it the
// keyboard, which would then go elsewhere.
LRESULT CALLBACK TaskModal::WatchModalWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && current) {
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call.message == WM_ACTIVATEAPP && !call.wParam) current->keyboardLeft_ = true;
        if (IsModalWindowGoing(call)) current->GiveBack();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TaskModal::GiveBack()
{
    if (givenBack_) return;
    givenBack_ = true;
    for (HWND window : disabled_) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (keyboardLeft_) ApplicationWindow::PutFirstInLine();
    HWND active = active_ && IsWindow(active_) ? active_ : activeForm_;
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus_ && IsWindow(focus_)) SetFocus(focus_);
}
