#include "FileTypeIconProvider.h"

#include <QFileInfo>
#include <QGuiApplication>

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString FileTypeIconProvider::type(const QFileInfo& info) const
{
    const char* kind = info.isRoot() ? "Drive" : info.isDir() ? "Folder" : info.isFile() ? "File" : "Unknown";
    return QGuiApplication::translate("QAbstractFileIconProvider", kind);
}
