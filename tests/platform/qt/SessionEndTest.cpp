// The session's end, both ways: a signal asks the application to end through its loop, and a
// lost connection ends the process there and then with the status set for it.

#include "SessionEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// Runs the loop until `done` holds or a few seconds have passed.
template <class Condition>
bool LoopUntil(Condition done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

TEST(SessionEnd, ASignalAsksTheApplicationToEndAndLeavesErrnoAsItWas)
{
    int asked = 0;
    SessionEnd sessionEnd([&asked] { ++asked; });
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int before = asked;
        errno = ENOTTY;
        std::raise(signal);
        EXPECT_EQ(errno, ENOTTY) << "the handler ran on the interrupted code's errno";
        EXPECT_EQ(asked, before) << "asked from inside the handler, not by the loop";
        EXPECT_TRUE(LoopUntil([&] { return asked == before + 1; }));
    }
}

TEST(SessionEndDeathTest, QtsNoticeOfALostDisplayEndsTheProcessWithTheStatusSet)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    SessionEnd::WatchForLostConnections();
    EXPECT_EXIT(qWarning("The X11 connection broke (error 1). Did the X11 server die?"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(qWarning("The Wayland connection broke. Did the Wayland compositor die?"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            SessionEnd::SetLostConnectionStatus(1);
            SessionEnd::ConnectionLost();
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
