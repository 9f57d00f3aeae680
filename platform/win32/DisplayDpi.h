#pragma once

#include "Win32.h"

// The dots per inch the system draws a window at, which the program, being aware of them, scales
// its own pixels by: the window's monitor's where the system keeps one for each monitor, else the
// system's; with no window (one not yet made), the system's.
UINT WindowDpi(HWND window);

// How many of the display's pixels stand for one pixel at 96 dots per inch.
inline double DisplayScale(UINT dpi) { return dpi / 96.0; }
