#pragma once

#include "TApplication.h"
#include "Win32.h"

#include <vector>

// What the application object keeps of Win32: its zero-size application window, which carries
// the title to the taskbar and owns the forms, so that the program has one taskbar entry.
struct TApplication::TBackend {
    HWND window = nullptr;
};

// The application window: the owner of the program's forms, dialogs and boxes.
HWND ApplicationWindow();

// The window the program's dialogs and boxes stand over: the active form, else the main form.
HWND ActiveFormWindow();

// While it lives, every other enabled window of the program is disabled, as a modal dialog or
// box owned by the application window needs; they are enabled again in the end.
class TaskWindowsDisabled {
public:
    TaskWindowsDisabled();
    ~TaskWindowsDisabled();
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    std::vector<HWND> disabled_;
};
