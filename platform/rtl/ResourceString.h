#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A string the user reads, by the name a translated resource module gives its translation
// under, with the built-in text that serves where no module has one.
struct ResourceString {
    const char* name;
    const char* text;
};

// The loaded module's text of the string, else (where it has none, or an empty one) the built-in one.
std::string LoadResString(const ResourceString& string);

// The string with its one "%d" replaced by `number` in decimal ("%%" is a "%"). A module's text
// that is not such a format (no "%d", two of them, any other "%") would lose the number, or
// read as something it is not, so the built-in text serves instead.
std::string FormatResString(const ResourceString& format, std::int64_t number);

// The formatting step alone: none when `format` is not of that form.
std::optional<std::string> FormatNumber(std::string_view format, std::int64_t number);
