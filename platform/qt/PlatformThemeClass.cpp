/*
 * Reads Qt's current platform theme afresh on each call; without one, the answers are empty and
 * false.
 */
#include "PlatformThemeClass.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string PlatformThemeClass()
{
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    if (!theme) return {};
    // Dereferencing gives the object's dynamic class; typeid of the pointer would give only the
    // declared type.
    const std::type_info& type = typeid(*theme);
    int status = 0;
    // The demangled text is malloc'ed, hence std::free: "10QGtk3Theme" becomes "QGtk3Theme".
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool PlatformThemeOffersNativeFileDialog()
{
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    return theme && theme->usePlatformNativeDialog(QPlatformTheme::FileDialog);
}
