#pragma once

#include <QString>
#include <QtGlobal>

// Whether a message of Qt's is its notice that the display connection is gone: the X11 plugin
// and the Wayland plugin print it and then end the process with a failure. Qt announces the end
// in no other way, so the program reads the text; the test of this function reads Qt's own
// libraries, and fails when an update of Qt words the notice differently.
bool IsLostConnectionWarning(QtMsgType type, const QString& message);
