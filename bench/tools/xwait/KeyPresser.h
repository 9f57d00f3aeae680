#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// Presses keys as a keyboard would, through the XTest extension: the events reach the focused
// window unmarked, unlike SendEvent, which toolkits may ignore.
class KeyPresser {
public:
    // Throws std::runtime_error when the display has no XTest extension.
    explicit KeyPresser(xcb_connection_t* connection);

    // Holds Alt down around one key, as a user does for a menu's access key.
    void PressWithAlt(std::uint32_t keysym);

private:
    xcb_keycode_t KeycodeOf(std::uint32_t keysym);
    void Send(std::uint8_t type, xcb_keycode_t keycode);

    xcb_connection_t* connection_;
};
