#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brellum"));
    QApplication::setOrganizationName(QStringLiteral("Orvanto"));

    // Until the loan window arrives the program shows a plain window.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brellum"));
    window.resize(540, 529);
    window.show();
    return app.exec();
}
