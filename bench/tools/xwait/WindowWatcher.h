#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

// Watches the display from outside every program: reports each new top-level window when it is
// mapped and when something is first drawn into it (the X Damage extension), each with the
// CLOCK_MONOTONIC time at which the watcher learnt of it.
class WindowWatcher {
public:
    struct Sighting {
        enum class Kind { Mapped, Drawn };
        Kind kind;
        xcb_window_t window;
        std::int64_t at;
        // What the first drawing covered, for Drawn: a toolkit that draws in pieces shows here.
        std::uint16_t width = 0;
        std::uint16_t height = 0;
    };

    // Throws std::runtime_error when the display or the Damage extension is missing.
    explicit WindowWatcher(xcb_connection_t* connection);

    // The next mapping or first drawing of a new top-level window, or nothing once the deadline
    // (CLOCK_MONOTONIC ns) has passed.
    std::optional<Sighting> Next(std::int64_t deadline);

    std::string Title(xcb_window_t window);
    // Both halves of WM_CLASS, instance and class, separated by a NUL as on the wire.
    std::string WmClass(xcb_window_t window);
    std::optional<std::uint32_t> Pid(xcb_window_t window);

private:
    struct Tracked {
        xcb_damage_damage_t damage;
        bool mapped = false;
        bool drawn = false;
    };

    void Track(xcb_window_t window);
    std::optional<Sighting> Handle(xcb_generic_event_t* event, std::int64_t at);
    std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    xcb_atom_t Intern(const char* name);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint8_t damageEventBase_ = 0;
    xcb_atom_t netWmName_;
    xcb_atom_t utf8String_;
    xcb_atom_t netWmPid_;
    std::unordered_map<xcb_window_t, Tracked> tracked_;
    std::deque<Sighting> pending_;
};
