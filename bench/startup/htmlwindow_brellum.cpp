// Brellum's start-up up to its first window, then its first HTML window:
// a window of the version history window's size whose HTML view (loading
// the web engine plug-in) shows the same local page as the reference;
// ends once the page is complete.
#include "app/startup.h"
#include "platform/htmlengines.h"
#include "platform/htmlview.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    // The plug-in stands beside the program in the build tree, not here.
    HtmlEngines::setPluginFolderForTests(QStringLiteral(PLUGIN_FOLDER));
    QFile file(QStringLiteral(PAGE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString page = QString::fromUtf8(file.readAll());
    QWidget *window = nullptr;
    const int code = runApplication(argc, argv, [&] {
        // Widgets go before the application object does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
            delete window;
            window = nullptr;
        });
        window = new QWidget();
        window->resize(900, 500);
        auto *view = new HtmlView(window);
        view->setGeometry(0, 0, 900, 443);
        QObject::connect(view, &HtmlView::documentComplete, view, [] { QApplication::quit(); });
        QObject::connect(view, &HtmlView::loadFailed, view, [] { QApplication::exit(3); });
        window->show();
        view->loadHtml(page, QUrl(QStringLiteral("https://www.orvanto.com/")));
    });
    return code;
}
