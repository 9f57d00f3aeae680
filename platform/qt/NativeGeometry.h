#pragma once

#include <QRect>

class QWidget;

// Places a top-level window in the display's own pixels. Qt places windows in its scaled
// pixels, rounded to whole ones, and at a scale such as 1.5 a third of the display's pixels
// cannot be reached that way; a window that must land on an exact pixel is placed here.
void SetNativeGeometry(QWidget& window, const QRect& pixels);

// Called once the window is shown. At a scale above 1, Qt asks the window manager to size the
// window in steps of one scaled pixel (2 display pixels at 1.5 and 2), and the manager rounds
// the size placed above down to a step; the steps are dropped and that size asked for again.
void KeepNativeSize(QWidget& window);
