#pragma once

#include "TForm.h"
#include "Win32.h"

#include <vector>

class TMenuItem;

// The Win32 window of a form: the form's colour, its menu bar, its font, owned by the
// application window. A menu bar item that is a command arrives as WM_COMMAND with its id.
struct TForm::TWindow {
    HWND handle = nullptr;
    HMENU menuBar = nullptr;
    HFONT font = nullptr;
    HBRUSH background = nullptr;
    bool ownsBackground = false;
    std::vector<TMenuItem*> commands;  // indexed by command id less kFirstCommand
};

// The window class of every form.
inline constexpr wchar_t kFormWindowClass[] = L"TQuorvelForm";

// The window handle of a form that has one.
inline HWND TFormWindowHandle(const TForm& form) { return form.Window().handle; }
