#pragma once

class QWidget;

// The frame Qt draws itself around a window on a Wayland compositor that draws none.
class WaylandFrame {
public:
    // Qt's own decorations exist only once the window is shown, so the outer size a window was
    // given is kept by taking them off then, before its first frame is drawn. Elsewhere, and
    // with the compositor's own decorations, which a client cannot measure, nothing changes.
    static void KeepOuterSize(QWidget& window, int width, int height);
};
