// A second reference: a Qt window with a menu bar and one line of text, so
// that fonts are loaded and text is drawn, as in any window that shows
// words. It ends once it has been painted.
#include "firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Amount:")));
    window.resize(700, 600);
    window.show();
    return app.exec();
}
