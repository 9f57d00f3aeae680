#include "ModalDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
constexpr int kPollMilliseconds = 10;
constexpr int kPatiencePolls = 1000;  // ten seconds for a window to come up
}  // namespace

ModalDriver::ModalDriver(std::vector<Step> steps) : steps_(std::move(steps))
{
    QTimer::singleShot(kPollMilliseconds, &context_, [this] { Poll(); });
}

void ModalDriver::Poll()
{
    if (Done()) return;
    QWidget* modal = QApplication::activeModalWidget();
    // Each window is answered once; the next step waits for another one.
    if (modal && modal->isVisible() && modal != answered_) {
        answered_ = modal;
        steps_[next_++](*modal);
        polls_ = 0;
    }
    if (Done()) return;
    if (++polls_ > kPatiencePolls) {
        ADD_FAILURE() << "no modal window came up for step " << next_ + 1;
        next_ = steps_.size();
        if (modal) modal->close();
        return;
    }
    QTimer::singleShot(kPollMilliseconds, &context_, [this] { Poll(); });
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
