#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's text is UTF-8 and the system's is UTF-16; this is where one becomes the other,
// for every call into the system. A file name on Windows may hold half of a surrogate pair on its
// own, which UTF-8 cannot carry: such a unit travels as the three bytes its code point would take
// (the generalised UTF-8 known as WTF-8), so that a name the dialog returns reaches the file
// step as the same name, never as U+FFFD and so another file.

// None where the text is neither UTF-8 nor such a name: a name must not become another.
std::optional<std::wstring> Utf16(std::string_view text);

// For text that is only shown: what cannot be read becomes U+FFFD.
std::wstring DisplayUtf16(std::string_view text);

std::string Utf8(std::wstring_view text);
