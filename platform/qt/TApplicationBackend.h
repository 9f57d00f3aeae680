#pragma once

#include "TApplication.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStyle>

#include <memory>
#include <string>
#include <vector>

// What the application object keeps of Qt: the QApplication itself, made when the program
// initialises the application, and the notifier that turns the session's end into a terminate.
struct TApplication::TBackend {
    // Qt keeps the command line it was given for as long as it runs. The program reads none, so
    // Qt is given only the executable's name, and takes no options from outside.
    std::string argv0;
    char* argv[2] = {nullptr, nullptr};
    int argc = 1;

    std::unique_ptr<QApplication> qt;
    std::unique_ptr<QSocketNotifier> sessionEnd;
};

// The window the program's dialogs and boxes stand over: the active form, else the main form.
QWidget* ActiveFormWindow();

// The standard icons Qt's own save dialog asks for as it is made, in that order, where the
// program shows that dialog; none where it shows the desktop's.
std::vector<QStyle::StandardPixmap> SaveDialogIcons();
