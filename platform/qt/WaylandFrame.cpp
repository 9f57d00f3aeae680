/*
 * Shrinks a window by the margins of the frame around it: 800 asked with 4-pixel side borders
 * gives a content 792 wide, never below 1.
 */
#include "WaylandFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void WaylandFrame::KeepOuterSize(QWidget& window, int width, int height)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !window.windowHandle()) return;
    const QMargins frame = window.windowHandle()->frameMargins();
    if (frame.isNull()) return;
    window.resize(std::max(1, width - frame.left() - frame.right()), std::max(1, height - frame.top() - frame.bottom()));
}
