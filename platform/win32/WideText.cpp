#include "WideText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point at the start of the text and the bytes it takes; kInvalid with one byte where
// the text does not start with the shortest form of a code point.
char32_t Decode(std::string_view text, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t count;
    char32_t point;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        count = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return kInvalid;
    }
    if (text.size() < count) return kInvalid;
    for (std::size_t i = 1; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) return kInvalid;
        point = point << 6 | (byte & 0x3F);
    }
    if (point < least || point > 0x10FFFF) return kInvalid;
    length = count;
    return point;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void Append(std::wstring& wide, char32_t point)
{
    if (point < 0x10000) {
        wide += static_cast<wchar_t>(point);
    } else {
        point -= 0x10000;
        wide += static_cast<wchar_t>(0xD800 + (point >> 10));
        wide += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
    }
}

// Surrogates written as code points stay single units: a pair of them written so is not one
// character, and is refused, as only a lone half can come from the system.
std::optional<std::wstring> Convert(std::string_view text, bool replace)
{
    std::wstring wide;
    wide.reserve(text.size());
    bool lastWasHigh = false;
    while (!text.empty()) {
        std::size_t length;
        char32_t point = Decode(text, length);
        text.remove_prefix(length);
        const bool pairOfHalves = lastWasHigh && IsLowSurrogate(point);
        lastWasHigh = IsHighSurrogate(point);
        if (point == kInvalid || pairOfHalves) {
            if (!replace) return std::nullopt;
            point = kReplacement;
            lastWasHigh = false;
        }
        Append(wide, point);
    }
    return wide;
}

void AppendUtf8(std::string& text, char32_t point)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | point >> 6);
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | point >> 12);
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | point >> 18);
        text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::optional<std::wstring> Utf16(std::string_view text) { return Convert(text, false); }

std::wstring DisplayUtf16(std::string_view text) { return *Convert(text, true); }

std::string Utf8(std::wstring_view wide)
{
    std::string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(static_cast<char16_t>(wide[i + 1]))) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00));
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}
