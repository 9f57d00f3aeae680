#pragma once

#include <cstdint>

// A colour: either plain red, green and blue, or one of the system's colours, which follow the
// desktop's theme and are looked up only when something is drawn.
struct TColor {
    enum class TSystem : std::uint8_t { None, BtnFace, WindowText, Window };

    static constexpr TColor System(TSystem color) { return TColor{color, 0}; }
    static constexpr TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return TColor{TSystem::None, static_cast<std::uint32_t>(r) | (g << 8) | (static_cast<std::uint32_t>(b) << 16)};
    }

    TSystem system = TSystem::None;
    std::uint32_t rgb = 0;  // 0x00BBGGRR when not a system colour

    bool operator==(const TColor&) const = default;
};

inline constexpr TColor clBtnFace = TColor::System(TColor::TSystem::BtnFace);
inline constexpr TColor clWindowText = TColor::System(TColor::TSystem::WindowText);
inline constexpr TColor clWindow = TColor::System(TColor::TSystem::Window);
inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
