#include "TSaveDialog.h"

#include "DesktopSaveDialog.h"
#include "FrameExtents.h"
#include "PlatformThemeClass.h"
#include "QtText.h"
#include "StandardIconStyle.h"
#include "TApplicationBackend.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHideEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Every thread Qt starts needs a descriptor for its event loop's wake-up, and a thread that finds
// none takes the whole program down (GLib aborts). Made, the dialog starts one for its file model
// and keeps a few descriptors (that wake-up, the model's watch on the folder; the folder being
// listed and the file saved to need one each for a moment). Qt's painting also starts helper
// threads for large fills, up to eight, and starts them again after they have idled: the dialog
// must leave room for those. With fewer to spare, the dialog fails instead, as a dialog may:
// silently.
constexpr int kDescriptorsForADialog = 4 + 8;

bool DescriptorsToSpare(int count)
{
    std::vector<int> held;
    while (static_cast<int>(held.size()) < count) {
        const int fd =
            held.empty() ? open("/dev/null", O_RDONLY | O_CLOEXEC) : fcntl(held.front(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) break;
        held.push_back(fd);
    }
    for (const int fd : held) close(fd);
    return static_cast<int>(held.size()) == count;
}

// Qt's file model asks its icon provider for every entry it lists, on the GUI thread too, and the
// standard one reads each file to guess its type: the first 16 KB of every file in a folder, and a
// read that never returns from a file such as /proc/kmsg. Here the icon and the type come from
// the name's file type alone, which a stat() tells without opening anything.
class FileTypeIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override
    {
        const char* kind = info.isRoot() ? "Drive"
                           : info.isDir() ? "Folder"
                           : info.isFile() ? "File"
                                           : "Unknown";
        return QGuiApplication::translate("QAbstractFileIconProvider", kind);
    }
};

// Qt's own save dialog, placed and trimmed as the program's home system shows its own. It is
// shown wherever the desktop's own dialog would not keep the save dialog's rules.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The full path of the name accepted last.
    const QString& Chosen() const { return chosen_; }

    // Qt closes the dialog by destroying its native window, and as it does so it forgets to take
    // the application's focus tracking off the dialog's QWindow: each Save left one more
    // connection behind, all of them run at every later change of focus, so that each Save cost
    // a little more than the one before. The QWindow goes with the native window, and with it
    // the connection; the next Save makes both afresh, as it makes the native window anyway.
    void ReleaseWindow() { destroy(); }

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

    // The name is taken exactly as typed, relative to the folder shown. Qt's own reading of it
    // would split a name with double quotes into a list and return a file listed in the folder
    // whose name is one of the quoted words, expand a leading ~, and drop a name longer than the
    // folder allows. A folder is opened, as dialogs do.
    void accept() override
    {
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = name ? name->text() : QString();
        if (typed.isEmpty()) return;
        QString path = typed;
        if (!typed.startsWith('/')) {
            // "Computer", above the root folder, shows no folder (Qt's "." here): a name typed
            // there is under the root, as Qt has it.
            const QString shown = directory().path();
            const QString folder = shown == "." ? QStringLiteral("/") : directory().absolutePath();
            path = folder.endsWith('/') ? folder + typed : folder + '/' + typed;
        }
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            name->clear();
            return;
        }
        chosen_ = path;
        QDialog::accept();
    }

private:
    QString chosen_;
    QMetaObject::Connection letThrough_;
    QSize openingSize_;
    QPointer<QCompleter> parkedCompleter_;
};

// Qt's generic theme, on X11 and Wayland alike, and the offscreen platform's leave file icons to
// the style. The theme is loaded once for the program's life.
bool ThemeHasNoFileIcons()
{
    static const bool none = [] {
        const std::string theme = PlatformThemeClass();
        return theme == "QGenericUnixTheme" || theme == "OffscreenTheme";
    }();
    return none;
}

}  // namespace

// One Qt dialog for the component's whole life, hidden between Saves. A dialog made afresh for
// every Save costs some twenty milliseconds of building, and leaves its icons' pixmaps behind in
// Qt's application-wide pixmap cache: the program grew by some 16 kB with every Save.
struct TSaveDialog::TDialog {
    ~TDialog() { delete widget.data(); }

    // Declared first, so that it outlives the dialog, whose file model asks it from a thread too.
    FileTypeIconProvider icons;
    QPointer<SaveFileDialog> widget;  // cleared if the window it stands over takes it along
    QString startFolder;              // where it opens before any name has been chosen
    std::unique_ptr<DesktopSaveDialog> desktop;  // the desktop's own, where it is offered
};

std::vector<QStyle::StandardPixmap> SaveDialogIcons()
{
    if (DesktopSaveDialog::Offered()) return {};
    return {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon,
            QStyle::SP_DirHomeIcon, QStyle::SP_ComputerIcon, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
            QStyle::SP_FileDialogToParent, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView,
            QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
            QStyle::SP_FileIcon};
}

bool TSaveDialog::Execute()
{
    // Qt's dialog asks the style for its icons, which hands each out once its helper has made it,
    // while the dialog goes on being made. A platform theme with file icons of its own reads them
    // through Qt's icon loader directly, which the helper may still be using: there, the helper
    // is waited for first.
    StandardIconStyle* style = ApplicationIconStyle();
    if (style && !ThemeHasNoFileIcons()) style->WaitForHelper();
    QWidget* over = ActiveFormWindow();
    if (!dialog_) dialog_ = std::make_shared<TDialog>();
    // Either road's dialog needs descriptors to spare when it is made.
    const bool desktop = DesktopSaveDialog::Offered();
    if ((desktop ? !dialog_->desktop : !dialog_->widget) && !DescriptorsToSpare(kDescriptorsForADialog)) return false;
    if (desktop) {
        if (!dialog_->desktop) dialog_->desktop = std::make_unique<DesktopSaveDialog>();
        return dialog_->desktop->Execute(over, FileName);
    }
    if (!dialog_->widget) {
        dialog_->widget = new SaveFileDialog(over);
        dialog_->widget->setIconProvider(&dialog_->icons);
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

    // A themed icon reads the icon loader as it is drawn.
    if (style) style->WaitForHelper();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!dialog_->widget) return false;
    dialog.ReleaseWindow();
    if (!accepted) return false;
    FileName = FileNameFromQt(dialog.Chosen());
    return true;
}
