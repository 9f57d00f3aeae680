#include "ModalDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
constexpr std::chrono::seconds kPatience(10);
}  // namespace

ModalDriver::ModalDriver(std::vector<Step> steps, std::chrono::milliseconds pollEvery)
    : steps_(std::move(steps)), pollEvery_(pollEvery), patience_(kPatience)
{
    QTimer::singleShot(pollEvery_, &context_, [this] { Poll(); });
}

void ModalDriver::Poll()
{
    if (Done()) return;
    QWidget* modal = QApplication::activeModalWidget();
    // Each window is answered once; the next step waits for another one. A user's keys reach a
    // window only once it has the focus; before that, a field given the focus does not know it
    // has it, and the file dialog would take its list's selection over the typed name.
    if (modal && modal->isVisible() && modal->isActiveWindow() && modal != answered_) {
        answered_ = modal;
        steps_[next_++](*modal);
        patience_.setRemainingTime(kPatience);
    }
    if (Done()) return;
    if (patience_.hasExpired()) {
        ADD_FAILURE() << "no modal window came up for step " << next_ + 1;
        next_ = steps_.size();
        if (modal) modal->close();
        return;
    }
    QTimer::singleShot(pollEvery_, &context_, [this] { Poll(); });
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
