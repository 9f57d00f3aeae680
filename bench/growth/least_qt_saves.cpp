// least_qt_saves: the least Qt program that makes the same Saves as save_growth: a main window
// whose one menu command asks Qt's save dialog, opened on the last choice, and empties the chosen
// file with a bare open and close. What it grows by over a series of Saves is Qt's own share.
//
//   least_qt_saves [--saves N] [--dir DIR]
#include "SaveSeries.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    SaveSeries series(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvel IDE v1.0"));
    window.setGeometry(416, 232, 555, 477);
    QAction* save = window.menuBar()->addAction(QStringLiteral("&Save"));
    QString last;
    QObject::connect(save, &QAction::triggered, &window, [&window, &last] {
        const QString chosen = QFileDialog::getSaveFileName(&window, QString(), last, QString(), nullptr,
                                                            QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty()) return;
        last = chosen;
        const int fd = ::open(QFile::encodeName(chosen).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd >= 0) ::close(fd);
    });
    window.show();
    series.Start([save] { save->trigger(); }, [] { QApplication::quit(); });
    QApplication::exec();
    return series.Failed() ? 1 : 0;
}
