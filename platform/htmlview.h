#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class HtmlEnginePage;

// A view of one HTML page: what windows use to show pages of the maker's
// web service (the version history, the licence agreement, the support
// centre's articles). The engine behind it is Chromium (Qt WebEngine,
// loaded from its plug-in the first time a view is made) or, where that
// cannot load, a plain text browser (platform/htmlengines.h).
//
// Every page browses safely: it cannot read local files, runs no plug-ins
// and opens no windows; only https addresses of the web service's host
// load in the view; a link the user clicks that leaves the service opens
// in the user's browser, through the interaction seam
// (platform/htmlbrowsing.h has the rules).
//
//   auto *view = new HtmlView(window);
//   connect(view, &HtmlView::documentComplete, window, [..](const QUrl &) { ... });
//   view->loadUrl(WebService::url("/store/getnews.php", query));
class HtmlView : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // Starts loading `url` and returns at once. Only an https address of
    // the web service's host is loaded; any other loads nothing and
    // answers false.
    bool loadUrl(const QUrl &url);
    // Shows HTML the program made itself (an export, an article it
    // received); relative addresses in it resolve against `baseUrl`, and
    // its links follow the same rules as a loaded page's.
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl());

    // The current page's title (its <title>), and its address.
    QString title() const;
    QUrl url() const;

    // "Chromium" or "QTextBrowser" (or a test's engine).
    QString engineName() const;
    // The engine's own widget inside the view.
    QWidget *engineWidget() const;

    // Runs `script` in the page; `done` gets its result later (an invalid
    // QVariant from an engine that runs no script).
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done);

signals:
    // A page has been loaded completely (for loadHtml too).
    void documentComplete(const QUrl &url);
    // A page could not be loaded; the engine shows what it shows for that.
    void loadFailed(const QUrl &url);
    void titleChanged(const QString &title);

private:
    class Client;

    std::unique_ptr<Client> m_client;
    std::unique_ptr<HtmlEnginePage> m_page;
    QString m_engineName;
};
