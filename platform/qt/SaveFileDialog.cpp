#include "SaveFileDialog.h"

#include "FrameExtents.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

SaveFileDialog::SaveFileDialog(QWidget* over) : QFileDialog(over)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite);
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowModality(Qt::ApplicationModal);
    parts_ = FindFileDialogParts(*this);
    // There is no list of file types to choose from.
    if (parts_.fileType) parts_.fileType->hide();
    if (parts_.fileTypeLabel) parts_.fileTypeLabel->hide();
    // Qt's dialog disables Save for a name longer than the folder allows, so the name would go
    // nowhere without a word; any name is let through, and the file step says what is wrong
    // with it.
    if (parts_.fileName && parts_.accept) {
        connect(parts_.fileName, &QLineEdit::textChanged, parts_.accept, [save = parts_.accept](const QString& text) {
            if (!text.isEmpty() && !text.endsWith('/')) save->setEnabled(true);
        });
    }
}

SaveFileDialog::~SaveFileDialog() = default;

void SaveFileDialog::ClearName()
{
    if (parts_.fileName) parts_.fileName->clear();
}

void SaveFileDialog::SetName(const QString& name)
{
    if (parts_.fileName) parts_.fileName->setText(name);
}

void SaveFileDialog::ReleaseWindow()
{
    frame_.reset();
    destroy();
}

void SaveFileDialog::WatchFrame()
{
    if (frame_) return;
    placedInItsFrame_ = false;
    frame_ = std::make_unique<FrameExtents>(*this, [this] {
        if (!frame_->Margins()) return;
        const qreal scale = devicePixelRatioF();
        const QMargins& pixels = *frame_->Margins();
        const QMargins frame(qRound(pixels.left() / scale), qRound(pixels.top() / scale), qRound(pixels.right() / scale),
                             qRound(pixels.bottom() / scale));
        const bool differs = frame != knownFrame_;
        knownFrame_ = frame;
        // Shown before the manager said, it is put right once, before the user has had time to
        // move it.
        if (isVisible() && differs && !placedInItsFrame_) Place();
        placedInItsFrame_ = true;
    });
}

void SaveFileDialog::showEvent(QShowEvent* event)
{
    if (parts_.fileName && parkedCompleter_) parts_.fileName->setCompleter(parkedCompleter_);
    // Kept between Saves, it opens each time at the size a new one has.
    if (!openingSize_.isValid()) {
        openingSize_ = size();
    } else {
        resize(openingSize_);
    }
    WatchFrame();
    Place();
    QFileDialog::showEvent(event);
}

// Centred across the monitor of the form it stands over, its top a third of the way down the
// height it leaves free. That is where its outer frame goes, and the frame is the window
// manager's.
void SaveFileDialog::Place()
{
    const QWidget* over = parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QWindow* overWindow = over ? over->windowHandle() : nullptr;
    const QMargins frame = knownFrame_.value_or(overWindow ? overWindow->frameMargins() : QMargins());
    const QSize outer = size().grownBy(frame);
    const QPoint corner(free.x() + (free.width() - outer.width()) / 2, free.y() + (free.height() - outer.height()) / 3);
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

// Hidden between Saves, the name's completion would still wake up when a folder it was asked
// about has been read, and open its list over the main window, where the list takes the next
// key pressed (the Alt+S of the next Save too). It is parked until the next show.
void SaveFileDialog::hideEvent(QHideEvent* event)
{
    if (parts_.fileName && parts_.fileName->completer()) {
        parkedCompleter_ = parts_.fileName->completer();
        parts_.fileName->setCompleter(nullptr);
    }
    QFileDialog::hideEvent(event);
}

// The name is taken exactly as typed, relative to the folder shown. Qt's own reading of it would
// split a name with double quotes into a list and return a file listed in the folder whose name
// is one of the quoted words, expand a leading ~, and drop a name longer than the folder allows.
// A folder is opened, as dialogs do.
void SaveFileDialog::accept()
{
    const QString typed = parts_.fileName ? parts_.fileName->text() : QString();
    if (typed.isEmpty()) return;
    QString path = typed;
    if (!typed.startsWith('/')) {
        // "Computer", above the root folder, shows no folder (Qt's "." here), and a bare name
        // typed there has no folder to go to: it is not taken, where Qt would put it under the
        // root.
        if (directory().path() == QStringLiteral(".")) return;
        const QString folder = directory().absolutePath();
        path = folder.endsWith('/') ? folder + typed : folder + '/' + typed;
    }
    if (QFileInfo(path).isDir()) {
        setDirectory(path);
        ClearName();
        return;
    }
    chosen_ = path;
    QDialog::accept();
}
