#include "DesktopSaveDialog.h"

#include "PlatformThemeClass.h"
#include "QtText.h"

#include <QFileDialog>
#include <QStringList>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <string>

namespace {

// The choice is made on what the loaded theme's file dialog is, not on the desktop's name.
// - GTK's chooser, in-process through Qt's gtk3 theme (GNOME, and wherever the theme is asked
//   for), is told not to confirm an overwrite and is given no type list; it keeps every rule.
// - The desktop portal's chooser (Qt's xdgdesktopportal theme) always asks "Do you want to
//   replace it?" for an existing file: the portal has no way to turn that question off, so Qt's
//   own dialog is shown instead.
// - Any other native dialog is not known to keep the rules, and Qt's own dialog is shown.
// The theme is told by its own class, which the plugin's type information names: asking it for
// a dialog helper to look at would build GTK's whole chooser once more at the first Save, only to
// throw it away.
bool ThemeOffersKeepingDialog()
{
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    if (!theme || !theme->usePlatformNativeDialog(QPlatformTheme::FileDialog)) return false;
    return PlatformThemeClass() == "QGtk3Theme";
}

// The dialog whose loop runs now; there is at most one, as it is modal.
QPointer<QFileDialog> shown;

}  // namespace

bool DesktopSaveDialog::Offered()
{
    static const bool offered = ThemeOffersKeepingDialog();
    return offered;
}

void DesktopSaveDialog::CancelShown()
{
    // Hiding GTK's dialog ends its loop, as its own Cancel does.
    if (shown) shown->reject();
}

DesktopSaveDialog::DesktopSaveDialog() = default;

DesktopSaveDialog::~DesktopSaveDialog() { delete dialog_.data(); }

bool DesktopSaveDialog::Execute(QWidget* over, std::string& fileName)
{
    if (!dialog_) {
        dialog_ = new QFileDialog(over);
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setOption(QFileDialog::DontConfirmOverwrite);
        // An empty list, not Qt's "All Files (*)" that a dialog has when it is given none: the
        // native dialog then shows no type list at all.
        dialog_->setNameFilters(QStringList());
        dialog_->setWindowModality(Qt::ApplicationModal);
        // The native dialog has no caption of its own; it takes the one Qt's own dialog has.
        dialog_->setWindowTitle(QFileDialog::tr("Save As"));
    } else if (dialog_->parentWidget() != over) {
        dialog_->setParent(over, dialog_->windowFlags());
    }
    // The full last name; before any, the folder is left to the dialog.
    if (!fileName.empty()) dialog_->selectFile(FileNameToQt(fileName));

    shown = dialog_;
    const int result = dialog_->exec();
    shown = nullptr;
    if (result != QDialog::Accepted) return false;
    const QStringList chosen = dialog_->selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = FileNameFromQt(chosen.front());
    return true;
}
