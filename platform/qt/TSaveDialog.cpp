#include "TSaveDialog.h"

#include "DesktopSaveDialog.h"
#include "FrameExtents.h"
#include "QtText.h"
#include "TApplicationBackend.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHideEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Qt's own save dialog, placed and trimmed as the program's home system shows its own. It is
// shown wherever the desktop's own dialog would not keep the save dialog's rules.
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
        if (name && parkedCompleter_) name->setCompleter(parkedCompleter_);
        // Kept between Saves, it opens each time at the size a new one has.
        if (!openingSize_.isValid()) {
            openingSize_ = size();
        } else {
            resize(openingSize_);
        }
        // Centred across the monitor of the form it stands over, its top a third of the way
        // down the height it leaves free. That is where its outer frame goes, which Qt does not
        // know before the dialog's first show: the window manager is asked for it.
        const QWidget* over = parentWidget();
        QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        const QRect free = screen->availableGeometry();
        const QMargins pixels = FrameExtents(*this).Margins();
        const qreal scale = devicePixelRatioF();
        const QMargins frame(qRound(pixels.left() / scale), qRound(pixels.top() / scale), qRound(pixels.right() / scale),
                             qRound(pixels.bottom() / scale));
        const QSize outer = size().grownBy(frame);
        const QPoint corner(free.x() + (free.width() - outer.width()) / 2, free.y() + (free.height() - outer.height()) / 3);
        setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
        QFileDialog::showEvent(event);
    }

    // Hidden between Saves, the name's completion would still wake up when a folder it was
    // asked about has been read, and open its list over the main window, where the list takes
    // the next key pressed (the Alt+S of the next Save too). It is parked until the next show.
    void hideEvent(QHideEvent* event) override
    {
        if (auto* name = findChild<QLineEdit*>("fileNameEdit"); name && name->completer()) {
            parkedCompleter_ = name->completer();
            name->setCompleter(nullptr);
        }
        QFileDialog::hideEvent(event);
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
    QSize openingSize_;
    QPointer<QCompleter> parkedCompleter_;
};

}  // namespace

// One Qt dialog for the component's whole life, hidden between Saves. A dialog made afresh for
// every Save costs some twenty milliseconds of building, and leaves its icons' pixmaps behind in
// Qt's application-wide pixmap cache: the program grew by some 16 kB with every Save.
struct TSaveDialog::TDialog {
    ~TDialog() { delete widget.data(); }

    QPointer<SaveFileDialog> widget;  // cleared if the window it stands over takes it along
    QString startFolder;              // where it opens before any name has been chosen
    std::unique_ptr<DesktopSaveDialog> desktop;  // the desktop's own, where it is offered
};

bool TSaveDialog::Execute()
{
    QWidget* over = ActiveFormWindow();
    if (!dialog_) dialog_ = std::make_shared<TDialog>();
    if (DesktopSaveDialog::Offered()) {
        if (!dialog_->desktop) dialog_->desktop = std::make_unique<DesktopSaveDialog>();
        return dialog_->desktop->Execute(over, FileName);
    }
    if (!dialog_->widget) {
        dialog_->widget = new SaveFileDialog(over);
        dialog_->widget->setAcceptMode(QFileDialog::AcceptSave);
        dialog_->widget->setFileMode(QFileDialog::AnyFile);
        dialog_->widget->setOption(QFileDialog::DontConfirmOverwrite);
        dialog_->widget->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->widget->setWindowModality(Qt::ApplicationModal);
        dialog_->startFolder = dialog_->widget->directory().absolutePath();
    } else if (dialog_->widget->parentWidget() != over) {
        dialog_->widget->setParent(over, dialog_->widget->windowFlags());
    }
    SaveFileDialog& dialog = *dialog_->widget;

    // Each time it opens as a new one would: on the last name chosen, else empty where it began.
    // And in the list view, the home system's default for this dialog. Qt's detail view would
    // cost memory with every Save: each paint of its header puts a new pixmap into the pixmap
    // cache, under a key that is never asked for again.
    dialog.setViewMode(QFileDialog::List);
    if (FileName.empty()) {
        dialog.setDirectory(dialog_->startFolder);
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->clear();
    } else {
        dialog.selectFile(FileNameToQt(FileName));
    }

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = FileNameFromQt(chosen.front());
    return true;
}
