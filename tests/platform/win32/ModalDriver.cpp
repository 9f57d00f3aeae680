/*
 * Plays a list of steps against the modal windows of the current thread. Each timer tick collects
 * the windows that are up and hands the first one other than the last answered to the next step; a
 * long run of ticks without one ends the script. The timer callback gets no object, so it finds
 * the driver through one file-wide pointer, which leaves room for one live driver at a time.
 */
#include "ModalDriver.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kPollMilliseconds = 10;
constexpr int kPatiencePolls = 1000;  // ten seconds for a window to come up

ModalDriver* running = nullptr;

BOOL CALLBACK AddModal(HWND window, LPARAM list)
{
    char className[16] = {};
    // A longer class name is cut to 15 characters and so cannot match.
    GetClassNameA(window, className, sizeof className);
    // Dialogs and message boxes both have the system's dialog class.
    if (IsWindowVisible(window) && IsWindowEnabled(window) && std::string(className) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

}  // namespace

ModalDriver::ModalDriver(std::vector<Step> steps) : steps_(std::move(steps))
{
    running = this;
    timer_ = SetTimer(nullptr, 0, kPollMilliseconds, OnTimer);
}

ModalDriver::~ModalDriver()
{
    KillTimer(nullptr, timer_);
    running = nullptr;
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // KillTimer does not take back a WM_TIMER already queued, so a late tick may find no driver.
    if (running) running->Poll();
}

void ModalDriver::Poll()
{
    if (Done()) return;
    const std::vector<HWND> modal = ModalWindows();
    // Each window is answered once; the next step waits for another one.
    for (HWND window : modal) {
        if (window == answered_) continue;
        answered_ = window;
        polls_ = 0;
        // next_ has moved on before the step's body runs, so a step that pumps messages itself
        // re-enters Poll with the following step due.
        steps_[next_++](window);
        return;
    }
    if (++polls_ > kPatiencePolls) {
        ADD_FAILURE() << "no dialog or box came up for step " << next_ + 1;
        next_ = steps_.size();
        for (HWND window : modal) PressButton(window, IDCANCEL);
    }
}

std::vector<HWND> ModalWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddModal, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string WindowText(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void PressButton(HWND modal, int id)
{
    // Posted rather than sent, so the step returns before the window handles the press.
    PostMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(modal, id)));
}
