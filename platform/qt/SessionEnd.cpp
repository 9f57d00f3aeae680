#include "SessionEnd.h"

#include "LostConnectionWarning.h"

#include <X11/ICE/ICElib.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t lostConnectionStatus = 0;

// The signal handler may only write to a descriptor; the loop reads it. Both ends stay open for
// the process's life, so that a signal that comes while the program shuts down finds the pipe it
// writes to, and no other file that might have taken its number.
int signalPipe[2] = {-1, -1};

void OnSessionEndSignal(int)
{
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

QtMessageHandler nextMessageHandler = nullptr;

void WatchQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsLostConnectionWarning(type, message)) SessionEnd::ConnectionLost();
    nextMessageHandler(type, context, message);
}

// libICE's own handler would exit(1) when the session manager's connection breaks.
void OnSessionManagerLost(IceConn) { SessionEnd::ConnectionLost(); }

// Xlib's handler of a broken display connection, which every Xlib display of the process shares:
// Qt's, and GTK's where Qt loaded it, whose own handler would _exit(1).
int OnDisplayLost(Display*) { SessionEnd::ConnectionLost(); }

}  // namespace

void SessionEnd::WatchForLostConnections()
{
    nextMessageHandler = qInstallMessageHandler(WatchQtMessages);
    IceSetIOErrorHandler(OnSessionManagerLost);
}

SessionEnd::SessionEnd(std::function<void()> terminate) : terminate_(std::move(terminate))
{
    // Qt's X11 plugin, and GTK's display where Qt's GTK theme opened it, set their handlers as
    // the QApplication was made; this one comes after them.
    XSetIOErrorHandler(OnDisplayLost);

    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
    signalled_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(signalled_.get(), &QSocketNotifier::activated, this, [this] {
        char byte;
        while (read(signalPipe[0], &byte, 1) > 0) {
        }
        terminate_();
    });
    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

SessionEnd::~SessionEnd() = default;

void SessionEnd::SetLostConnectionStatus(int status) { lostConnectionStatus = status; }

void SessionEnd::ConnectionLost() { _exit(lostConnectionStatus); }
