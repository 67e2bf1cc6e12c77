// Brellum's own start-up, ended as soon as its first window is shown.
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    return runApplication(argc, argv, [] { QApplication::quit(); });
}
