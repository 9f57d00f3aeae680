#include "DisplayConnection.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

// The socket libwayland connects to: WAYLAND_DISPLAY, or "wayland-0", under XDG_RUNTIME_DIR
// unless it is a path of its own.
QByteArray WaylandSocket()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) name = "wayland-0";
    if (name.startsWith('/')) return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + name;
}

bool WaylandSocketThere()
{
    const QByteArray socket = WaylandSocket();
    struct stat status {};
    return !socket.isEmpty() && stat(socket.constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

std::string Quoted(const QByteArray& text)
{
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

void DisplayConnection::Choose()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Wayland stays the way out when the X display named cannot be reached, where there is a
        // compositor to reach: without one, libwayland only adds a warning of its own.
        qputenv("QT_QPA_PLATFORM", WaylandSocketThere() ? "xcb;wayland" : "xcb");
    }
}

std::string DisplayConnection::WhyNoneOpened(const std::string& toolkitReason)
{
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    // Qt's own choice, with nothing named, on a Linux desktop.
    if (platforms.isEmpty()) platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland";
    std::string why;
    for (const QByteArray& platform : platforms.split(';')) {
        std::string one;
        if (platform == "xcb") {
            const QByteArray display = qgetenv("DISPLAY");
            one = display.isEmpty() ? "DISPLAY is not set" : "the X display " + Quoted(display) + " did not answer";
        } else if (platform.startsWith("wayland")) {
            const QByteArray socket = WaylandSocket();
            one = socket.isEmpty() ? "XDG_RUNTIME_DIR is not set, so there is no Wayland display"
                                   : "the Wayland display " + Quoted(socket) + " did not answer";
        } else {
            return toolkitReason;
        }
        why += (why.empty() ? "" : "; ") + one;
    }
    return why;
}
