#include "TApplication.h"

#include "DesktopSaveDialog.h"
#include "DisplayConnection.h"
#include "ExecutablePath.h"
#include "FormAccessibility.h"
#include "IconImage.h"
#include "QtText.h"
#include "QtTranslations.h"
#include "Resources.h"
#include "StartupFailure.h"
#include "StandardIconStyle.h"
#include "StartupPrefetch.h"
#include "TApplicationBackend.h"
#include "TFormWindow.h"
#include "ToolkitEnvironment.h"

#include <QIcon>
#include <QImage>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPixmap>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Room for what a window manager puts beside a caption: the window's icon and its buttons. Qt's
// own decorations on Wayland centre the caption across the whole width, clear of the icon on the
// left and of three buttons on the right, and need the most: some 154 pixels.
constexpr int kCaptionButtonsWidth = 160;

// The session ends with SIGTERM or SIGHUP. The handler may only write to a descriptor; the loop
// reads it and terminates the application in the ordinary way.
int sessionEndPipe[2] = {-1, -1};

void OnSessionEndSignal(int)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(sessionEndPipe[1], &byte, 1);
}

// The session can also end under a loop: when the display goes away, Qt's X11 plugin calls
// exit(), and when the session manager does, libICE's default handler does. The exit handlers
// would then destroy what is left of Qt, and the application object with the QApplication it
// holds, while Qt is half gone, and crash. Nothing is left to do by then (no file is open, and
// nothing the user has not accepted waits to be written), so the process ends at once: with the
// status of an ended session from the message loop, with a failure from the start-up failure's
// box. -1 outside a loop, where an exit is the program's own.
int lostSessionStatus = -1;

void EndWithLostSession()
{
    if (lostSessionStatus >= 0) std::_Exit(lostSessionStatus);
}

// Runs a loop, with the status the process ends with if the session ends under it. The handler
// is registered at the first loop, as late as can be, so that it runs before every exit handler
// that Qt had set up by then.
void RunLoopEndingWith(int status, const std::function<void()>& loop)
{
    static const bool guarded = std::atexit(EndWithLostSession) == 0;
    if (guarded) lostSessionStatus = status;
    loop();
    lostSessionStatus = -1;
}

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
    std::fprintf(stderr, "%s: cannot open a display: %s\n", ExecutablePath().c_str(), reason.toLocal8Bit().constData());
    std::_Exit(1);
}

QIcon ApplicationIcon()
{
    const IconImage image = DecodeIcon(ResourceData("MAINICON"), "MAINICON");
    const QImage pixels(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height,
                        QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(pixels.copy()));
}

// A form that cannot be made leaves the program with nothing to show: the error is reported
// in a box of its own, and the program ends with a failure.
void ReportStartupFailure()
{
    const std::string text = UncaughtErrorText();
    if (qApp) {
        QMessageBox box(QMessageBox::Critical, "Application Error", ToQtText(text), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        RunLoopEndingWith(1, [&box] { box.exec(); });
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::_Exit(1);
}

}  // namespace

QWidget* ActiveFormWindow()
{
    if (QWidget* active = QApplication::activeWindow(); TFormWindow::Of(active)) return active;
    TForm* main = Application->MainForm();
    return main ? &main->Window().widget : nullptr;
}

void TApplication::Initialize()
{
    if (backend_->qt) return;
    // The program catches nothing, so an error that leaves main (a form that cannot be made)
    // comes here without unwinding: nothing frees the form or clears the program's reference to
    // it, and nothing needs to, as the process ends.
    std::set_terminate(ReportStartupFailure);

    PrepareToolkitEnvironment();
    backend_->argv0 = ExecutablePath();
    backend_->argv[0] = backend_->argv0.data();
    DisplayConnection::Choose();
    StartupPrefetch::Start();
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    backend_->qt = std::make_unique<QApplication>(backend_->argc, backend_->argv);
    StartupPrefetch::ApplicationMade();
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
    InstallFormAccessibility();
    QApplication::setStyle(new StandardIconStyle(QApplication::style()));

    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sessionEndPipe) == 0) {
        backend_->sessionEnd = std::make_unique<QSocketNotifier>(sessionEndPipe[0], QSocketNotifier::Read);
        QObject::connect(backend_->sessionEnd.get(), &QSocketNotifier::activated, [this] {
            char byte;
            while (read(sessionEndPipe[0], &byte, 1) > 0) {
            }
            Terminate();
        });
        struct sigaction action {};
        action.sa_handler = OnSessionEndSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
}

void TApplication::Run()
{
    Initialize();
    if (mainForm_) mainForm_->Show();
    // While the main form is mapped and first drawn, the save dialog's icons are made on a
    // helper. Started any sooner, it slows the making of the form more than it saves.
    if (StandardIconStyle* style = ApplicationIconStyle()) style->MakeAhead(SaveDialogIcons());
    // The loop also ends when the session manager says the session is over.
    if (!terminated_) RunLoopEndingWith(0, [] { QApplication::exec(); });
    terminated_ = true;

    // Shut down while Qt is whole: by the time static objects are destroyed at exit, parts of
    // Qt already are. The forms' widgets go before the QApplication they belong to.
    FreeOwned();
    mainForm_ = nullptr;
    backend_->sessionEnd.reset();
    backend_->qt.reset();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Every loop ends, a modal dialog's or box's too, and none starts again.
    QCoreApplication::exit(0);
    DesktopSaveDialog::CancelShown();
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

    QMessageBox box(QMessageBox::Critical, ToQtText(title_), ToQtText(text), QMessageBox::Ok, ActiveFormWindow());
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
