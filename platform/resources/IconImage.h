#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The first image of an icon resource (.ico), as 32-bit ARGB pixels, top row first, so that a
// toolkit without an icon decoder of its own can show it. Takes the 32-bit images icons are
// made of today; anything else raises EReadError.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

IconImage DecodeIcon(std::string_view ico, std::string_view resourceName);
