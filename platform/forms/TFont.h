#pragma once

#include "TColor.h"

#include <cstdint>
#include <string>

// A font as a layout describes it. Height is in pixels; a negative height is the height of the
// characters themselves, without the line's leading, as on Windows.
struct TFont {
    enum TStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    std::uint8_t Charset = 1;  // DEFAULT_CHARSET
    TColor Color = clWindowText;
    int Height = -11;
    std::string Name = "MS Sans Serif";
    std::uint8_t Style = 0;
};
