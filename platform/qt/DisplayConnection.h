#pragma once

#include <string>

// Which display server the program is a client of.
class DisplayConnection {
public:
    // Called before Qt starts. Where an X display is there (Xwayland on a Wayland desktop too),
    // the program is an X11 client, so that its window opens where and as large as its layout
    // says: a Wayland client cannot place its own window. On a session with Wayland alone, it
    // is a Wayland client. A platform the user names in QT_QPA_PLATFORM is left as it is.
    static void Choose();

    // Why no display could be opened, naming each one that was tried, for the one line the
    // program prints before it gives up.
    static std::string WhyNoneOpened(const std::string& toolkitReason);
};
