#include "DisplayConnection.h"

#include <QByteArray>
#include <QtGlobal>

void DisplayConnection::Choose()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Wayland stays the way out when the X display named cannot be reached.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}
