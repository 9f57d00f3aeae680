#include "DesktopSaveDialog.h"

#include "PlatformThemeClass.h"
#include "QtText.h"

#include <QFileDialog>
#include <QStringList>

#include <string>

bool DesktopSaveDialog::Offered()
{
    // The choice is made on what the loaded theme's file dialog is, not on the desktop's name.
    // - GTK's chooser, in-process through Qt's gtk3 theme (GNOME, and wherever the theme is
    //   asked for), is told not to confirm an overwrite and is given no type list; it keeps every
    //   rule.
    // - The desktop portal's chooser (Qt's xdgdesktopportal theme) always asks "Do you want to
    //   replace it?" for an existing file: the portal has no way to turn that question off, so
    //   Qt's own dialog is shown instead.
    // - Any other native dialog is not known to keep the rules, and Qt's own dialog is shown.
    static const bool offered = PlatformThemeClass() == "QGtk3Theme" && PlatformThemeOffersNativeFileDialog();
    return offered;
}

DesktopSaveDialog::DesktopSaveDialog(QWidget* over) : dialog_(new QFileDialog(over))
{
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    // An empty list, not Qt's "All Files (*)" that a dialog has when it is given none: the native
    // dialog then shows no type list at all.
    dialog_->setNameFilters(QStringList());
    // Modal to the window it stands over, the program's only one, and run in a loop of Qt's: the
    // end of the session ends it with Qt's other loops. An application-modal native dialog runs
    // a loop of its own toolkit, which ending Qt's loops does not reach.
    dialog_->setWindowModality(Qt::WindowModal);
    // The native dialog has no caption of its own; it takes the one Qt's own dialog has.
    dialog_->setWindowTitle(QFileDialog::tr("Save As"));
}

DesktopSaveDialog::~DesktopSaveDialog() { delete dialog_.data(); }

bool DesktopSaveDialog::Execute(QWidget* over, std::string& fileName)
{
    if (dialog_->parentWidget() != over) dialog_->setParent(over, dialog_->windowFlags());
    // The full last name; before any, the folder is left to the dialog.
    if (!fileName.empty()) dialog_->selectFile(FileNameToQt(fileName));
    if (dialog_->exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog_->selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = FileNameFromQt(chosen.front());
    return true;
}
