#pragma once

#include "TForm.h"

#include <QMenuBar>
#include <QWidget>

#include <vector>

class QAction;

// The Qt window of a form: a plain surface of the form's colour under a menu bar whose
// top-level items are commands. F10 selects the menu bar from the keyboard, as on the program's
// home system; Qt has no such key of its own.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form);

    // The form whose window this is, or null for any other widget.
    static TForm* Of(QWidget* widget);

    TForm& form;
    QMenuBar* menuBar = nullptr;
    std::vector<QAction*> commands;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectMenuBar();
    void LeaveMenuBar();
    bool selectingMenu_ = false;
};

struct TForm::TWindow {
    explicit TWindow(TForm& form) : widget(form) {}
    TFormWindow widget;
};
