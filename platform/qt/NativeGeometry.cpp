#include "NativeGeometry.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// WM_NORMAL_HINTS (ICCCM 4.1.2.3): the flags word, and those of the base size and the steps.
constexpr std::uint32_t kBaseSize = 1u << 8;
constexpr std::uint32_t kResizeSteps = 1u << 6;

// The display's connection on X11, or null (Qt's offscreen platform answers for X11 too, but
// has no connection).
xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Takes the steps out of the window's size hints, then asks for the size again: the manager
// reads the new hints before it takes the request that follows them.
void SizeWithoutSteps(xcb_connection_t* connection, xcb_window_t window, const QSize& pixels)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                                                0, 18),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    std::vector<std::uint32_t> hints(values, values + xcb_get_property_value_length(reply.get()) / 4);
    hints[0] &= ~(kBaseSize | kResizeSteps);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    const std::uint32_t size[] = {static_cast<std::uint32_t>(pixels.width()), static_cast<std::uint32_t>(pixels.height())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
}

}  // namespace

void PlaceInDisplayPixels(QWidget& window, const QRect& pixels)
{
    // Qt's own geometry first, as near as its pixels come, so that the widget knows its size
    // before the display has told it.
    const qreal scale = window.devicePixelRatioF();
    const QRect near(qRound(pixels.x() / scale), qRound(pixels.y() / scale), qRound(pixels.width() / scale),
                     qRound(pixels.height() / scale));
    window.setGeometry(near);
    // Then the exact one, in the platform's window, which exists once the window has a native
    // handle. Setting Qt's geometry on it first is what marks the window as placed by the
    // program, so that the position goes to the display too.
    QWindow* handle = window.windowHandle();
    QPlatformWindow* platform = handle ? handle->handle() : nullptr;
    xcb_connection_t* connection = X11Connection();
    if (!platform || !connection) return;
    handle->setGeometry(near);
    platform->setGeometry(pixels);
    if (window.isVisible() && scale != 1.0) {
        SizeWithoutSteps(connection, static_cast<xcb_window_t>(window.winId()), pixels.size());
    }
}
