#include "ModalDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {
constexpr int kBeatMilliseconds = 10;
constexpr int kPatienceBeats = 1000;  // ten seconds for a window to come up
}  // namespace

ModalDriver::ModalDriver(std::vector<Step> steps) : steps_(std::move(steps))
{
    connect(&heartbeat_, &QTimer::timeout, this, &ModalDriver::Beat);
    heartbeat_.start(kBeatMilliseconds);
    qApp->installEventFilter(this);
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        // The modal loop has yet to start; the window is answered from inside it.
        QTimer::singleShot(0, this, &ModalDriver::Poll);
    }
    return false;
}

void ModalDriver::Beat()
{
    if (Done()) {
        heartbeat_.stop();
        return;
    }
    if (++beatsWaited_ > kPatienceBeats) {
        ADD_FAILURE() << "no modal window came up for step " << next_ + 1;
        next_ = steps_.size();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
    }
    Poll();
}

void ModalDriver::Poll()
{
    if (Done()) return;
    QWidget* modal = QApplication::activeModalWidget();
    // Each window is answered once; the next step waits for another one.
    if (!modal || !modal->isVisible() || modal == answered_) return;
    // Keys go to the window in front, as a window manager puts a new modal window there.
    // Offscreen, Qt activates none by itself; typed into a window that is not active, a name
    // does not replace the file the dialog has selected from the last Save.
    if (QApplication::activeWindow() != modal) {
        modal->activateWindow();
        return;
    }
    answered_ = modal;
    beatsWaited_ = 0;
    steps_[next_++](*modal);
}

void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = widget.focusWidget() ? widget.focusWidget() : &widget;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

void TypeFileName(QWidget& dialog, const QString& text)
{
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    field->insert(text);
}
