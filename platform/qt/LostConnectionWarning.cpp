/*
 * Matches the fixed openings of two Qt warnings, case-sensitively; other message levels give
 * false.
 */
#include "LostConnectionWarning.h"

bool IsLostConnectionWarning(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && (message.startsWith(QLatin1String("The X11 connection broke")) ||
                                    message.startsWith(QLatin1String("The Wayland connection broke")));
}
