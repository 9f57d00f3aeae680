#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager will put around a top-level window, asked for before the window
// is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the outer frame can be placed and sized
// exactly. Zero where there is no window manager, no X11, or the manager does not answer.
QMargins RequestFrameExtents(QWidget& window);
