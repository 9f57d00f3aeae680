#pragma once

#include "TApplication.h"
#include "Win32.h"

// What the application object keeps of Win32: its zero-size application window, which carries
// the title to the taskbar and owns the forms, so that the program has one taskbar entry.
struct TApplication::TBackend {
    HWND window = nullptr;
};

// The application window: the owner of the program's forms, dialogs and boxes.
HWND ApplicationWindow();

// The program's icon, ICON_BIG or ICON_SMALL, for the window classes, whose windows show it
// (taskbar, title bar, Alt+Tab) with no icon of their own: each size loaded once, so that the
// system need not copy a small one out of the resource for every class.
HICON ProgramIcon(WPARAM size);

// It is shown whenever a form is, for the taskbar entry it carries.
void ShowApplicationWindow();

// The window the program's dialogs and boxes stand over: the active form, else the main form.
HWND ActiveFormWindow();

// Under Wine: shows the application window again, with activation, so that the window manager
// gives the keyboard back to the program now and after the next dialog or box.
void PutApplicationWindowFirstInLine();
