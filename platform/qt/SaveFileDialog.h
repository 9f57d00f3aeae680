#pragma once

#include "FileDialogParts.h"

#include <QCompleter>
#include <QFileDialog>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class FrameExtents;

// Qt's own save dialog, placed and trimmed as Windows shows its own: no list of file types, any
// name let through to the file step, the name taken exactly as typed. It is shown on every
// desktop: the desktops' own dialogs, reached through Qt's platform themes, each break one of
// those rules or lose the bytes of a name that is not UTF-8.
class SaveFileDialog : public QFileDialog {
public:
    explicit SaveFileDialog(QWidget* over);
    ~SaveFileDialog() override;

    // The full path of the name accepted last.
    const QString& Chosen() const { return chosen_; }

    // Empties the field the name is typed into, or puts a name into it.
    void ClearName();
    void SetName(const QString& name);

    // Lets the dialog's native window go once it has closed, which the next show makes afresh.
    // Qt closes a dialog by hiding it, and forgets to take the application's focus tracking off
    // the dialog's QWindow: each Save would leave one more connection behind, all of them run at
    // every later change of focus, so that each Save cost a little more than the one before.
    // And Qt's accessibility lists every native window, shown or not: a screen reader that reads
    // the hidden dialog's views leaves entries behind that crash Qt's teardown at exit. So a
    // hidden dialog has no native window.
    void ReleaseWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void accept() override;

private:
    void WatchFrame();
    void Place();

    FileDialogParts parts_;
    QString chosen_;
    QSize openingSize_;
    QPointer<QCompleter> parkedCompleter_;
    // The frame around the current native window, in Qt's pixels. Until the manager has said
    // what it puts around a new window, the last frame known serves, and before any, the frame
    // of the window the dialog stands over.
    std::unique_ptr<FrameExtents> frame_;
    std::optional<QMargins> knownFrame_;
    bool placedInItsFrame_ = false;
};
