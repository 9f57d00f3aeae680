#pragma once

#include <string>
#include <string_view>

// The running executable's full file name, as the system knows it (never from the command line).
std::string ExecutablePath();

// What separates folders in such a name.
#ifdef _WIN32
inline constexpr std::string_view kPathDelimiters = "\\";
#else
inline constexpr std::string_view kPathDelimiters = "/";
#endif
