#pragma once

#include <QFileIconProvider>
#include <QIcon>

// The icons and type names of the save dialog's entries, told from the name's file type alone.
// Qt's file model asks its icon provider for every entry it lists, and Qt's standard provider
// reads each file to guess its type: the first 16 KB of every file in a folder, and a read that
// never returns from a file such as /proc/kmsg. A stat() tells the file type without opening
// anything.
//
// The model asks from its own thread too, where no icon may be made: the three icons are made
// once, on the GUI thread, as the provider is, and handed out as copies, which Qt documents as
// safe across threads for its implicitly shared classes. The type names come from
// QCoreApplication::translate, which Qt documents as thread-safe.
class FileTypeIconProvider : public QFileIconProvider {
public:
    FileTypeIconProvider();

    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon drive_;
    QIcon folder_;
    QIcon file_;
};
