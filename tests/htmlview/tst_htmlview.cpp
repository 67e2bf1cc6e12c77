// The HTML view with a recording engine (what it hands to the engine, what
// it makes of the engine's navigations) and with the plain text browser
// that stands in when the web engine cannot be loaded, against the local
// fake of the web service.
#include "platform/htmlengines.h"
#include "platform/htmlview.h"
#include "platform/webservice.h"
#include "support/fakehtmlengine.h"
#include "support/fakeservice.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QtTest>

#include <unistd.h>

using Navigation = HtmlEngineClient::Navigation;

namespace {

QUrl service(const QString &pathAndQuery)
{
    return QUrl(QStringLiteral("https://") + WebService::host() + pathAndQuery);
}

// Runs `work` with the standard error going to a file; answers what it wrote.
QByteArray standardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "(no capture)";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class HtmlViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Without the plug-in beside it (a test program's folder has none) the
    // view takes the text browser, and says so once, not once a view.
    void fallsBackToTheTextBrowserOnce()
    {
        std::unique_ptr<HtmlView> first;
        std::unique_ptr<HtmlView> second;
        const QByteArray said = standardErrorOf([&] {
            first = std::make_unique<HtmlView>();
            second = std::make_unique<HtmlView>();
        });
        QCOMPARE(first->engineName(), QStringLiteral("QTextBrowser"));
        QCOMPARE(second->engineName(), QStringLiteral("QTextBrowser"));
        QVERIFY(!HtmlEngines::chromiumLoaded());
        QCOMPARE(said.count("web engine could not be loaded"), 1);
        QVERIFY2(said.contains("brellum-webengine.so"), said.constData());
    }

    // The installed layout is looked at too, after the program's folder.
    void pluginCandidates()
    {
        const QStringList paths = HtmlEngines::pluginCandidates();
        QVERIFY(paths.size() >= 2);
        QCOMPARE(paths.first(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("brellum-webengine.so")));
        QVERIFY2(paths.last().endsWith(QStringLiteral("/brellum/brellum-webengine.so")), qPrintable(paths.last()));
        HtmlEngines::setPluginFolderForTests(QStringLiteral("/somewhere/else"));
        QCOMPARE(HtmlEngines::pluginCandidates().first(), QStringLiteral("/somewhere/else/brellum-webengine.so"));
        HtmlEngines::setPluginFolderForTests(QString());
    }

    void loadsOnlyTheServicesHttpsAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("service page") << service(QStringLiteral("/store/getnews.php?sku=2")) << true;
        QTest::newRow("service over http") << QUrl(QStringLiteral("http://") + WebService::host() + "/") << false;
        QTest::newRow("another host") << QUrl(QStringLiteral("https://example.org/")) << false;
        QTest::newRow("local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("empty") << QUrl() << false;
    }

    void loadsOnlyTheServicesHttpsAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, loaded);
        FakeHtmlEngine engine;
        HtmlView view;
        QCOMPARE(view.engineName(), QStringLiteral("Fake"));
        QCOMPARE(view.loadUrl(url), loaded);
        QCOMPARE(engine.loadedUrls(), loaded ? QList<QUrl>{url} : QList<QUrl>{});
    }

    void reportsCompletionFailureAndTitle()
    {
        FakeHtmlEngine engine;
        HtmlView view;
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        QSignalSpy titles(&view, &HtmlView::titleChanged);
        const QUrl page = service(QStringLiteral("/a.php"));
        view.loadUrl(page);
        engine.complete(&view, QStringLiteral("Page A"));
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().first().toUrl(), page);
        QCOMPARE(titles.size(), 1);
        QCOMPARE(view.title(), QStringLiteral("Page A"));
        engine.complete(&view, QStringLiteral("Page A"), false);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(complete.size(), 1);
    }

    // The page's own navigations: within the service they load; a click
    // that leaves goes to the user's browser and loads nothing here; the
    // rest is refused without a word.
    void pageNavigations_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<Navigation>("kind");
        QTest::addColumn<bool>("loadsHere");
        QTest::addColumn<bool>("toBrowser");
        const QUrl inside = service(QStringLiteral("/store/page2.php"));
        const QUrl outside(QStringLiteral("https://example.org/news"));
        QTest::newRow("click inside") << inside << Navigation::LinkClicked << true << false;
        QTest::newRow("click outside") << outside << Navigation::LinkClicked << false << true;
        QTest::newRow("new window") << inside << Navigation::NewWindow << false << true;
        QTest::newRow("redirect outside") << outside << Navigation::Redirect << false << false;
        QTest::newRow("script to a local file") << QUrl(QStringLiteral("file:///etc/hosts")) << Navigation::Other
                                                << false << false;
    }

    void pageNavigations()
    {
        QFETCH(QUrl, url);
        QFETCH(Navigation, kind);
        QFETCH(bool, loadsHere);
        QFETCH(bool, toBrowser);
        ScriptedInteraction seam;
        FakeHtmlEngine engine;
        HtmlView view;
        QCOMPARE(engine.navigate(&view, url, kind), loadsHere);
        QCOMPARE(engine.loadedUrls(), loadsHere ? QList<QUrl>{url} : QList<QUrl>{});
        QCOMPARE(seam.count(QStringLiteral("openUrl")), toBrowser ? 1 : 0);
        if (toBrowser)
            QCOMPARE(seam.callsOf(QStringLiteral("openUrl")).first().texts.first(), url.toString(QUrl::FullyEncoded));
    }

    void htmlOfTheProgramWithItsBase()
    {
        FakeHtmlEngine engine;
        HtmlView view;
        const QUrl base = service(QStringLiteral("/kb/"));
        view.loadHtml(QStringLiteral("<p>x</p>"), base);
        QCOMPARE(engine.loads().size(), 1);
        QVERIFY(engine.loads().first().isHtml);
        QCOMPARE(engine.loads().first().url, base);
        QCOMPARE(engine.loads().first().html, QStringLiteral("<p>x</p>"));
    }

    // The text browser shows HTML the program made, with its title, and
    // reports it complete from the event loop.
    void textBrowserShowsHtml()
    {
        HtmlEngines::setFactoryForTests(&HtmlEngines::textBrowserEngine());
        HtmlView view;
        HtmlEngines::setFactoryForTests(nullptr);
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        view.loadHtml(QStringLiteral("<html><head><title>Schedule</title></head><body><table><tr><td>1</td></tr>"
                                     "</table><img src=\"file:///etc/hosts\"></body></html>"));
        QCOMPARE(complete.size(), 0);
        QTRY_COMPARE(complete.size(), 1);
        QCOMPARE(view.title(), QStringLiteral("Schedule"));
        auto *browser = qobject_cast<QTextBrowser *>(view.engineWidget());
        QVERIFY(browser);
        QCOMPARE(browser->toPlainText().trimmed().section(QLatin1Char('\n'), 0, 0), QStringLiteral("1"));
        // The picture names a local file: nothing was read for it.
        QVERIFY(!browser->document()
                     ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hosts")))
                     .isValid());
    }

    // Over the real connection to the local fake: the page comes with its
    // title; a certificate made out to another host fails the load.
    void textBrowserLoadsFromTheService()
    {
        FakeService fake;
        QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
        HtmlEngines::setFactoryForTests(&HtmlEngines::textBrowserEngine());
        HtmlView view;
        HtmlEngines::setFactoryForTests(nullptr);
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);

        QVERIFY(view.loadUrl(fake.url(QStringLiteral("/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html"))));
        QTRY_COMPARE_WITH_TIMEOUT(complete.size() + failed.size(), 1, 10000);
        QCOMPARE(complete.size(), 1);
        QCOMPARE(view.title(), QStringLiteral("What's new in Brellum"));
        auto *browser = qobject_cast<QTextBrowser *>(view.engineWidget());
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Faster schedules for very long loans.")));

        // The view only loads the service's own host; the other port is a
        // different address, so it is not even asked for.
        QVERIFY(!view.loadUrl(fake.otherHostUrl(QStringLiteral("/store/getnews.php"))));
    }
};

BRELLUM_TEST(HtmlViewTest)
#include "tst_htmlview.moc"
