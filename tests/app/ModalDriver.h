#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

// Answers the modal windows a handler opens, one step each, as a user would: it waits for the
// next modal window to come up, then acts on it (typically by sending it keys). A step that finds
// no window in time fails the test and closes whatever is modal, so the handler returns.
class ModalDriver {
public:
    using Step = std::function<void(QWidget& modal)>;

    // It looks for the window every `pollEvery`. Whoever times the handler polls at every pass
    // of the modal loop (zero), so that waiting for the next look is not in the figures.
    explicit ModalDriver(std::vector<Step> steps, std::chrono::milliseconds pollEvery = std::chrono::milliseconds(10));

    // True once every step has run.
    bool Done() const { return next_ == steps_.size(); }

private:
    void Poll();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::chrono::milliseconds pollEvery_;
    QDeadlineTimer patience_;  // for the next window to come up
    QPointer<QWidget> answered_;  // cleared when that window is destroyed
    QObject context_;  // polls pending when the driver goes are dropped with it
};

// Sends a key press and release, as typing it would.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Replaces the text of the dialog's file-name field as typing it would.
void TypeFileName(QWidget& dialog, const QString& text);

// GoogleTest shows Qt's strings as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
