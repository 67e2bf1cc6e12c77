// The reference: a bare Qt WebEngine program that shows a local page in a
// view of the version history window's size and ends once it is loaded.
#include <QApplication>
#include <QFile>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFile file(QStringLiteral(PAGE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString page = QString::fromUtf8(file.readAll());
    QWebEngineView view;
    view.resize(900, 443);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool ok) { QApplication::exit(ok ? 0 : 3); });
    view.show();
    view.setHtml(page, QUrl(QStringLiteral("https://www.orvanto.com/")));
    return app.exec();
}
