#include "FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How long the window manager may take to answer; a manager that has not answered by then is
// taken to draw no frame, rather than holding up the window.
constexpr auto kAnswerTime = std::chrono::milliseconds(500);
// A manager answers within a millisecond or two; the looks for its answer start often and grow
// further apart, so that one that never answers costs few of them.
constexpr auto kFirstLook = std::chrono::microseconds(50);
constexpr auto kLongestLook = std::chrono::microseconds(500);

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// The property's 32-bit values, or none if the window does not have it.
std::vector<uint32_t> Cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return xcb_get_property(connection, 0, window, property, type, 0, 1024);
}

}  // namespace

FrameExtents::FrameExtents(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Qt's offscreen platform answers for X11 too, but without a connection.
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    // Every request of a kind is sent before any reply is awaited: one round trip to the display
    // for them all, not one each, while the window waits to be shown.
    const char* const names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t atomCookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        atomCookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t atoms[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, atomCookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    const auto [check, supported, request, extents] = atoms;

    const xcb_get_property_cookie_t checkCookie = AskCardinals(connection, root, check, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t supportedCookie = AskCardinals(connection, root, supported, XCB_ATOM_ATOM);
    const bool managed = !Cardinals(connection, checkCookie).empty();
    const std::vector<uint32_t> features = Cardinals(connection, supportedCookie);
    if (!managed || std::find(features.begin(), features.end(), request) == features.end()) return;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    connection_ = connection;
    window_ = id;
    property_ = extents;
    deadline_ = std::chrono::steady_clock::now() + kAnswerTime;
}

QMargins FrameExtents::Margins()
{
    // Qt owns the connection's events, so the answer is looked for as a property, not waited
    // for as an event.
    std::chrono::microseconds pause = kFirstLook;
    while (connection_) {
        const std::vector<uint32_t> sides = Cardinals(connection_, AskCardinals(connection_, window_, property_, XCB_ATOM_CARDINAL));
        if (sides.size() == 4) {
            margins_ = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));  // left, right, top, bottom
            connection_ = nullptr;
        } else if (std::chrono::steady_clock::now() >= deadline_) {
            connection_ = nullptr;
        } else {
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, kLongestLook);
        }
    }
    return margins_;
}
