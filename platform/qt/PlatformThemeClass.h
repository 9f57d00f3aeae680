#pragma once

#include <string>

// The class of the platform theme Qt has loaded, as its source names it ("QGtk3Theme",
// "QGenericUnixTheme", ...), or empty before there is one. Qt offers no other way to tell which
// theme it took: the desktop's name is not enough, as a theme can be forced and a sandbox brings
// the portal's theme to any desktop.
std::string PlatformThemeClass();
