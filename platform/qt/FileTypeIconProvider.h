#pragma once

#include <QFileIconProvider>

// The icons and type names of the save dialog's entries, told from the name's file type alone.
// Qt's file model asks its icon provider for every entry it lists, on the GUI thread too, and
// Qt's standard provider reads each file to guess its type: the first 16 KB of every file in a
// folder, and a read that never returns from a file such as /proc/kmsg. A stat() tells the file
// type without opening anything.
class FileTypeIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
