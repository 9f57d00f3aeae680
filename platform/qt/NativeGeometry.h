#pragma once

#include <QRect>

class QWidget;

// Places a top-level window in the display's own pixels: its client area at `pixels`. Qt places
// windows in its scaled pixels, rounded to whole ones, and at a scale such as 1.5 a third of the
// display's pixels cannot be reached that way. Qt offers no public way to them, so this is the
// one reach below its public interface for a window's geometry: Qt's platform window takes
// display pixels on X11, and once the window is shown, the steps of one scaled pixel in which Qt
// asks the window manager to size it (2 display pixels at 1.5 and 2) are taken out of the
// window's size hints, or the manager would round the size down to a step. Elsewhere only Qt's
// own geometry is set. The scaling test, which measures the frame at 1.5 and 2, fails when a
// change in Qt moves what this relies on.
void PlaceInDisplayPixels(QWidget& window, const QRect& pixels);
