#include "DisplayConnection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace {

QtMessageHandler nextHandler = nullptr;

// Qt's Wayland client ends the process with a failure, straight after this warning, when the
// compositor has gone away. That is the session ending under the program, which ends it with
// success, as the end of an X session does; the program holds nothing that is left unsaved.
void CompositorGoneHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection broke"))) _exit(0);
    nextHandler(type, context, message);
}

}  // namespace

void DisplayConnection::Choose()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Wayland stays the way out when the X display named cannot be reached.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
    nextHandler = qInstallMessageHandler(CompositorGoneHandler);
}
