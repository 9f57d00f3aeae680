#include "TApplication.h"

#include "DisplayConnection.h"
#include "ExecutablePath.h"
#include "FormAccessibility.h"
#include "IconImage.h"
#include "QtText.h"
#include "QtTranslations.h"
#include "Resources.h"
#include "SessionEnd.h"
#include "StartupFailure.h"
#include "TFormWindow.h"
#include "ToolkitEnvironment.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSpacerItem>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Room for what a window manager puts beside a caption: the window's icon and its buttons. Qt's
// own decorations on Wayland, which need the most, centre the caption across the whole width,
// clear of the icon on the left and of three buttons on the right.
constexpr int kCaptionButtonsWidth = 160;

// What the application keeps of Qt: made by Initialize, and deleted by Run once its loop has
// ended. No destructor deletes it: when the toolkit ends the process with exit() from inside
// the loop, the destructors of static objects run while Qt is half gone, and the process is
// ending anyway.
struct QtSide {
    explicit QtSide(std::string executable)
        : argv0(std::move(executable)), application(argc, argv), sessionEnd([] { Application->Terminate(); })
    {
    }

    // Qt keeps the command line it was given for as long as it runs. The program reads none, so
    // Qt is given only the executable's name, and takes no options from outside.
    std::string argv0;
    char* argv[2] = {argv0.data(), nullptr};
    int argc = 1;
    QApplication application;
    SessionEnd sessionEnd;
};

QtSide* qtSide = nullptr;

// Qt gives up with a fatal message, and aborts, when it cannot reach a display; the program says
// so in one line and exits with a failure instead.
// The first warning says why (Qt's fatal message after it only lists plugins).
QString firstQtWarning;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        if (firstQtWarning.isEmpty()) firstQtWarning = message;
        return;
    }
    const QString reason = firstQtWarning.isEmpty() ? message.section('\n', 0, 0) : firstQtWarning;
    std::fprintf(stderr, "%s: cannot open a display: %s\n", ExecutablePath().c_str(),
                 DisplayConnection::WhyNoneOpened(reason.toLocal8Bit().toStdString()).c_str());
    std::_Exit(1);
}

QIcon ApplicationIcon()
{
    const IconImage image = DecodeIcon(ResourceData("MAINICON"), "MAINICON");
    const QImage pixels(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height,
                        QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(pixels.copy()));
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// A form that cannot be made leaves the program with nothing to show: the error is reported in
// a box of its own, and the program ends with a failure. Only the GUI thread may show the box;
// an error that ends another thread is told on standard error.
void ReportStartupFailure()
{
    const std::string text = UncaughtErrorText();
    if (OnGuiThread()) {
        SessionEnd::SetLostConnectionStatus(1);
        QMessageBox box(QMessageBox::Critical, "Application Error", ToQtText(text), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::_Exit(1);
}

}  // namespace

void TApplication::Initialize()
{
    if (qtSide) return;
    // The program catches nothing, so an error that leaves main (a form that cannot be made)
    // comes here without unwinding: nothing frees the form or clears the program's reference to
    // it, and nothing needs to, as the process ends.
    std::set_terminate(ReportStartupFailure);

    PrepareToolkitEnvironment();
    DisplayConnection::Choose();
    SessionEnd::WatchForLostConnections();
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    qtSide = new QtSide(ExecutablePath());
    qInstallMessageHandler(previous);
    InstallQtTranslations();

    // The application's name is the class the desktop groups the program's windows under
    // (WM_CLASS on X11); it must be set before the first window exists.
    QApplication::setApplicationName(ToQtText(title_));
    // The desktop entry's name, without ".desktop": Wayland's app id, and how a desktop finds
    // the program's name and icon for its windows.
    QApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialog on every desktop (qt/SaveFileDialog.h). Asked of each dialog alone, it
    // comes too late: a QFileDialog makes the platform theme's native one as it is constructed,
    // and GTK's chooser, made and dropped, still leaves its recent-files list, its bookmarks'
    // folder and its settings store behind.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    InstallFormAccessibility();
}

void TApplication::Run()
{
    Initialize();
    if (mainForm_) mainForm_->Show();
    if (!terminated_) QApplication::exec();
    terminated_ = true;

    // The forms' widgets go before the QApplication they belong to.
    FreeOwned();
    mainForm_ = nullptr;
    delete qtSide;
    qtSide = nullptr;
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Every loop ends, a modal dialog's or box's too, and none starts again.
    QCoreApplication::exit(0);
}

void TApplication::CancelMouseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void TApplication::ShowError(const std::string& text)
{
    QPointer<QWidget> activeWindow = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, ToQtText(title_), ToQtText(text), QMessageBox::Ok,
                    TFormWindow::ActiveOrMain());
    box.setWindowModality(Qt::ApplicationModal);
    // A short message makes a box too narrow for its caption, which the window manager would
    // cut; the title is what tells the user which program speaks.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kCaptionButtonsWidth;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();

    if (activeWindow) activeWindow->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}
