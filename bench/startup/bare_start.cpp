// The reference: a Qt program that shows one empty main window and ends
// once it has been painted.
#include "firstframe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(700, 600);
    window.show();
    return app.exec();
}
