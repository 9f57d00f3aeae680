#pragma once

class TForm;
struct TFont;

// A rectangle of the display: where a window's outer frame or client area goes, in the
// display's own pixels.
struct TDisplayRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TDisplayRect&) const = default;
};

// What a window manager's frame takes on each side, in the display's pixels.
struct TFrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The display's coordinates reach this far either way, on every window system the program runs
// on; nothing is placed beyond it.
inline constexpr int kDisplayCoordinateLimit = 32767;

// Where the form's outer frame goes: its Left, Top, Width and Height are pixels of its
// PixelsPerInch, and the display has `displayScale` pixels for each pixel at 96 per inch. Each
// value is rounded to the nearest pixel, halves away from zero, and kept within the display's
// coordinates; a scale that is not a positive number counts as 1.
TDisplayRect OuterFrame(const TForm& form, double displayScale);

// The font's Height in the display's pixels, where the display has `displayScale` pixels for each
// pixel at 96 per inch: rounded as the frame is, its sign kept (the characters' own height, or
// the line's). A height of 0 is the system's own size, and stays 0; no other height becomes 0.
int FontHeight(const TFont& font, double displayScale);

// The client area inside an outer frame that the manager puts `frame` around: at least one
// pixel each way.
TDisplayRect ClientArea(const TDisplayRect& outer, const TFrameMargins& frame);
