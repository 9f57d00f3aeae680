#pragma once

#include <string_view>

// Whether a name in a full path is longer than the file system under it takes: its drive's
// maximum component length, counted in UTF-16 units as Windows counts it, and, under Wine,
// also the 255 bytes that the Linux file system behind a drive takes of the name in UTF-8, where
// Wine would otherwise shorten the name and make or empty a file the user never named.
bool HasComponentTooLong(std::wstring_view path);
