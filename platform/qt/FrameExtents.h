#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

class QWidget;
struct xcb_connection_t;

// The frame the window manager will put around a top-level window, asked for before the window
// is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the outer frame can be placed and sized
// exactly. The question goes out when this is made and the answer is awaited only by Margins(),
// so whatever the caller does in between hides the manager's delay. Zero where there is no
// window manager, no X11, or the manager does not answer.
class FrameExtents {
public:
    explicit FrameExtents(QWidget& window);

    QMargins Margins();

private:
    xcb_connection_t* connection_ = nullptr;  // null once the answer is known
    std::uint32_t window_ = 0;
    std::uint32_t property_ = 0;  // _NET_FRAME_EXTENTS
    std::chrono::steady_clock::time_point deadline_;
    QMargins margins_;
};
