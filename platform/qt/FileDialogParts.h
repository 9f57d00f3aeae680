#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QFileDialog;

// The parts of Qt's own file dialog that the save dialog works on: the field the name is typed
// into, the button that accepts it, and the list of file types with its label. Qt offers no
// public way to them, so they are found by the object names Qt's dialog gives them; this is the
// one place that knows those names. A part Qt no longer names so is null, and the dialog's test
// fails on it, rather than a Qt update leaving the dialog changed without a word.
struct FileDialogParts {
    QPointer<QLineEdit> fileName;
    QPointer<QPushButton> accept;
    QPointer<QWidget> fileType;
    QPointer<QWidget> fileTypeLabel;

    bool Complete() const { return fileName && accept && fileType && fileTypeLabel; }
};

// The parts of a dialog that uses Qt's own widgets (DontUseNativeDialog).
FileDialogParts FindFileDialogParts(QFileDialog& dialog);
