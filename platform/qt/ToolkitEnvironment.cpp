#include "ToolkitEnvironment.h"

#include <QSettings>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Asked for a session bus that the environment does not name, libdbus (and GLib alike) looks for
// the user's bus at $XDG_RUNTIME_DIR/bus and, failing that, autolaunches one: dbus-launch starts a
// dbus-daemon that writes under ~/.dbus and outlives the program. An address of a kind no library
// knows fails at once instead, and the toolkit carries on without the bus. A bus the session does
// have is left for the libraries to find.
void DoWithoutAnAbsentSessionBus()
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // The user's bus counts as libdbus counts it: a socket of this user's.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string bus = std::string(runtime) + "/bus";
        struct stat status {};
        if (lstat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid()) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// Qt's file dialog keeps its folder, history, sidebar and view in the toolkit's settings store, the
// user's QtProject.conf, reads them back when it is made and writes them when it goes: state from
// one run carried into the next, and a file written that the user never chose. The toolkit's
// settings are sent where nothing can be read and nothing made: inside /dev/null, which is no
// folder and cannot become one.
void KeepTheToolkitSettingsAway()
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, QStringLiteral("/dev/null/"));
    }
}

}  // namespace

void PrepareToolkitEnvironment()
{
    DoWithoutAnAbsentSessionBus();
    KeepTheToolkitSettingsAway();
    // Qt's X11 backing store asks the X server for a shared-memory segment for every window it
    // paints, and the segment arrives as a descriptor. With the descriptor limit used up, the
    // descriptor cannot be received, and the X connection breaks or waits for ever: the window
    // stays black, the program neither paints nor ends. Without shared memory, pixels go over the
    // connection itself, which needs no descriptor.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}
