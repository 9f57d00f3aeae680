// The Qt backend's tests on a real X display. Each case runs in a process of its own, with a
// QApplication made for it as the case needs (a platform theme, a scale), so main makes none.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Qt and the themes it loads would start a session bus of their own without one.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return RUN_ALL_TESTS();
}
