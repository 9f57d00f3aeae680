#include "ApplicationWindow.h"

#include "TApplication.h"
#include "TFormWindow.h"
#include "UnderWine.h"
#include "WideText.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr UINT kActivateMainForm = WM_APP;

HWND window = nullptr;

// The taskbar entry is the application window's, so using it (to restore the program, say)
// activates that window, which has nothing to type into: the main form takes the activation over
// once it is visible.
void PassActivationToMainForm()
{
    TForm* main = Application->MainForm();
    if (!main || GetActiveWindow() != window || IsIconic(window)) return;
    HWND form = TFormWindowHandle(*main);
    if (IsWindowVisible(form) && IsWindowEnabled(form)) SetActiveWindow(form);
}

LRESULT CALLBACK ApplicationProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Close on the taskbar entry closes the main form, as its own close box would.
        if (TForm* main = Application->MainForm()) PostMessageW(TFormWindowHandle(*main), WM_CLOSE, 0, 0);
        return 0;
    case WM_ENDSESSION:
        if (wParam) Application->Terminate();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            const LRESULT result = DefWindowProcW(handle, message, wParam, lParam);
            ShowOwnedPopups(handle, TRUE);
            // A program started minimised has not shown its main form yet.
            if (TForm* main = Application->MainForm(); main && !IsWindowVisible(TFormWindowHandle(*main))) {
                main->WindowState = TForm::TWindowState::wsNormal;
                main->Show();
            }
            ApplicationWindow::PutFirstInLine();
            PassActivationToMainForm();
            return result;
        }
        break;
    case WM_SETFOCUS:
        // Not at once: the activation under way has to settle first.
        PostMessageW(handle, kActivateMainForm, 0, 0);
        break;
    case kActivateMainForm:
        PassActivationToMainForm();
        return 0;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace

void ApplicationWindow::Create(const std::string& title)
{
    if (window) return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(ICON_BIG);
    windowClass.hIconSm = ProgramIcon(ICON_SMALL);
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassExW(&windowClass);

    // Zero-size, in the middle of the primary monitor, so that boxes it owns come up there.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    window = CreateWindowExW(0, kApplicationClass, DisplayUtf16(title).c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr,
                             nullptr, instance, nullptr);
}

void ApplicationWindow::Destroy()
{
    if (window) DestroyWindow(window);
    window = nullptr;
}

HWND ApplicationWindow::Handle() { return window; }

HICON ApplicationWindow::ProgramIcon(WPARAM size)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    static const HICON big = LoadIconW(instance, L"MAINICON");
    // Not shared: the system keeps one shared icon for each resource, of whichever size was
    // asked for first, and would hand this one out for the big icon too.
    static const HICON small = static_cast<HICON>(LoadImageW(
        instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    return size == ICON_BIG ? big : small;
}

// Under Wine the X window manager decides which window has the keyboard. When a window leaves,
// it hands the keyboard to the window that had it last among those with a taskbar entry; of ours
// that is only the application window, which is never given the keyboard in the normal course,
// so another program's window would get it. A window shown with activation is given the keyboard
// when the keyboard is with one of its program's windows. So the application window is shown
// again before a dialog or box comes up and when the program is restored: it gets the keyboard,
// which it passes on to the window of ours that has the focus, and stands first in that order.
// The user may go to another program and back while a dialog or box is up, which puts that
// program's window before it; so it is shown again as the dialog or box goes, too, while that
// still has the keyboard.
// On Windows, which hands the keyboard on itself, this would only make the taskbar entry flicker.
void ApplicationWindow::PutFirstInLine()
{
    if (!UnderWine()) return;
    constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kInPlace | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kInPlace | SWP_SHOWWINDOW);
}

void ApplicationWindow::Show()
{
    // Without ShowWindow, which would spend the start-up show command on it.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

HWND ApplicationWindow::ActiveForm()
{
    HWND active = GetActiveWindow();
    if (active && FormOf(active)) return active;
    TForm* main = Application->MainForm();
    return main ? TFormWindowHandle(*main) : window;
}

TForm* ApplicationWindow::FormOf(HWND candidate)
{
    // Every form's window is of the forms' class and owned by the application window.
    constexpr int kLength = sizeof kFormWindowClass / sizeof kFormWindowClass[0] - 1;
    wchar_t className[kLength + 2] = {};
    if (!candidate || !window || GetWindow(candidate, GW_OWNER) != window ||
        GetClassNameW(candidate, className, kLength + 2) != kLength ||
        std::wstring_view(className) != kFormWindowClass) {
        return nullptr;
    }
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(candidate, GWLP_USERDATA));
}
