/*
 * Sorts each entry into drive, folder or file from its QFileInfo, handing out icons made in the
 * constructor.
 */
#include "FileTypeIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>

FileTypeIconProvider::FileTypeIconProvider() : drive_(icon(Drive)), folder_(icon(Folder)), file_(icon(File)) {}

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const
{
    // A root is a folder too, so it is tested first.
    if (info.isRoot()) return drive_;
    return info.isDir() ? folder_ : file_;
}

QString FileTypeIconProvider::type(const QFileInfo& info) const
{
    // A device or FIFO is "Unknown" here, though icon() gives it the file icon.
    const char* kind = info.isRoot() ? "Drive" : info.isDir() ? "Folder" : info.isFile() ? "File" : "Unknown";
    return QCoreApplication::translate("QAbstractFileIconProvider", kind);
}
