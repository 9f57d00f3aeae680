/*
 * Collects the four widgets by object name; a lookup that finds nothing yields null, which
 * Complete() then reports.
 */
#include "FileDialogParts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

FileDialogParts FindFileDialogParts(QFileDialog& dialog)
{
    // The accept button is Save in AcceptSave mode and Open otherwise, so the dialog's accept mode
    // must be set before this call.
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    return {dialog.findChild<QLineEdit*>("fileNameEdit"),
            buttons ? buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                   : QDialogButtonBox::Open)
                    : nullptr,
            dialog.findChild<QWidget*>("fileTypeCombo"), dialog.findChild<QWidget*>("fileTypeLabel")};
}
