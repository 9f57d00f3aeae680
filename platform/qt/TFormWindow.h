#pragma once

#include "TForm.h"

#include <QMenuBar>
#include <QWidget>

#include <memory>
#include <vector>

class FrameExtents;
class QAction;

// The Qt window of a form: a plain surface of the form's colour under a menu bar whose
// top-level items are commands. F10 selects the menu bar from the keyboard, as on Windows; Qt
// has no such key of its own.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form);

    // The form whose window this is, or null for any other widget.
    static TForm* Of(QWidget* widget);

    // The window the program's dialogs and boxes stand over: the active form's, else the main
    // form's; null before there is a main form.
    static QWidget* ActiveOrMain();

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
    explicit TWindow(TForm& form);
    ~TWindow();

    TFormWindow widget;
    // The frame the window manager puts around the window, which Left, Top, Width and Height
    // include.
    std::unique_ptr<FrameExtents> frame;
    // Show was called while the manager's answer about the frame was still awaited.
    bool showWhenFramed = false;
    // Placed with the frame the manager gave, after which the window is the user's to move.
    bool placedInItsFrame = false;
};
