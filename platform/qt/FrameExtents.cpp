/*
 * Asks the X11 window manager how wide a frame it will put around a window, and reports the result
 * through a callback. The constructor sends the request and starts a timer; the answer arrives
 * later as a property change on the window, which the native event filter notices and Read() turns
 * into margins. Whichever comes first, answer or timeout, calls the callback, and later changes of
 * the property call it again. Without an X11 connection nothing is sent or watched, and the timer
 * never starts.
 */
#include "FrameExtents.h"

#include "FormGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// How long a manager that was asked may take to answer; one that has not by then is taken to
// draw no frame, rather than holding the window back.
constexpr int kAnswerMilliseconds = 500;

// xcb allocates replies with malloc and leaves them to the caller, so they are released with
// free().
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

struct Atoms {
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
};

// The display's atoms never change while the connection lasts; they are asked for once, all in
// one round trip.
const Atoms& AtomsOf(xcb_connection_t* connection)
{
    // The first call's connection is the one asked; the argument of later calls is not used.
    static const Atoms atoms = [connection] {
        const std::array<const char*, 4> names{"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                               "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
        std::array<xcb_intern_atom_cookie_t, 4> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        }
        std::array<xcb_atom_t, 4> found{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr),
                                                              &std::free);
            // A request that failed leaves XCB_ATOM_NONE in its place rather than stopping the
            // others.
            found[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return Atoms{found[0], found[1], found[2], found[3]};
    }();
    return atoms;
}

// The property's 32-bit values, or none if the window does not have it.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 16 bytes make 4 values. A property of another type comes back
        // with no bytes, hence no values.
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

xcb_get_property_cookie_t Ask(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // Reads without deleting, from the start, at most 1024 units of 32 bits; a longer list is cut
    // there.
    return xcb_get_property(connection, 0, window, property, type, 0, 1024);
}

// Whether a window manager runs that lists `feature` among what it supports.
bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const Atoms& atoms = AtomsOf(connection);
    // Both requests go out before either reply is awaited, so the two cost one round trip.
    const xcb_get_property_cookie_t check = Ask(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t supported = Ask(connection, root, atoms.supported, XCB_ATOM_ATOM);
    const bool managed = !Cardinals(connection, check).empty();
    const std::vector<std::uint32_t> features = Cardinals(connection, supported);
    return managed && std::find(features.begin(), features.end(), feature) != features.end();
}

}  // namespace

FrameExtents::FrameExtents(QWidget& window, std::function<void()> changed) : changed_(std::move(changed))
{
    answerTime_.setSingleShot(true);
    connect(&answerTime_, &QTimer::timeout, this, [this] { changed_(); });

    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform answers for X11 too, but without a connection.
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    // winId() creates the native window if there is none yet; the request needs its id.
    window_ = static_cast<xcb_window_t>(window.winId());
    // Installed before the manager is asked about its features, so a frame property set without a
    // request is still read.
    QCoreApplication::instance()->installNativeEventFilter(this);

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const Atoms& atoms = AtomsOf(connection_);
    if (!ManagerSupports(connection_, root, atoms.requestFrameExtents)) return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window_;
    request.type = atoms.requestFrameExtents;
    // The message goes to the root window, with the event masks a window manager listens on,
    // though it names this window.
    xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // xcb buffers requests; unflushed, this one could wait while the answer time runs.
    xcb_flush(connection_);
    answerTime_.start(kAnswerMilliseconds);
}

FrameExtents::~FrameExtents()
{
    // The filter was installed only if there was a connection.
    if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameExtents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masked off, 0x9C and 0x1C both read as
    // PropertyNotify (28).
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    // Deleting the property is ignored, so the last margins stay.
    if (notify->window == window_ && notify->atom == AtomsOf(connection_).frameExtents &&
        notify->state == XCB_PROPERTY_NEW_VALUE) {
        Read();
    }
    // False lets Qt handle the event as well.
    return false;
}

void FrameExtents::Read()
{
    const std::vector<std::uint32_t> sides =
        Cardinals(connection_, Ask(connection_, window_, AtomsOf(connection_).frameExtents, XCB_ATOM_CARDINAL));
    // On a missing or malformed property the margins stay and the timer keeps running, so the
    // timeout still reports.
    if (sides.size() != 4) return;
    // No frame is wider than the display's coordinates reach.
    const auto side = [&sides](std::size_t i) { return int(std::min<std::uint32_t>(sides[i], kDisplayCoordinateLimit)); };
    // The property lists left, right, top, bottom.
    margins_ = QMargins(side(0), side(2), side(1), side(3));
    // Stopped first, so that the timeout does not report again after this answer; the margins are
    // already set when the callback runs.
    answerTime_.stop();
    changed_();
}
