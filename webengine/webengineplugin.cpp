// The Chromium engine of Brellum's HTML views (Qt WebEngine), loaded by the
// program on demand. Every page is made safe here, whatever it contains:
// a private profile that keeps nothing on disk, no plug-ins, no windows or
// pop-ups, no access to local files, no file choosers, downloads, dialogs,
// permissions or dropped files; every navigation is put to the program,
// which decides by its own rules (platform/htmlbrowsing.h).
#include "platform/htmlengine.h"

#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QObject>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

// Qt's own setter of the program-wide shared OpenGL context (exported by
// Qt Gui for its modules, such as Qt WebEngine's own start-up code).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// Resources a page may fetch: its own web addresses and in-page data.
// Chromium keeps remote pages away from local files already; this also
// holds for pages the program hands over as HTML.
class ResourceGate : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        const bool allowed = scheme == QLatin1String("https") || scheme == QLatin1String("data")
                             || scheme == QLatin1String("blob") || scheme == QLatin1String("about");
        if (!allowed)
            info.block(true);
    }
};

void makeSafe(QWebEngineSettings *settings)
{
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    // A file dropped on the view would otherwise be opened in it.
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
}

// The one profile of the program's pages: off the record (no name), so
// nothing of a page (cookies, cache, storage) is written to disk.
QWebEngineProfile *sharedProfile(QObject *owner)
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(owner);
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setSpellCheckEnabled(false);
        profile->setUrlRequestInterceptor(new ResourceGate(profile));
        makeSafe(profile->settings());
    }
    return profile;
}

// A page the engine made for a "new window": it never shows. Its first
// real address goes to the program (which sends a link the user clicked
// to the user's browser) and then the page goes.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, HtmlEngineClient *client, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_client(client)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (url.isEmpty() || url.scheme() == QLatin1String("about"))
            return false;
        m_client->acceptNavigation(url, HtmlEngineClient::Navigation::NewWindow, true);
        deleteLater();
        return false;
    }

private:
    HtmlEngineClient *m_client;
};

class Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, HtmlEngineClient *client, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_client(client)
    {
        makeSafe(settings());
        connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_client->loadFinished(url(), ok); });
        connect(this, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
            m_client->titleChanged(title);
        });
        connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
            QWebEngineCertificateError answer = error;
            if (answer.isOverridable() && m_client->acceptCertificate(answer.url(), answer.certificateChain()))
                answer.acceptCertificate();
            else
                answer.rejectCertificate();
        });
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                    setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                });
    }

    // The program's own requests: the next typed navigation to this
    // address, or for HTML the program hands over, the next typed one.
    void expect(const QUrl &url)
    {
        m_expected = url;
        m_expectHtml = false;
    }
    void expectHtml()
    {
        m_expected = QUrl();
        m_expectHtml = true;
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        using Navigation = HtmlEngineClient::Navigation;
        Navigation kind = Navigation::Other;
        switch (type) {
        case NavigationTypeTyped:
            // No address bar: only the program types addresses, and only
            // the one it asked for counts as its own.
            if (isMainFrame && (m_expectHtml || (m_expected.isValid() && url == m_expected))) {
                kind = Navigation::Program;
                m_expected = QUrl();
                m_expectHtml = false;
            }
            break;
        case NavigationTypeLinkClicked:
            kind = Navigation::LinkClicked;
            break;
        case NavigationTypeRedirect:
            kind = Navigation::Redirect;
            break;
        default:
            break;
        }
        return m_client->acceptNavigation(url, kind, isMainFrame);
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return new NewWindowCatcher(profile(), m_client, this);
    }

    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    HtmlEngineClient *m_client;
    QUrl m_expected;
    bool m_expectHtml = false;
};

class WebEnginePage : public HtmlEnginePage
{
public:
    WebEnginePage(QWidget *parent, HtmlEngineClient *client, QObject *profileOwner)
        : m_view(new QWebEngineView(parent))
    {
        m_view->setObjectName(QStringLiteral("HtmlEngineWidget"));
        m_page = new Page(sharedProfile(profileOwner), client, m_view);
        m_view->setPage(m_page);
        // The page's own menu offers saving, viewing the source and new
        // windows; copying is all a reader needs.
        m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_view->addAction(m_page->action(QWebEnginePage::Copy));
        m_view->addAction(m_page->action(QWebEnginePage::SelectAll));
    }

    ~WebEnginePage() override { delete m_view.data(); }

    QWidget *widget() const override { return m_view; }

    void load(const QUrl &url) override
    {
        m_page->expect(url);
        m_page->load(url);
    }

    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        // The engine navigates to a data address standing for the HTML:
        // the program's own.
        m_page->expectHtml();
        m_page->setHtml(html, baseUrl);
    }

    QString title() const override { return m_page->title(); }
    QUrl url() const override { return m_page->url(); }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                              [done](const QVariant &result) {
                                  if (done)
                                      done(result);
                              });
    }

private:
    QPointer<QWebEngineView> m_view;
    Page *m_page = nullptr;
};

} // namespace

// Whoever runs the program may turn Chromium's sandbox off in Chromium's
// own ways (the program never does).
static bool sandboxTurnedOff()
{
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!disabled.isEmpty() && disabled != "0")
        return true;
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    return flags.contains(QLatin1String("--no-sandbox"))
           || QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

class WebEngineFactory : public QObject, public HtmlEngineFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrellumHtmlEngineFactory_iid)
    Q_INTERFACES(HtmlEngineFactory)

public:
    WebEngineFactory()
    {
        // Chromium shares its OpenGL surfaces with Qt Quick through one
        // context of the whole program, which Qt WebEngine makes itself when
        // it is linked in from the start. The program does not link it, so
        // that start-up never loads it (nor the OpenGL drivers): the context
        // is made here, when the first HTML view is. Where no OpenGL context
        // can be had (offscreen, no drivers), Chromium draws in software,
        // which suits text pages.
        if (!QOpenGLContext::globalShareContext()) {
            auto *context = new QOpenGLContext(QCoreApplication::instance());
            context->create();
            qt_gl_set_global_share_context(context);
            if (!context->isValid())
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        }
    }

    QString engineName() const override { return QStringLiteral("Chromium"); }

    QString unavailableReason() const override
    {
        // Chromium ends the whole program, unsaved documents and all, when
        // it finds it cannot start: ask first.
        if (geteuid() == 0 && !sandboxTurnedOff())
            return QStringLiteral("Chromium does not run as root with its sandbox");
        const QString helper = qEnvironmentVariableIsSet("QTWEBENGINE_PROCESS_PATH")
                                   ? qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH")
                                   : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)
                                         + QStringLiteral("/QtWebEngineProcess");
        if (!QFileInfo(helper).isExecutable())
            return QStringLiteral("%1 is missing").arg(helper);
        return {};
    }

    HtmlEnginePage *createPage(QWidget *parent, HtmlEngineClient *client) override
    {
        return new WebEnginePage(parent, client, this);
    }
};

#include "webengineplugin.moc"
