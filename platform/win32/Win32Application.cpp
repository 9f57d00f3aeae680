#include "TApplication.h"

#include "ApplicationWindow.h"
#include "StartupFailure.h"
#include "TaskModal.h"
#include "WideText.h"

#include <exception>

namespace {

// A form that cannot be made leaves the program with nothing to show: the error is reported in
// a box of its own, and the program ends with a failure.
void ReportStartupFailure()
{
    const std::string text = UncaughtErrorText();
    MessageBoxW(nullptr, DisplayUtf16(text).c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    ExitProcess(1);
}

}  // namespace

void TApplication::Initialize()
{
    if (ApplicationWindow::Handle()) return;
    // The program catches nothing, so an error that leaves main (a form that cannot be made)
    // comes here without unwinding: nothing frees the form or clears the program's reference to
    // it, and nothing needs to, as the process ends.
    std::set_terminate(ReportStartupFailure);
    ApplicationWindow::Create(title_);
}

void TApplication::Run()
{
    Initialize();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const WORD show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : WORD{SW_SHOWNORMAL};

    if (mainForm_ && show != SW_SHOWMINNOACTIVE) {
        if (show == SW_SHOWMAXIMIZED) mainForm_->WindowState = TForm::TWindowState::wsMaximized;
        mainForm_->Show();  // which shows the application window too
    } else {
        ApplicationWindow::Show();
        if (mainForm_) {
            mainForm_->WindowState = TForm::TWindowState::wsMinimized;
            ShowWindow(ApplicationWindow::Handle(), SW_SHOWMINNOACTIVE);
        }
    }

    MSG message;
    while (!terminated_) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    terminated_ = true;

    FreeOwned();
    mainForm_ = nullptr;
    ApplicationWindow::Destroy();
}

void TApplication::Terminate()
{
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::CancelMouseCapture()
{
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
}

void TApplication::ShowError(const std::string& text)
{
    TaskModal modal;
    // The box comes up over its owner, the application window; that is moved to the active
    // form's monitor for the time the box is up.
    HWND owner = ApplicationWindow::Handle();
    RECT home{};
    GetWindowRect(owner, &home);
    HMONITOR there = MonitorFromWindow(modal.ActiveForm(), MONITOR_DEFAULTTONEAREST);
    const bool move = there != MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    if (move) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(there, &monitor);
        SetWindowPos(owner, nullptr, (monitor.rcWork.left + monitor.rcWork.right) / 2,
                     (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MessageBoxW(owner, DisplayUtf16(text).c_str(), DisplayUtf16(title_).c_str(), MB_OK | MB_ICONSTOP);
    if (move) SetWindowPos(owner, nullptr, home.left, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
