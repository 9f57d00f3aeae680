#include "TaskModal.h"

#include "TApplicationBackend.h"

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
// it is destroyed) or destroyed.
bool IsModalWindowGoing(const CWPSTRUCT& call)
{
    if (GetWindow(call.hwnd, GW_OWNER) != ApplicationWindow()) return false;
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

bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Under Wine the X window manager decides where the keyboard goes when a window leaves, and it
// picks, in the order the windows last had the keyboard, one that has a taskbar entry: of ours,
// that is only the application window, which is never handed the keyboard in the normal course,
// so another program's window would win. Shown again, with activation, just before a dialog or
// box comes up, the application window is given the keyboard and stands first in that order
// behind the dialog or box; when that goes, the keyboard comes back to the application window,
// which passes it on to the window of ours that has the focus. On Windows, which hands the
// keyboard to the dialog's owner itself, this would only make the taskbar entry flicker.
void PutApplicationWindowFirstInLine()
{
    static const bool underWine = UnderWine();
    if (!underWine) return;
    constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    SetWindowPos(ApplicationWindow(), nullptr, 0, 0, 0, 0, kInPlace | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SetWindowPos(ApplicationWindow(), nullptr, 0, 0, 0, 0, kInPlace | SWP_SHOWWINDOW);
}

}  // namespace

TaskModal::TaskModal()
    : active_(GetActiveWindow()), focus_(GetFocus()), activeForm_(ActiveFormWindow()), outer_(current)
{
    PutApplicationWindowFirstInLine();
    // Shown with activation, the application window took the activation and the focus.
    SetActiveWindow(active_ ? active_ : activeForm_);
    if (focus_) SetFocus(focus_);
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled_));
    watch_ = SetWindowsHookExA(WH_CALLWNDPROC, WatchModalWindow, nullptr, GetCurrentThreadId());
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
// to go, while it is still there.
LRESULT CALLBACK TaskModal::WatchModalWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && current && IsModalWindowGoing(*reinterpret_cast<const CWPSTRUCT*>(lParam))) {
        current->GiveBack();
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
    HWND active = active_ && IsWindow(active_) ? active_ : activeForm_;
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus_ && IsWindow(focus_)) SetFocus(focus_);
}
