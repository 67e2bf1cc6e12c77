#include "platform/textbrowserengine.h"

#include "platform/exceptions.h"
#include "platform/httpconnection.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

namespace {

// Pictures, style sheets and frames of a page are not fetched, and no
// local file is ever read on a page's behalf. Both the browser and its
// document must say so: a document whose browser gives nothing goes on to
// read a local file itself.
class SealedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

class Browser : public QTextBrowser
{
public:
    explicit Browser(QWidget *parent)
        : QTextBrowser(parent)
    {
        setDocument(new SealedDocument(this));
    }

    QVariant loadResource(int, const QUrl &) override { return {}; }
};

class TextBrowserPage : public HtmlEnginePage
{
public:
    TextBrowserPage(QWidget *parent, HtmlEngineClient *client)
        : m_client(client)
        , m_browser(new Browser(parent))
        , m_connection(new HttpConnection(m_browser))
    {
        m_browser->setObjectName(QStringLiteral("HtmlEngineWidget"));
        m_browser->setOpenLinks(false);
        m_browser->setOpenExternalLinks(false);
        QObject::connect(m_browser, &QTextBrowser::anchorClicked, m_browser, [this](const QUrl &link) {
            guardEntry([&] { linkClicked(link); });
        });
        QObject::connect(m_connection, &HttpConnection::contentReceived, m_browser,
                         [this](const QUrl &url, int status, const QByteArray &body) {
                             guardEntry([&] { received(url, status, body); });
                         });
        QObject::connect(m_connection, &HttpConnection::failed, m_browser, [this](const HttpError &) {
            guardEntry([&] { m_client->loadFinished(m_url, false); });
        });
    }

    ~TextBrowserPage() override { delete m_browser.data(); }

    QWidget *widget() const override { return m_browser; }

    void load(const QUrl &url) override
    {
        m_url = url;
        m_connection->get(url);
    }

    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_connection->abort();
        show(html, baseUrl);
        // Complete at once, but reported from the event loop as an engine
        // that loads in the background would.
        QTimer::singleShot(0, m_browser, [this, baseUrl] { guardEntry([&] { m_client->loadFinished(baseUrl, true); }); });
    }

    QString title() const override { return m_title; }
    QUrl url() const override { return m_url; }

    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        if (done)
            QTimer::singleShot(0, m_browser, [done] { guardEntry([&] { done(QVariant()); }); });
    }

private:
    void linkClicked(const QUrl &link)
    {
        const QUrl target = m_url.resolved(link);
        if (m_client->acceptNavigation(target, HtmlEngineClient::Navigation::LinkClicked, true))
            load(target);
    }

    void received(const QUrl &url, int status, const QByteArray &body)
    {
        // The connection follows redirects over https; one that ended
        // elsewhere than the view accepts is not shown.
        if (url != m_url && !m_client->acceptNavigation(url, HtmlEngineClient::Navigation::Redirect, true)) {
            m_client->loadFinished(m_url, false);
            return;
        }
        show(QString::fromUtf8(body), url);
        m_client->loadFinished(url, status < 400);
    }

    void show(const QString &html, const QUrl &baseUrl)
    {
        m_url = baseUrl;
        m_browser->document()->setBaseUrl(baseUrl);
        m_browser->setHtml(html);
        const QString title = m_browser->documentTitle();
        if (title != m_title) {
            m_title = title;
            m_client->titleChanged(title);
        }
    }

    HtmlEngineClient *m_client;
    QPointer<Browser> m_browser;
    HttpConnection *m_connection;
    QUrl m_url;
    QString m_title;
};

} // namespace

HtmlEnginePage *TextBrowserEngine::createPage(QWidget *parent, HtmlEngineClient *client)
{
    return new TextBrowserPage(parent, client);
}
