// The platform themes the program tells apart are named as it expects, each loaded as Qt loads it
// for the user: a Qt update that renames one, or makes GTK's theme offer no file dialog of its
// own, fails here.

#include "PlatformThemeClass.h"

#include "CaseName.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ThemeCase {
    const char* name;
    const char* desktop;  // XDG_CURRENT_DESKTOP
    const char* theme;    // QT_QPA_PLATFORMTHEME, or empty to leave the choice to Qt
    const char* themeClass;
    bool nativeFileDialog;
};

// In a process of its own: loads the theme as Qt does for the user, and tells what it is.
[[noreturn]] void TellTheLoadedTheme(const ThemeCase& theme)
{
    setenv("XDG_CURRENT_DESKTOP", theme.desktop, 1);
    if (*theme.theme) setenv("QT_QPA_PLATFORMTHEME", theme.theme, 1);
    int argc = 1;
    char name[] = "platform_qt_display_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    std::fprintf(stderr, "\nclass %s, native file dialog %s\n", PlatformThemeClass().c_str(),
                 PlatformThemeOffersNativeFileDialog() ? "yes" : "no");
    // Ends at once, as a death test's child should: no exit handler, and no leak check of a Qt
    // left standing on the stack.
    std::fflush(stderr);
    std::_Exit(0);
}

class PlatformTheme : public testing::TestWithParam<ThemeCase> {};

TEST_P(PlatformTheme, IsTheClassTheProgramTellsItBy)
{
    const ThemeCase& theme = GetParam();
    const std::string told =
        std::string("\nclass ") + theme.themeClass + ", native file dialog " + (theme.nativeFileDialog ? "yes" : "no") + "\n";
    EXPECT_EXIT(TellTheLoadedTheme(theme), testing::ExitedWithCode(0), told);
}

INSTANTIATE_TEST_SUITE_P(
    Loaded, PlatformTheme,
    testing::Values(ThemeCase{"OnGnome", "GNOME", "", "QGtk3Theme", true},
                    ThemeCase{"Portal", "GNOME", "xdgdesktopportal", "QXdgDesktopPortalTheme", true},
                    ThemeCase{"Generic", "", "", "QGenericUnixTheme", false}),
    CaseName());

}  // namespace
