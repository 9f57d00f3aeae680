#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Answers the dialogs and boxes a handler opens, one step each, as a user would: it waits for
// the next one of this thread to come up, then acts on it. It polls on a thread timer, which the
// dialog's and the box's own modal loops dispatch. A step that finds no window in time fails the
// test and cancels whatever is up, so the handler returns.
class ModalDriver {
public:
    using Step = std::function<void(HWND modal)>;

    explicit ModalDriver(std::vector<Step> steps);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // True once every step has run.
    bool Done() const { return next_ == steps_.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Poll();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    HWND answered_ = nullptr;
    int polls_ = 0;
    UINT_PTR timer_ = 0;
};

// The dialogs and boxes of this thread that are up now.
std::vector<HWND> ModalWindows();

std::string WindowText(HWND window);

// Presses one of the modal window's buttons (IDOK, IDCANCEL), as a click on it does.
void PressButton(HWND modal, int id);
