#pragma once

#include "Win32.h"

#include <vector>

// While it lives, a dialog or box owned by the application window is modal to the whole program:
// every other enabled window of the program is disabled. As the dialog or box goes away they are
// enabled again, and the window that was active, and the one that had the focus, get them back.
class TaskModal {
public:
    TaskModal();
    ~TaskModal();
    TaskModal(const TaskModal&) = delete;
    TaskModal& operator=(const TaskModal&) = delete;

    // The window the dialog or box stands over: the active form, else the main form.
    HWND ActiveForm() const { return activeForm_; }

private:
    static LRESULT CALLBACK WatchModalWindow(int code, WPARAM wParam, LPARAM lParam);
    void GiveBack();

    HWND active_;
    HWND focus_;
    HWND activeForm_;
    std::vector<HWND> disabled_;
    bool givenBack_ = false;
    bool keyboardLeft_ = false;  // another program had the keyboard while the dialog or box was up
    HHOOK watch_ = nullptr;
    TaskModal* outer_;
};
