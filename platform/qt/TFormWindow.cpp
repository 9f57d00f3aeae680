/*
 * Builds a form's window from its menu captions and turns clicks and keys into calls on the form's
 * menu items. Each caption becomes an action in commands, at the same index as its item. F10
 * starts a keyboard selection, and while selectingMenu_ is set the event filter on the menu bar
 * handles the keys, until a command runs, the user cancels or focus goes elsewhere.
 */
#include "TFormWindow.h"

#include "TApplication.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "QtText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

TFormWindow::TFormWindow(TForm& owner) : form(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    // A form without a menu leaves menuBar null and commands empty; the F10 check on commands then
    // keeps SelectMenuBar from using the null pointer.
    if (!form.Menu) return;

    menuBar = new QMenuBar(this);
    // The menu bar keeps the desktop's menu font; the form's font is for the form's controls.
    menuBar->setFont(QApplication::font(menuBar));
    layout->setMenuBar(menuBar);
    const std::vector<std::string> captions = form.Menu->DisplayCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        TMenuItem* item = form.Menu->Items[i];
        QAction* command = menuBar->addAction(ToQtText(captions[i]));
        // The handler keeps a bare pointer to the item, so the item must outlive this action.
        QObject::connect(command, &QAction::triggered, [item] { Application->Dispatch([item] { item->Click(); }); });
        commands.push_back(command);
    }
    menuBar->installEventFilter(this);
}

TForm* TFormWindow::Of(QWidget* widget)
{
    auto* window = dynamic_cast<TFormWindow*>(widget);
    return window ? &window->form : nullptr;
}

QWidget* TFormWindow::ActiveOrMain()
{
    if (QWidget* active = QApplication::activeWindow(); Of(active)) return active;
    TForm* main = Application->MainForm();
    return main ? &main->Window().widget : nullptr;
}

void TFormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (&form == Application->MainForm()) Application->Terminate();
}

void TFormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && !commands.empty()) {
        SelectMenuBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormWindow::SelectMenuBar()
{
    selectingMenu_ = true;
    menuBar->setFocus(Qt::MenuBarFocusReason);
    menuBar->setActiveAction(commands.front());
}

void TFormWindow::LeaveMenuBar()
{
    // Cleared before the focus is given up: clearFocus sends a FocusOut back through eventFilter,
    // which would otherwise call this method again.
    selectingMenu_ = false;
    menuBar->setActiveAction(nullptr);
    menuBar->clearFocus();
}

bool TFormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != menuBar || !selectingMenu_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        LeaveMenuBar();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    QAction* selected = menuBar->activeAction();
    // With no action selected, find gives the end, so this equals the count.
    const auto at = std::find(commands.begin(), commands.end(), selected) - commands.begin();
    const auto count = static_cast<std::ptrdiff_t>(commands.size());
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        LeaveMenuBar();
        if (selected) selected->trigger();
        return true;
    case Qt::Key_Left:
        // Adding the count keeps the index from going negative: of three commands, Left from 0
        // gives (0 + 3 - 1) % 3 = 2.
        menuBar->setActiveAction(commands[static_cast<std::size_t>((at + count - 1) % count)]);
        return true;
    case Qt::Key_Right:
        menuBar->setActiveAction(commands[static_cast<std::size_t>((at + 1) % count)]);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        LeaveMenuBar();
        return true;
    default:
        return false;
    }
}
