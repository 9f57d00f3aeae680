#pragma once

#include "Win32.h"

#include <string>

class TForm;

// The application window: a zero-size window that carries the title to the taskbar and owns the
// program's forms, dialogs and boxes, so that the program has one taskbar entry. It passes the
// activation it is given on to the main form, and a Close from the taskbar to it. Forms, boxes
// and dialogs all use this module; it uses none of theirs.
namespace ApplicationWindow {

// Made once, captioned with the application's title, in the middle of the primary monitor.
void Create(const std::string& title);
void Destroy();

// The window itself; null before Create and after Destroy.
HWND Handle();

// The program's icon, ICON_BIG or ICON_SMALL, for the window classes, whose windows show it
// (taskbar, title bar, Alt+Tab) with no icon of their own: each size loaded once, so that the
// system need not copy a small one out of the resource for every class.
HICON ProgramIcon(WPARAM size);

// It is shown whenever a form is, for the taskbar entry it carries.
void Show();

// Under Wine: shows the window again, with activation, so that the window manager gives the
// keyboard back to the program now and when the window of ours that has it goes.
void PutFirstInLine();

// The window the program's dialogs and boxes stand over: the active form, else the main form,
// else the application window.
HWND ActiveForm();

// The form whose window this is, or null for any other window.
TForm* FormOf(HWND window);

}  // namespace ApplicationWindow
