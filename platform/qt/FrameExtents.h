#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
struct xcb_connection_t;

// The frame the window manager puts around one of the program's top-level windows on X11, in the
// display's pixels, as the manager says in the window's _NET_FRAME_EXTENTS. Made before the
// window is mapped, it asks the manager for them where the manager answers that question
// (_NET_REQUEST_FRAME_EXTENTS); other managers set them once they have framed the window. Either
// way they arrive as a change of the property, which is read from the display's events as Qt
// passes them on: `changed` runs each time the extents are set, and once more if an answer that
// was asked for has not come in time. Without X11 or a window manager, nothing arrives.
class FrameExtents : public QObject, public QAbstractNativeEventFilter {
public:
    // For the window's native window as it is now.
    FrameExtents(QWidget& window, std::function<void()> changed);
    ~FrameExtents() override;
    FrameExtents(const FrameExtents&) = delete;
    FrameExtents& operator=(const FrameExtents&) = delete;

    // The extents the manager set last, if it has set any.
    const std::optional<QMargins>& Margins() const { return margins_; }

    // Whether the manager was asked and neither its answer nor the time for it has come.
    bool Awaited() const { return answerTime_.isActive(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Read();

    std::function<void()> changed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::optional<QMargins> margins_;
    QTimer answerTime_;
};
