/*
 * Reports when top-level windows are mapped and when they are first drawn. A CreateNotify from the
 * root makes Handle call Track, which sets up the watches on the new window; its later map and
 * damage events become Sightings, at most one of each kind per tracked window. Next queues them in
 * pending_ and hands them out in order. The property readers are separate round trips that leave
 * this state alone.
 */
#include "WindowWatcher.h"

#include "MonotonicClock.h"

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {
// xcb allocates replies and events with malloc and leaves them to the caller to free.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;
}  // namespace

WindowWatcher::WindowWatcher(xcb_connection_t* connection) : connection_(connection)
{
    // xcb returns a connection object even when connecting failed, so the failure has to be asked
    // for.
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to the display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || !damage->present) throw std::runtime_error("the display has no Damage extension");
    // The server assigns extension event numbers at run time, so Handle adds this base to
    // recognise a damage event.
    damageEventBase_ = damage->first_event;
    // A client has to negotiate the Damage version before it uses the extension.
    Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    if (!version) throw std::runtime_error("the Damage extension does not answer");

    netWmName_ = Intern("_NET_WM_NAME");
    utf8String_ = Intern("UTF8_STRING");
    netWmPid_ = Intern("_NET_WM_PID");

    // On the root, this mask reports the creation, mapping and destruction of its direct children.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that no window created after the constructor returns can be missed.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// The deadline is in MonotonicClock nanoseconds. Events already waiting are handled before it is
// checked, so a sighting can still be returned after it has passed; nullopt means that time ran
// out.
std::optional<WindowWatcher::Sighting> WindowWatcher::Next(std::int64_t deadline)
{
    while (pending_.empty()) {
        if (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
            // Track may add a sighting to pending_ itself while Handle returns nothing, which is
            // why the loop tests the queue and not this result.
            if (auto sighting = Handle(event.get(), MonotonicClock::Now())) pending_.push_back(*sighting);
            continue;
        }
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("lost the display");
        const std::int64_t left = deadline - MonotonicClock::Now();
        if (left <= 0) return std::nullopt;
        pollfd display{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Rounded up to whole milliseconds: 2,500,000 ns left waits 3 ms, and 400,000 ns waits 1
        // ms where 0 would make the loop spin. The result is not needed, since the loop looks at
        // the events and the clock again either way.
        poll(&display, 1, static_cast<int>(left / 1'000'000 + 1));
    }
    const Sighting sighting = pending_.front();
    pending_.pop_front();
    return sighting;
}

void WindowWatcher::Track(xcb_window_t window)
{
    // The damage object exists before the window can be mapped, so its first drawing is never
    // missed: a client draws only after its Expose, which follows the map.
    Tracked entry{xcb_generate_id(connection_)};
    // At this level the server reports only when the damage goes from empty to non-empty. Nothing
    // here empties it again, so later drawing does not flood the connection.
    xcb_damage_create(connection_, entry.damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    // The window may already have been mapped before the watch on it took hold; then its own
    // MapNotify is lost, and only its state tells.
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
        // Set so that a MapNotify already on its way does not give a second sighting.
        entry.mapped = true;
        pending_.push_back(Sighting{Sighting::Kind::Mapped, window, MonotonicClock::Now()});
    }
    // Events are handled only from Next, so none for this window can be looked up before the entry
    // exists.
    tracked_.emplace(window, entry);
}

std::optional<WindowWatcher::Sighting> WindowWatcher::Handle(xcb_generic_event_t* event, std::int64_t at)
{
    // The top bit only marks events sent by another client with SendEvent; without the mask those
    // would match no type.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        // Override-redirect windows, such as popup menus and tooltips, bypass the window manager
        // and are not tracked.
        if (created->parent == root_ && !created->override_redirect) Track(created->window);
        return std::nullopt;
    }
    if (type == XCB_MAP_NOTIFY) {
        // Reported twice for a window that is both a child of the root and watched on its own.
        const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        auto entry = tracked_.find(mapped->window);
        if (entry == tracked_.end() || entry->second.mapped) return std::nullopt;
        entry->second.mapped = true;
        return Sighting{Sighting::Kind::Mapped, mapped->window, at};
    }
    if (type == XCB_DESTROY_NOTIFY) {
        // Window ids can be used again, so a stale entry would hide the sightings of a later
        // window. Erasing an unknown id does nothing.
        tracked_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        return std::nullopt;
    }
    if (type == damageEventBase_ + XCB_DAMAGE_NOTIFY) {
        const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        auto entry = tracked_.find(damaged->drawable);
        if (entry == tracked_.end() || entry->second.drawn || !entry->second.mapped) return std::nullopt;
        entry->second.drawn = true;
        // The size is that of the damaged area, which may be smaller than the window.
        return Sighting{Sighting::Kind::Drawn, damaged->drawable, at, damaged->area.width, damaged->area.height};
    }
    return std::nullopt;
}

std::string WindowWatcher::Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 4096 bytes are read.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr));
    // A property that is not set comes back with format 0 and so gives an empty string.
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::string WindowWatcher::Title(xcb_window_t window)
{
    std::string title = Property(window, netWmName_, utf8String_);
    // Clients that set no UTF-8 title may still have the older WM_NAME.
    return title.empty() ? Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
}

std::string WindowWatcher::WmClass(xcb_window_t window)
{
    // The value holds two strings, instance and class, each ended by a null byte that stays in the
    // result: bare_xlib and Bare_xlib make 20 bytes.
    return Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
}

std::optional<std::uint32_t> WindowWatcher::Pid(xcb_window_t window)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // Clients set this property themselves, so it may be absent; exactly one 32-bit value is
    // accepted.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

xcb_atom_t WindowWatcher::Intern(const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so the names work before
    // any client has used them.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name),
        nullptr));
    if (!reply) throw std::runtime_error(std::string("cannot intern ") + name);
    return reply->atom;
}
