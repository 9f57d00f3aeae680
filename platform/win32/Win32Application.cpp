#include "TApplication.h"

#include "StartupFailure.h"
#include "TApplicationBackend.h"
#include "TFormWindow.h"
#include "TaskModal.h"

#include <exception>

namespace {

constexpr char kApplicationClass[] = "TApplication";
constexpr UINT kActivateMainForm = WM_APP;

// Wine's ntdll exports its version; that of Windows does not.
bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The taskbar entry is the application window's, so using it (to restore the program, say)
// activates that window, which has nothing to type into: the main form takes the activation over
// once it is visible.
void PassActivationToMainForm(HWND window)
{
    TForm* main = Application->MainForm();
    if (!main || GetActiveWindow() != window || IsIconic(window)) return;
    HWND form = TFormWindowHandle(*main);
    if (IsWindowVisible(form) && IsWindowEnabled(form)) SetActiveWindow(form);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Close on the taskbar entry closes the main form, as its own close box would.
        if (TForm* main = Application->MainForm()) PostMessageA(TFormWindowHandle(*main), WM_CLOSE, 0, 0);
        return 0;
    case WM_ENDSESSION:
        if (wParam) Application->Terminate();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            ShowOwnedPopups(window, TRUE);
            // A program started minimised has not shown its main form yet.
            if (TForm* main = Application->MainForm(); main && !IsWindowVisible(TFormWindowHandle(*main))) {
                main->WindowState = TForm::TWindowState::wsNormal;
                main->Show();
            }
            PutApplicationWindowFirstInLine();
            PassActivationToMainForm(window);
            return result;
        }
        break;
    case WM_SETFOCUS:
        // Not at once: the activation under way has to settle first.
        PostMessageA(window, kActivateMainForm, 0, 0);
        break;
    case kActivateMainForm:
        PassActivationToMainForm(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A form that cannot be made leaves the program with nothing to show: the error is reported in
// a box of its own, and the program ends with a failure.
void ReportStartupFailure()
{
    const std::string text = UncaughtErrorText();
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    ExitProcess(1);
}

}  // namespace

HWND ApplicationWindow() { return Application->Backend().window; }

HICON ProgramIcon(WPARAM size)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static const HICON big = LoadIconA(instance, "MAINICON");
    // Not shared: the system keeps one shared icon for each resource, of whichever size was
    // asked for first, and would hand this one out for the big icon too.
    static const HICON small = static_cast<HICON>(LoadImageA(
        instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    return size == ICON_BIG ? big : small;
}

// Under Wine the X window manager decides which window has the keyboard. When a window leaves,
// it hands the keyboard to the window that had it last among those with a taskbar entry; of ours
// that is only the application window, which is never given the keyboard in the normal course,
// so another program's window would get it. A window shown with activation is given the keyboard
// when the keyboard is with one of its program's windows. So the application window is shown
// again before a dialog or box comes up and when the program is restored: it gets the keyboard,
// which it passes on to the window of ours that has the focus, and stands first in that order.
// On Windows, which hands the keyboard on itself, this would only make the taskbar entry flicker.
void PutApplicationWindowFirstInLine()
{
    static const bool underWine = UnderWine();
    if (!underWine) return;
    constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    SetWindowPos(ApplicationWindow(), nullptr, 0, 0, 0, 0, kInPlace | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SetWindowPos(ApplicationWindow(), nullptr, 0, 0, 0, 0, kInPlace | SWP_SHOWWINDOW);
}

void ShowApplicationWindow()
{
    // Without ShowWindow, which would spend the start-up show command on it.
    SetWindowPos(ApplicationWindow(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

HWND ActiveFormWindow()
{
    HWND active = GetActiveWindow();
    if (active && TFormWindowForm(active)) return active;
    TForm* main = Application->MainForm();
    return main ? TFormWindowHandle(*main) : ApplicationWindow();
}

void TApplication::Initialize()
{
    if (backend_->window) return;
    // The program catches nothing, so an error that leaves main (a form that cannot be made)
    // comes here without unwinding: nothing frees the form or clears the program's reference to
    // it, and nothing needs to, as the process ends.
    std::set_terminate(ReportStartupFailure);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(ICON_BIG);
    windowClass.hIconSm = ProgramIcon(ICON_SMALL);
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassExA(&windowClass);

    // Zero-size, in the middle of the primary monitor, so that boxes it owns come up there.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    backend_->window = CreateWindowExA(0, kApplicationClass, title_.c_str(),
                                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                                       nullptr, nullptr, instance, nullptr);
}

void TApplication::Run()
{
    Initialize();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const WORD show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : WORD{SW_SHOWNORMAL};

    if (mainForm_ && show != SW_SHOWMINNOACTIVE) {
        if (show == SW_SHOWMAXIMIZED) mainForm_->WindowState = TForm::TWindowState::wsMaximized;
        mainForm_->Show();  // which shows the application window too
    } else {
        ShowApplicationWindow();
        if (mainForm_) {
            mainForm_->WindowState = TForm::TWindowState::wsMinimized;
            ShowWindow(backend_->window, SW_SHOWMINNOACTIVE);
        }
    }

    MSG message;
    while (!terminated_) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    terminated_ = true;

    FreeOwned();
    mainForm_ = nullptr;
    DestroyWindow(backend_->window);
    backend_->window = nullptr;
}

void TApplication::Terminate()
{
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::CancelMouseCapture()
{
    if (HWND captured = GetCapture()) SendMessageA(captured, WM_CANCELMODE, 0, 0);
}

void TApplication::ShowError(const std::string& text)
{
    TaskModal modal;
    // The box comes up over its owner, the application window; that is moved to the active
    // form's monitor for the time the box is up.
    RECT home{};
    GetWindowRect(backend_->window, &home);
    HMONITOR there = MonitorFromWindow(modal.ActiveForm(), MONITOR_DEFAULTTONEAREST);
    const bool move = there != MonitorFromWindow(backend_->window, MONITOR_DEFAULTTONEAREST);
    if (move) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoA(there, &monitor);
        SetWindowPos(backend_->window, nullptr, (monitor.rcWork.left + monitor.rcWork.right) / 2,
                     (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MessageBoxA(backend_->window, text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
    if (move) SetWindowPos(backend_->window, nullptr, home.left, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
