#pragma once

// The boundary between the program's HTML view (platform/htmlview.h) and a
// web engine. The Chromium engine lives in a plug-in library of its own
// (webengine/), loaded only when the first HTML view is made, so that
// start-up never maps Qt WebEngine. This header is all the plug-in sees of
// the program: plain interfaces, no moc, no code of brellum_core, so one
// copy of every class lives on each side of the boundary.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

// What a page asks and tells the view that holds it. Every call arrives on
// the event loop's thread.
class HtmlEngineClient
{
public:
    // Why the engine wants to go to an address.
    enum class Navigation {
        Program,     // the program asked for it (load or setHtml)
        LinkClicked, // the user clicked a link
        NewWindow,   // the page wants a new window (target="_blank", window.open)
        Redirect,    // the server sent the page elsewhere
        Other,       // a form, reload, history or the page's script
    };

    // Answers whether the engine may load `url` in this page. A navigation
    // that is refused loads nothing.
    virtual bool acceptNavigation(const QUrl &url, Navigation kind, bool mainFrame) = 0;
    // A load of the main frame ended; `ok` is false for a page that could
    // not be loaded (the engine then shows its own error page, if any).
    virtual void loadFinished(const QUrl &url, bool ok) = 0;
    virtual void titleChanged(const QString &title) = 0;
    // The engine could not verify the server's certificate against its own
    // authorities. Answers whether the program's own trusted authorities
    // (which a development build or a test may extend) vouch for `chain`
    // on the host of `url`.
    virtual bool acceptCertificate(const QUrl &url, const QList<QSslCertificate> &chain) = 0;

protected:
    ~HtmlEngineClient() = default;
};

// One page of an engine: a widget showing it, and its operations.
class HtmlEnginePage
{
public:
    virtual ~HtmlEnginePage() = default;

    // The widget that shows the page; a child of the parent the page was
    // made for. The page deletes it when it goes.
    virtual QWidget *widget() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual QString title() const = 0;
    virtual QUrl url() const = 0;
    // Runs `script` in the page and hands its result to `done` later, on
    // the event loop (an invalid QVariant where the engine runs no script).
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};

// An engine: makes pages.
class HtmlEngineFactory
{
public:
    virtual ~HtmlEngineFactory() = default;

    // "Chromium", "QTextBrowser", ...
    virtual QString engineName() const = 0;
    // Why the engine cannot show pages on this machine, or nothing when it
    // can. Asked before the first page is made: an engine that cannot
    // start may end the whole program instead of failing.
    virtual QString unavailableReason() const = 0;
    // A new page whose widget is a child of `parent`; `client` (not owned)
    // outlives the page.
    virtual HtmlEnginePage *createPage(QWidget *parent, HtmlEngineClient *client) = 0;
};

#define BrellumHtmlEngineFactory_iid "com.orvanto.Brellum.HtmlEngineFactory/1.0"
Q_DECLARE_INTERFACE(HtmlEngineFactory, BrellumHtmlEngineFactory_iid)
