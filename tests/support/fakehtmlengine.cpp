/*
 * Replaces the real web engine for tests, so nothing is ever loaded or rendered. The engine
 * installs itself as the factory and hands out one FakeHtmlPage per view; each page appends its
 * loads to the engine's shared list. Tests drive the pages through the engine's complete() and
 * navigate(), which find a view's page by its widget. Engine and pages point at each other, and
 * whichever is destroyed first cuts that link.
 */
#include "support/fakehtmlengine.h"

#include "platform/htmlengines.h"
#include "platform/htmlview.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class FakeHtmlPage : public HtmlEnginePage
{
public:
    FakeHtmlPage(FakeHtmlEngine *engine, QWidget *parent, HtmlEngineClient *client)
        : m_engine(engine)
        , m_client(client)
        , m_widget(new QWidget(parent))
    {
        m_widget->setObjectName(QStringLiteral("HtmlEngineWidget"));
        m_widget->setFocusPolicy(Qt::StrongFocus);
    }

    // Unregisters from the live engine; the widget is deleted only if its parent has not already
    // done so, which the QPointer shows.
    ~FakeHtmlPage() override
    {
        if (m_engine)
            m_engine->m_pages.removeOne(this);
        delete m_widget.data();
    }

    QWidget *widget() const override { return m_widget; }

    void load(const QUrl &url) override
    {
        m_url = url;
        if (m_engine)
            m_engine->m_loads.append({url, QString(), false});
    }

    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_url = baseUrl;
        if (m_engine)
            m_engine->m_loads.append({baseUrl, html, true});
    }

    QString title() const override { return m_title; }
    QUrl url() const override { return m_url; }

    // The script is ignored; the callback gets an empty QVariant on a later event-loop turn, and
    // it is dropped if the widget is gone by then.
    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        if (done)
            QTimer::singleShot(0, m_widget, [done] { done(QVariant()); });
    }

    // titleChanged fires only when the title really changes; loadFinished always reports the
    // address of the last load or setHtml.
    void complete(const QString &title, bool ok)
    {
        if (title != m_title) {
            m_title = title;
            m_client->titleChanged(title);
        }
        m_client->loadFinished(m_url, ok);
    }

    // Only an accepted navigation is recorded as a load, just as a real page would begin loading
    // it.
    bool navigate(const QUrl &url, HtmlEngineClient::Navigation kind)
    {
        const bool accepted = m_client->acceptNavigation(url, kind, true);
        if (accepted)
            load(url);
        return accepted;
    }

    // Public so the engine's destructor can null it; a null engine means loads are no longer
    // recorded.
    FakeHtmlEngine *m_engine;

private:
    HtmlEngineClient *m_client;
    QPointer<QWidget> m_widget;
    QUrl m_url;
    QString m_title;
};

// The factory that was installed before is kept and put back by the destructor.
FakeHtmlEngine::FakeHtmlEngine()
    : m_previous(HtmlEngines::setFactoryForTests(this))
{
}

FakeHtmlEngine::~FakeHtmlEngine()
{
    // Views that outlive the engine keep their pages, which no longer report.
    for (FakeHtmlPage *page : std::as_const(m_pages))
        page->m_engine = nullptr;
    HtmlEngines::setFactoryForTests(m_previous);
}

HtmlEnginePage *FakeHtmlEngine::createPage(QWidget *parent, HtmlEngineClient *client)
{
    auto *page = new FakeHtmlPage(this, parent, client);
    m_pages.append(page);
    // Counts every page ever made; m_pages shrinks as pages are destroyed.
    ++m_pagesMade;
    return page;
}

QList<QUrl> FakeHtmlEngine::loadedUrls() const
{
    QList<QUrl> urls;
    for (const Load &load : m_loads)
        urls.append(load.url);
    return urls;
}

// Matches by the view's engine widget; a null view or an unknown view gives nullptr.
FakeHtmlPage *FakeHtmlEngine::pageOf(HtmlView *view) const
{
    for (FakeHtmlPage *page : m_pages) {
        if (view && page->widget() == view->engineWidget())
            return page;
    }
    return nullptr;
}

void FakeHtmlEngine::complete(HtmlView *view, const QString &title, bool ok)
{
    if (FakeHtmlPage *page = pageOf(view))
        page->complete(title, ok);
}

bool FakeHtmlEngine::navigate(HtmlView *view, const QUrl &url, HtmlEngineClient::Navigation kind)
{
    FakeHtmlPage *page = pageOf(view);
    return page && page->navigate(url, kind);
}
