// The parts of Qt's own file dialog that the save dialog works on are found, and the save dialog
// has done with them what it does: a Qt update that renames one fails here.

#include "FileDialogParts.h"
#include "SaveFileDialog.h"

#include <QFileDialog>

#include <gtest/gtest.h>

namespace {

TEST(FileDialogParts, AreAllFoundInQtsOwnSaveDialog)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const FileDialogParts parts = FindFileDialogParts(dialog);
    EXPECT_TRUE(parts.fileName) << "the field the name is typed into";
    EXPECT_TRUE(parts.accept) << "the button that accepts it";
    EXPECT_TRUE(parts.fileType) << "the list of file types";
    EXPECT_TRUE(parts.fileTypeLabel) << "its label";
    EXPECT_TRUE(parts.Complete());
}

TEST(FileDialogParts, AreWorkedOnAsTheSaveDialogIsMade)
{
    SaveFileDialog dialog(nullptr);
    const FileDialogParts parts = FindFileDialogParts(dialog);
    ASSERT_TRUE(parts.Complete());
    EXPECT_TRUE(parts.fileType->isHidden()) << "no list of file types";
    EXPECT_TRUE(parts.fileTypeLabel->isHidden());
    // A name Qt's dialog would refuse for its length is let through to the file step.
    parts.fileName->setText(QString(4096, 'n'));
    EXPECT_TRUE(parts.accept->isEnabled());
}

}  // namespace
