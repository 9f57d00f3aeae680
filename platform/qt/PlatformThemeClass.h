#pragma once

#include <string>

// What Qt's loaded platform theme is. Qt offers no public way to tell which theme it took: the
// desktop's name is not enough, as a theme can be forced and a sandbox brings the portal's
// theme to any desktop. This is the one place that reaches Qt's private interface for it; the
// test of this file loads the themes the program tells apart and fails when an update of Qt
// names one otherwise.

// The theme's class, as its source names it ("QGtk3Theme", "QGenericUnixTheme", ...), or empty
// before there is one.
std::string PlatformThemeClass();

// Whether the theme offers a native file dialog of its own.
bool PlatformThemeOffersNativeFileDialog();
