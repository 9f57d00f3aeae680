// At a scale of 1.5, a window lands on display pixels that Qt's own geometry cannot reach, and
// keeps its exact size once shown: a Qt update that moves what the placing relies on fails here,
// and so does one after which Qt's own geometry reaches them, and the reach below it could go.

#include "NativeGeometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Where the display has the window's client area.
QRect DisplayGeometry(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
        &std::free);
    if (!size || !place) return {};
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

void Settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// In a process of its own, at a scale of 1.5: places one window through the reach below Qt and
// one through Qt alone, and tells where the display has them.
[[noreturn]] void TellWhereWindowsLand()
{
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    int argc = 1;
    char name[] = "platform_qt_display_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QRect pixels(625, 349, 831, 715);  // none of them a multiple of 1.5

    QWidget placed;
    placed.winId();
    PlaceInDisplayPixels(placed, pixels);
    placed.show();
    PlaceInDisplayPixels(placed, pixels);
    QWidget byQt;
    byQt.setGeometry(QRect(qRound(pixels.x() / 1.5), qRound(pixels.y() / 1.5), qRound(pixels.width() / 1.5),
                           qRound(pixels.height() / 1.5)));
    byQt.show();
    Settle();
    const QRect shown = DisplayGeometry(placed);
    std::fprintf(stderr, "\nplaced %d %d %d %d, by Qt alone %s\n", shown.x(), shown.y(), shown.width(), shown.height(),
                 DisplayGeometry(byQt) == pixels ? "the same" : "elsewhere");
    // Ends at once, as a death test's child should: no exit handler, and no leak check of a Qt
    // left standing on the stack.
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(NativeGeometryDeathTest, PlacesAWindowOnDisplayPixelsQtCannotReach)
{
    EXPECT_EXIT(TellWhereWindowsLand(), testing::ExitedWithCode(0), "\nplaced 625 349 831 715, by Qt alone elsewhere\n");
}

}  // namespace
