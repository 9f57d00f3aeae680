#include "TSaveDialog.h"

#include "QtText.h"
#include "TApplicationBackend.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Qt's own save dialog, placed and trimmed as the program's home system shows its own. Where
// the desktop supplies a native dialog, Qt uses that instead and none of this applies.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        // There is no list of file types to choose from.
        for (const char* name : {"fileTypeCombo", "fileTypeLabel"}) {
            if (auto* widget = findChild<QWidget*>(name)) widget->hide();
        }
        // Qt's dialog disables Save for a name longer than the folder allows, so the name would
        // go nowhere without a word; any name is let through, and the file step says what is
        // wrong with it.
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (name && save && !letThrough_) {
            letThrough_ = connect(name, &QLineEdit::textChanged, save, [save](const QString& text) {
                if (!text.isEmpty() && !text.endsWith('/')) save->setEnabled(true);
            });
        }
        // Centred across the monitor of the form it stands over, its top a third of the way
        // down the height it leaves free.
        const QWidget* over = parentWidget();
        QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        const QRect free = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(free.x() + (free.width() - size.width()) / 2, free.y() + (free.height() - size.height()) / 3);
        QFileDialog::showEvent(event);
    }

    // Qt's own checks on a name it has let through would again drop a name longer than the
    // folder allows; the name is taken as typed.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !files.front().isEmpty() && !QFileInfo(files.front()).isDir()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QMetaObject::Connection letThrough_;
};

}  // namespace

bool TSaveDialog::Execute()
{
    SaveFileDialog dialog(ActiveFormWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!FileName.empty()) dialog.selectFile(FileNameToQt(FileName));

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = FileNameFromQt(chosen.front());
    return true;
}
