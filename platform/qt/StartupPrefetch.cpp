#include "StartupPrefetch.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word)
{
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; same && i < word.size(); ++i) same = (text[at + i] | 0x20) == (word[i] | 0x20);
        if (same) return true;
    }
    return false;
}

// The plugins this start-up will load, guessed the way Qt chooses them. Whatever Qt would find
// somewhere else (a plugin path of the user's own, another platform) is left to Qt alone: a
// plugin loaded here in vain only costs memory, but one from another folder would sit beside
// the one Qt loads.
std::vector<std::string> PluginsToLoad()
{
    std::vector<std::string> plugins;
    if (!Environment("QT_PLUGIN_PATH").empty() || !Environment("QT_QPA_PLATFORM_PLUGIN_PATH").empty()) return plugins;
    const std::string folder = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/";

    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    const bool wayland = !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
    // Qt tries a list of platforms ("xcb;wayland") in its order.
    const std::string_view first = platform.substr(0, platform.find(';'));
    if (first == "xcb" || (platform.empty() && !wayland)) plugins.push_back(folder + "platforms/libqxcb.so");

    // Qt takes GTK's theme, and with it GTK's dialog, on these desktops unless told otherwise.
    const std::string_view theme = Environment("QT_QPA_PLATFORMTHEME");
    const std::string_view desktop = Environment("XDG_CURRENT_DESKTOP");
    bool gtk = theme == "gtk3";
    for (const char* name : {"gnome", "unity", "cinnamon", "mate", "xfce"})
        gtk = gtk || (theme.empty() && ContainsIgnoringCase(desktop, name));
    if (gtk) plugins.push_back(folder + "platformthemes/libqgtk3.so");

    // The style's standard icons are read through QImageReader, which loads every image-format
    // plugin to ask whether it reads the file.
    for (const char* format : {"libqgif.so", "libqico.so", "libqjpeg.so"}) plugins.push_back(folder + "imageformats/" + format);
    return plugins;
}

// Two helpers, as the two jobs take about as long and are needed at about the same time: one
// loads the plugins, the other reads fontconfig's configuration and then fills the font database.
class Helper {
public:
    void Start()
    {
        plugins_ = std::thread([plugins = PluginsToLoad()] {
            // The handles are kept for good: Qt's own loading of the same files only counts
            // them again, and Qt never unloads a plugin either.
            for (const std::string& plugin : plugins) dlopen(plugin.c_str(), RTLD_LAZY | RTLD_LOCAL);
        });
        fonts_ = std::thread([this] { ReadFonts(); });
    }

    void ApplicationMade()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            applicationMade_ = true;
        }
        changed_.notify_one();
    }

    void Finish()
    {
        if (plugins_.joinable()) plugins_.join();
        if (!fonts_.joinable()) return;
        ApplicationMade();
        fonts_.join();
    }

    ~Helper() { Finish(); }

private:
    void ReadFonts()
    {
        FcInit();

        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return applicationMade_; });
        lock.unlock();
        // The font database may be read from any thread; the window's first text waits for it
        // under the database's own lock. (Matching the first font here as well gains nothing:
        // the engines Qt makes from it are cached for the thread that asked.)
        if (qApp == nullptr) return;
        QFontDatabase::families();
    }

    std::thread plugins_;
    std::thread fonts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool applicationMade_ = false;
};

Helper helper;

}  // namespace

void StartupPrefetch::Start()
{
    helper.Start();
}

void StartupPrefetch::ApplicationMade()
{
    helper.ApplicationMade();
    // The helper is done before the application starts to come down; routines added here run
    // first thing in its destructor.
    qAddPostRoutine(StartupPrefetch::Finish);
}

void StartupPrefetch::Finish()
{
    helper.Finish();
}
