#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// How the program ends when its session does: the one place that decides it, whichever road
// the end comes by.
// - Asked to end: SIGTERM or SIGHUP (a log-out, a closed terminal), or the session manager's
//   "die". The application terminates in the ordinary way: every loop ends, the forms are freed,
//   Qt comes down, and the process exits with status 0.
// - The connection the program lives on is gone: the X display or the Wayland compositor, the
//   session manager's connection, or the display connection of a toolkit Qt loaded (GTK's).
//   Whoever notices would end the process with a failure, and nothing of the toolkit can be torn
//   down in order any more. Nothing is lost by ending at once: the file step has closed its file
//   before it returns, and no name the user has not accepted waits to be written. So the process
//   ends there and then, with status 0; or with 1 while a start-up failure is being reported.
class SessionEnd : public QObject {
public:
    // Watches for both kinds of end from now on, while the QApplication exists; `terminate` is
    // how the application is asked to end.
    explicit SessionEnd(std::function<void()> terminate);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Hooks the notices of a lost connection that come before Qt is up: Qt's own warnings. Call
    // it before the QApplication is made.
    static void WatchForLostConnections();

    // The status a lost connection ends the process with from now on (0 until told otherwise).
    static void SetLostConnectionStatus(int status);

    // Ends the process at once, as a lost connection does. Safe in a signal handler and on any
    // thread.
    [[noreturn]] static void ConnectionLost();

private:
    std::function<void()> terminate_;
    std::unique_ptr<QSocketNotifier> signalled_;
};
