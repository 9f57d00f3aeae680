#pragma once

#include <QPointer>

#include <string>

class QFileDialog;
class QWidget;

// The desktop's own save dialog, shown through the platform theme Qt has loaded, where that
// dialog can be made to keep the save dialog's rules: no question before an existing file, no
// list of file types, no extension added, the dialog's own caption, the last name filled in.
class DesktopSaveDialog {
public:
    // Whether the loaded platform theme offers a native save dialog known to keep those rules.
    // Decided once, on the first call, from what the theme offers.
    static bool Offered();

    // Makes the dialog, over the window given; the desktop builds its own as Qt's is made.
    explicit DesktopSaveDialog(QWidget* over);
    ~DesktopSaveDialog();
    DesktopSaveDialog(const DesktopSaveDialog&) = delete;
    DesktopSaveDialog& operator=(const DesktopSaveDialog&) = delete;

    // Whether it is still there: the window it stood over may have taken it along.
    explicit operator bool() const { return !dialog_.isNull(); }

    // Shows the dialog modally over the window given, pre-filled with fileName; on acceptance,
    // fileName becomes the path chosen and the result is true.
    bool Execute(QWidget* over, std::string& fileName);

private:
    QPointer<QFileDialog> dialog_;  // cleared if the window it stands over takes it along
};
