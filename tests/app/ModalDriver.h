#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>
#include <vector>

// Answers the modal windows a handler opens, one step each, as a user would: it waits for the
// next modal window to come up and be the active one, then acts on it (typically by sending it
// keys). A step that finds no window in time fails the test and closes whatever is modal, so the
// handler returns.
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget& modal)>;

    explicit ModalDriver(std::vector<Step> steps);

    // True once every step has run.
    bool Done() const { return next_ == steps_.size(); }

protected:
    // A window that is shown or activated is looked at at once, not at the next beat.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Beat();
    void Poll();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QPointer<QWidget> answered_;  // cleared when that window is destroyed
    int beatsWaited_ = 0;
    QTimer heartbeat_;  // counts the patience out
};

// Sends a key press and release, as typing it would.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Replaces the text of the dialog's file-name field as typing it would.
void TypeFileName(QWidget& dialog, const QString& text);

// GoogleTest shows Qt's strings as text, and sizes as width x height.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }
