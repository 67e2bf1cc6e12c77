/*
 * Builds each view on the engine that HtmlEngines::factory() picks, and connects the engine's page
 * back to the view through a private client. The client decides every navigation with HtmlBrowsing
 * against the web service's host, hands links that leave it to the interaction seam, and turns
 * load results and title changes into the view's signals. The view owns both the client and the
 * page.
 */
#include "platform/htmlview.h"

#include "platform/exceptions.h"
#include "platform/htmlbrowsing.h"
#include "platform/htmlengine.h"
#include "platform/htmlengines.h"
#include "platform/interaction.h"
#include "platform/networkaccess.h"
#include "platform/webservice.h"

#include <QVBoxLayout>

class HtmlView::Client : public HtmlEngineClient
{
public:
    explicit Client(HtmlView *view)
        : m_view(view)
    {
    }

    bool acceptNavigation(const QUrl &url, Navigation kind, bool mainFrame) override
    {
        Q_UNUSED(mainFrame);
        bool accepted = false;
        // Only LoadHere sets accepted, so OpenInBrowser, Refuse, or a decision that never
        // completes inside guardEntry all refuse the navigation in the engine.
        guardEntry([&] {
            switch (HtmlBrowsing::decide(url, kind, WebService::host())) {
            case HtmlBrowsing::Decision::LoadHere:
                accepted = true;
                break;
            case HtmlBrowsing::Decision::OpenInBrowser:
                interaction().openUrl(url);
                break;
            case HtmlBrowsing::Decision::Refuse:
                break;
            }
        });
        return accepted;
    }

    void loadFinished(const QUrl &url, bool ok) override
    {
        if (ok)
            emit m_view->documentComplete(url);
        else
            emit m_view->loadFailed(url);
    }

    void titleChanged(const QString &title) override { emit m_view->titleChanged(title); }

    bool acceptCertificate(const QUrl &url, const QList<QSslCertificate> &chain) override
    {
        bool vouched = false;
        // vouched starts false, so the chain is refused unless vouchedFor, checked against the
        // program's own CA certificates, answers true.
        guardEntry([&] {
            vouched = HtmlBrowsing::vouchedFor(url, chain, NetworkAccess::sslConfiguration().caCertificates(),
                                               WebService::host());
        });
        return vouched;
    }

private:
    HtmlView *m_view;
};

HtmlView::HtmlView(QWidget *parent)
    : QWidget(parent)
    , m_client(std::make_unique<Client>(this))
{
    setObjectName(QStringLiteral("HtmlView"));
    HtmlEngineFactory &engine = HtmlEngines::factory();
    // The name is kept once here, so engineName() never goes back to the factory.
    m_engineName = engine.engineName();
    // m_client was made in the initializer list, so the page gets a live client pointer from the
    // start.
    m_page.reset(engine.createPage(this, m_client.get()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_page->widget());
    // Tab reaches the page itself.
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_page->widget());
}

HtmlView::~HtmlView()
{
    // The page's widget goes before the view's other children, and the
    // client it reports to goes after it.
    m_page.reset();
}

bool HtmlView::loadUrl(const QUrl &url)
{
    // The check runs before the engine sees the address; loadHtml has none, and its links are
    // judged by acceptNavigation instead.
    if (!HtmlBrowsing::isServiceAddress(url, WebService::host()))
        return false;
    m_page->load(url);
    return true;
}

void HtmlView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

QString HtmlView::title() const
{
    return m_page->title();
}

QUrl HtmlView::url() const
{
    return m_page->url();
}

QString HtmlView::engineName() const
{
    return m_engineName;
}

QWidget *HtmlView::engineWidget() const
{
    return m_page->widget();
}

void HtmlView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    m_page->runJavaScript(script, std::move(done));
}
