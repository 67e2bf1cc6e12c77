// The HTML view on the real Chromium engine (Qt WebEngine, loaded from its
// plug-in) on the offscreen platform: loaded only when the first view is
// made; a schedule page made by the program renders with its title and
// every table row; the page can read no local file and open no window; a
// link that leaves the service goes to the user's browser; and pages of
// the local fake web service load over HTTPS with its certificate checked,
// in the view and in the version history window.
#include "loadedlibraries.h"

#include "app/mainapp.h"
#include "loan/loanschedule.h"
#include "platform/busywheel.h"
#include "platform/htmlengines.h"
#include "platform/htmlview.h"
#include "platform/webservice.h"
#include "support/appfixture.h"
#include "support/fakeservice.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "updates/dlg_versionhistory.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kLoadTimeoutMs = 60000;

// A loan's schedule as an HTML table: 100,000 over 30 years of monthly
// payments at 6 %, one row a payment.
QString schedulePage(qsizetype *rows)
{
    const LoanSchedule schedule = LoanSchedule::generate(599.55, 360, CarryDate(2024, 1, 1), 100000.0, 0.005, 12);
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Loan schedule</title>"
                                  "</head><body><table id=\"schedule\"><thead><tr><th>N#</th><th>Date</th>"
                                  "<th>Principal</th><th>Interest</th><th>Balance</th></tr></thead><tbody>");
    for (qsizetype row = 0; row < schedule.size(); ++row) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(row + 1)
                    .arg(schedule.date(row).toString(Qt::ISODate))
                    .arg(schedule.principal(row), 0, 'f', 2)
                    .arg(schedule.interest(row), 0, 'f', 2)
                    .arg(schedule.balance(row), 0, 'f', 2);
    }
    html += QStringLiteral("</tbody></table></body></html>");
    *rows = schedule.size();
    return html;
}

// Runs `script` in the view's page and waits for its result.
QVariant evaluate(HtmlView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    view.runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(kLoadTimeoutMs);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

bool waitForLoad(QSignalSpy &complete, QSignalSpy &failed)
{
    QDeadlineTimer deadline(kLoadTimeoutMs);
    while (complete.isEmpty() && failed.isEmpty() && !deadline.hasExpired())
        QTest::qWait(20);
    return !complete.isEmpty();
}

} // namespace

class WebEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The plug-in stands beside the program, not beside the tests.
        HtmlEngines::setPluginFolderForTests(QStringLiteral(BRELLUM_BINARY_DIR));
    }

    void loadedWithTheFirstView()
    {
        QVERIFY2(!mapsWebEngine(mapsOf(0)), "the test program mapped Qt WebEngine before any view");
        HtmlView view;
        QCOMPARE(view.engineName(), QStringLiteral("Chromium"));
        QVERIFY(HtmlEngines::chromiumLoaded());
        QVERIFY(mapsWebEngine(mapsOf(0)));
    }

    void scheduleRendersEveryRow()
    {
        ScriptedInteraction seam;
        HtmlView view;
        view.resize(800, 600);
        view.show();
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        qsizetype rows = 0;
        view.loadHtml(schedulePage(&rows), WebService::url(QStringLiteral("/")));
        QVERIFY(waitForLoad(complete, failed));
        QCOMPARE(view.title(), QStringLiteral("Loan schedule"));
        QCOMPARE(rows, 360);
        QCOMPARE(evaluate(view, QStringLiteral("document.querySelectorAll('#schedule tbody tr').length")).toInt(),
                 int(rows));
        QCOMPARE(evaluate(view, QStringLiteral("document.querySelector('#schedule tbody tr:last-child td:last-child')"
                                               ".textContent"))
                     .toString(),
                 QStringLiteral("0.00"));
        // The rows are laid out, not just parsed: the table is 361 rows tall.
        QVERIFY(evaluate(view, QStringLiteral("document.getElementById('schedule').offsetHeight")).toInt() > 361 * 10);
    }

    // What a page may not do: read a local file, open a window of its own.
    void pageStaysInItsBox()
    {
        ScriptedInteraction seam;
        HtmlView view;
        view.show();
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        view.loadHtml(QStringLiteral("<html><head><title>Box</title></head><body>x</body></html>"),
                      WebService::url(QStringLiteral("/")));
        QVERIFY(waitForLoad(complete, failed));
        const QString readFile = QStringLiteral(
            "(function() { try { var r = new XMLHttpRequest(); r.open('GET', 'file:///etc/hostname', false);"
            " r.send(); return 'read: ' + r.responseText; } catch (e) { return 'blocked'; } })()");
        QCOMPARE(evaluate(view, readFile).toString(), QStringLiteral("blocked"));
        QCOMPARE(evaluate(view, QStringLiteral("window.open('https://example.org/') === null")).toBool(), true);
        QTest::qWait(200);
        QCOMPARE(seam.count(QStringLiteral("openUrl")), 0);
        QCOMPARE(view.title(), QStringLiteral("Box"));
    }

    // A link that leaves the service opens in the user's browser; the page
    // stays where it was.
    void linkLeavingGoesToTheBrowser()
    {
        ScriptedInteraction seam;
        HtmlView view;
        view.show();
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        view.loadHtml(QStringLiteral("<html><head><title>Links</title></head><body>"
                                     "<a id=\"out\" href=\"https://example.org/elsewhere\">out</a></body></html>"),
                      WebService::url(QStringLiteral("/")));
        QVERIFY(waitForLoad(complete, failed));
        evaluate(view, QStringLiteral("document.getElementById('out').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(seam.count(QStringLiteral("openUrl")), 1, 10000);
        QCOMPARE(seam.callsOf(QStringLiteral("openUrl")).first().texts.first(),
                 QStringLiteral("https://example.org/elsewhere"));
        QTest::qWait(200);
        QCOMPARE(view.title(), QStringLiteral("Links"));
    }

    // A page of the local fake service, over HTTPS with its test authority.
    void pageFromTheService()
    {
        FakeService fake;
        QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
        HtmlView view;
        view.show();
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        QVERIFY(view.loadUrl(fake.url(QStringLiteral("/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html"))));
        QVERIFY(waitForLoad(complete, failed));
        QCOMPARE(view.title(), QStringLiteral("What's new in Brellum"));
        QCOMPARE(evaluate(view, QStringLiteral("document.querySelectorAll('h2').length")).toInt(), 3);
        QCOMPARE(fake.requests(QStringLiteral("/store/getnews.php")).size(), 1);
    }

    // The same service behind a certificate for another host: refused, so
    // the page never arrives.
    void certificateForAnotherHostRefused()
    {
        FakeService fake;
        QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
        // The view's host is the other port's, whose certificate names
        // other.invalid: no authority can vouch for it on localhost.
        const QUrl other = fake.otherHostUrl(QStringLiteral("/store/getnews.php"));
        WebService::setHost(other.authority());
        HtmlView view;
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        QSignalSpy failed(&view, &HtmlView::loadFailed);
        QVERIFY(view.loadUrl(other));
        QVERIFY(!waitForLoad(complete, failed));
        QCOMPARE(failed.size(), 1);
        QVERIFY(view.title() != QStringLiteral("What's new in Brellum"));
        WebService::setHost(fake.host());
    }

    // Help > What's New against the fake: the version history window loads
    // the page and stops its wheel.
    void whatsNewWindowAgainstTheService()
    {
        FakeService fake;
        QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
        ScriptedInteraction seam;
        AppFixture app;
        app.open();
        app.app().ShowWhatsNew();
        QPointer<Dlg_VersionHistory> window;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *history = qobject_cast<Dlg_VersionHistory *>(w))
                window = history;
        }
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->Progress_Wheel()->isHidden(), kLoadTimeoutMs);
        QCOMPARE(window->HTML_Viewer()->title(), QStringLiteral("What's new in Brellum"));
        const QList<RecordedRequest> requests = fake.requests(QStringLiteral("/store/getnews.php"));
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().query, QStringLiteral("sku=2&fromversion=&toversion=2.9.2&output=html"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

BRELLUM_TEST(WebEngineTest)
#include "tst_webengine.moc"
