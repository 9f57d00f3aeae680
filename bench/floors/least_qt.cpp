// The least Qt Widgets program that shows what the measured program shows: a main window with the
// same caption, place and size, and a menu bar with one item, Save, whose Alt+S opens Qt's save
// dialog. The program's start-up and memory are judged against this.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvel IDE v1.0"));
    window.setGeometry(416, 232, 555, 477);
    QAction* save = window.menuBar()->addAction(QStringLiteral("&Save"));
    QObject::connect(save, &QAction::triggered, &window, [&window] { QFileDialog::getSaveFileName(&window); });
    window.show();
    return application.exec();
}
