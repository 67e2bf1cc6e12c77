#pragma once

#include "platform/htmlengine.h"

#include <QList>
#include <QString>
#include <QUrl>

class HtmlView;
class FakeHtmlPage;

// A web engine for tests that loads nothing: every HTML view made while it
// lives gets a page that records what it is asked to load, and the test
// says when a load completes or where the page wants to go. It installs
// itself on construction and puts the normal engine back when destroyed.
//
//   FakeHtmlEngine engine;
//   auto *window = new Dlg_VersionHistory(...);   // its view records loads
//   QCOMPARE(engine.loadedUrls(), {expected});
//   engine.complete(window->HTML_Viewer());          // documentComplete
class FakeHtmlEngine : public HtmlEngineFactory
{
public:
    struct Load
    {
        QUrl url;      // load(): the address; setHtml(): the base address
        QString html;  // setHtml(): the HTML
        bool isHtml = false;
    };

    FakeHtmlEngine();
    ~FakeHtmlEngine() override;
    FakeHtmlEngine(const FakeHtmlEngine &) = delete;
    FakeHtmlEngine &operator=(const FakeHtmlEngine &) = delete;

    QString engineName() const override { return QStringLiteral("Fake"); }
    QString unavailableReason() const override { return {}; }
    HtmlEnginePage *createPage(QWidget *parent, HtmlEngineClient *client) override;

    // Every load of every page, oldest first, and the addresses loaded.
    QList<Load> loads() const { return m_loads; }
    QList<QUrl> loadedUrls() const;
    void clearLoads() { m_loads.clear(); }
    int pagesMade() const { return m_pagesMade; }

    // The view's page reports its last load complete (or failed), with
    // that page title.
    void complete(HtmlView *view, const QString &title = QString(), bool ok = true);
    // The view's page wants to go to `url`: answers whether the view let
    // it load.
    bool navigate(HtmlView *view, const QUrl &url, HtmlEngineClient::Navigation kind);

private:
    friend class FakeHtmlPage;
    FakeHtmlPage *pageOf(HtmlView *view) const;

    HtmlEngineFactory *m_previous = nullptr;
    QList<FakeHtmlPage *> m_pages;
    QList<Load> m_loads;
    int m_pagesMade = 0;
};
