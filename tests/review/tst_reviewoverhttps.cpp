/*
 * Drives the review window end to end against the local fake service over HTTPS. It checks the
 * summary shown from the GET reply, the multipart POST that a submission sends, what the user is
 * told and what is stored for each outcome, and the prompt at the fifteenth launch. init builds a
 * fresh application fixture, a scripted interaction that records beeps and alerts, and a running
 * fake. cleanup closes review windows, restores the static submit limit and destroys them in
 * reverse order.
 */
#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "platform/httpconnection.h"
#include "platform/networkaccess.h"
#include "reviewtesthelpers.h"
#include "support/appfixture.h"
#include "support/dlg_review.h"
#include "support/fakeservice.h"
#include "support/formparts.h"
#include "support/moreview.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "support/webforms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>

// Lets FakeReply values travel through the data-driven test columns.
Q_DECLARE_METATYPE(FakeReply)

using ReviewTests::stars;
using ReviewTests::storedText;
using ReviewTests::storedValue;

namespace {

const QString kSummaryPath = QStringLiteral("/store/get_rating_and_review_data.php");
const QString kSubmitPath = QStringLiteral("/store/add_rating_and_review.php");

using FormParts::Fields;


// The fields a review of these texts sends, in order.
Fields reviewFields(const QByteArray &score, const QString &title, const QString &review, bool anonymous)
{
    // The field list is compared as a whole, so both order and bytes matter. An anonymous review
    // sends public as 0.
    return {{"sku", "2"},
            {"score", score},
            {"title", title.toUtf8()},
            {"review", review.toUtf8()},
            {"language", "US"},
            {"name", "Ann Lee"},
            {"email", "ann@example.org"},
            {"source", "Brellum"},
            {"public", anonymous ? "0" : "1"}};
}

bool requestUnderWay(const Dlg_Review *window)
{
    // A request is under way while a connection object hangs on the window's rating data object.
    return !window->GetRatingData()->findChildren<HttpConnection *>().isEmpty();
}

Dlg_Review *shownReviewWindow()
{
    // Returns the first visible review window only. Hidden ones that still await deletion are
    // skipped.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *review = qobject_cast<Dlg_Review *>(window); review && review->isVisible())
            return review;
    }
    return nullptr;
}

} // namespace

// The review window talking to the local fake of the web service over real
// HTTPS, through the program's own service.
class ReviewOverHttpsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void summaryFromTheService_data();
    void summaryFromTheService();
    void submission_data();
    void submission();
    void fifteenthLaunch();

private:
    void fillIn(Dlg_Review *window, int rating, const QString &title, const QString &review, bool anonymous);

    // Each of the three is created in init and released in cleanup: the fake first, then the seam,
    // then the fixture.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<ScriptedInteraction> m_seam;
    std::unique_ptr<FakeService> m_fake;
};

void ReviewOverHttpsTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_seam = std::make_unique<ScriptedInteraction>();
    m_fake = std::make_unique<FakeService>();
    // A fake that failed to start fails the test here, before the fixture opens.
    QVERIFY2(m_fake->isRunning(), qPrintable(m_fake->errorString()));
    m_fixture->open();
}

void ReviewOverHttpsTest::cleanup()
{
    ReviewTests::closeReviewWindows();
    // SubmitTimeoutMs is static, so a row that shortens it must not carry into the next test.
    Dlg_Review::SubmitTimeoutMs = 10000;
    m_fake.reset();
    m_seam.reset();
    m_fixture.reset();
}

void ReviewOverHttpsTest::fillIn(Dlg_Review *window, int rating, const QString &title, const QString &review,
                                 bool anonymous)
{
    // Clicks inside the star whose number is the rating.
    QTest::mouseClick(window->CV_Star(rating), Qt::LeftButton, {}, QPoint(11, 11));
    window->ED_Title()->setText(title);
    window->ED_Review()->setPlainText(review);
    window->ED_Name()->setText(QStringLiteral("Ann Lee"));
    window->ED_Email()->setText(QStringLiteral("ann@example.org"));
    // click toggles the box, so this relies on it starting unchecked.
    if (anonymous)
        window->CK_Anonymous()->click();
}

void ReviewOverHttpsTest::summaryFromTheService_data()
{
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("count");

    // 4.3 shows four stars, and 127 is shown as a review count.
    QTest::newRow("canned 4.3;127") << FakeReply() << true << "4.3 " + stars(4) << "127 reviews";
    // The 404 status is ignored, 4.5 shows five stars, and a count of 1 takes the singular
    // "review".
    QTest::newRow("status not read") << FakeReply().status(404).body("4.5;1") << true << "4.5 " + stars(5)
                                     << "1 review";
    // A whole rating gains one decimal, and the count is grouped with commas.
    QTest::newRow("grouped count") << FakeReply().body("5;1234567") << true << "5.0 " + stars(5)
                                   << "1,234,567 reviews";
    // A rating below one drops its leading zero and still shows one star.
    QTest::newRow("below one") << FakeReply().body("0.8;3") << true << ".8 " + stars(1) << "3 reviews";
    // A rating of 0 shows the empty stars alone, and a count of 0 shows "No Reviews".
    QTest::newRow("no reviews") << FakeReply().body("0;0") << true << stars(0) << "No Reviews";
    // A count of 1.9 is cut to its whole part and shown as 1 review.
    QTest::newRow("count with decimals") << FakeReply().body("4.2;1.9") << true << "4.2 " + stars(4) << "1 review";
    QTest::newRow("garbage") << FakeReply().body("\x01\xFFzz;;?") << false << "" << "";
    QTest::newRow("words") << FakeReply().body("rating;many") << false << "" << "";
    // The page contains text that looks like a summary, yet it must not be shown. The parser
    // therefore must not search inside the reply.
    QTest::newRow("HTML error page")
        << FakeReply().status(500).header("Content-Type", "text/html").body(
               "<!DOCTYPE html><html><head><title>500</title></head><body><h1>Internal Server Error</h1>"
               "<p>4.3;127</p></body></html>")
        << false << "" << "";
    QTest::newRow("empty") << FakeReply().body("") << false << "" << "";
}

void ReviewOverHttpsTest::summaryFromTheService()
{
    QFETCH(FakeReply, served);
    QFETCH(bool, shown);
    QFETCH(QString, rating);
    QFETCH(QString, count);
    m_fake->setReply(kSummaryPath, served);

    Dlg_Review *window = ReviewTests::openReviewWindow();
    // The window starts its GET as it opens, and the labels stay hidden until a reply has been
    // handled.
    QVERIFY(requestUnderWay(window));
    QVERIFY(window->ST_Rating()->isHidden());
    // The reply has been handled once the window's request has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!requestUnderWay(window), 10000);

    QCOMPARE(window->ST_Rating()->isVisible(), shown);
    QCOMPARE(window->ST_RatingCount()->isVisible(), shown);
    if (shown) {
        QCOMPARE(window->ST_Rating()->text(), rating);
        QCOMPARE(window->ST_RatingCount()->text(), count);
    }

    const QList<RecordedRequest> requests = m_fake->requests(kSummaryPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("GET"));
    // Exactly one GET is sent, with the query sku=2 and nothing more.
    QCOMPARE(requests.first().query, QStringLiteral("sku=2"));
}

void ReviewOverHttpsTest::submission_data()
{
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("anonymous");
    QTest::addColumn<QString>("outcome");

    // The fake's default submit reply counts as accepted.
    QTest::newRow("accepted") << FakeReply() << 10000 << false << "accepted";
    // Acceptance depends on the body alone, not on the status.
    QTest::newRow("accepted with status 404") << FakeReply().status(404).body("1") << 10000 << false << "accepted";
    QTest::newRow("accepted, anonymous") << FakeReply().body("1") << 10000 << true << "accepted";
    QTest::newRow("refused") << FakeReply().body("0") << 10000 << false << "refused";
    // The body must be exactly 1, so a trailing line feed is refused.
    QTest::newRow("1 and a line feed") << FakeReply().body("1\n") << 10000 << false << "refused";
    QTest::newRow("HTML error page") << FakeReply().status(500).body("<html><body>1</body></html>") << 10000 << false
                                     << "refused";
    // A 400 ms limit against a 20 s delay makes the submission fail on time.
    QTest::newRow("timed out") << FakeReply().delay(20000) << 400 << false << "failed";
}

void ReviewOverHttpsTest::submission()
{
    QFETCH(FakeReply, served);
    QFETCH(int, timeoutMs);
    QFETCH(bool, anonymous);
    QFETCH(QString, outcome);
    m_fake->setReply(kSubmitPath, served);
    Dlg_Review::SubmitTimeoutMs = timeoutMs;

    const QString title = QStringLiteral("Great app");
    // A line break, accented letters, a star and an emoji test that the text survives UTF-8 and
    // multipart encoding unchanged.
    const QString review = QStringLiteral("Works well.\nZweite Zeile, très bien \u2605 \U0001F600");
    Dlg_Review *window = ReviewTests::openReviewWindow();
    // guard turns null once the window has been deleted.
    QPointer<Dlg_Review> guard(window);
    fillIn(window, 4, title, review, anonymous);
    // The POST blocks, so by the time click returns the request has been recorded and the user has
    // been told.
    window->PB_Submit()->click();

    // What the service received: one POST with the nine fields in order.
    const QList<RecordedRequest> requests = m_fake->requests(kSubmitPath);
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &request = requests.first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QString error;
    const Fields fields = FormParts::parse(request.body, request.header("Content-Type"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fields, reviewFields("4", title, review, anonymous));

    // What the user was told.
    if (outcome == QLatin1String("accepted")) {
        // On acceptance the user gets a single alert and no beep. It shows the stars and the
        // title, with the review as its explanation.
        QCOMPARE(m_seam->kinds(), QStringList({"alert"}));
        const AlertSpec alert = m_seam->calls().first().alert;
        QCOMPARE(alert.title, QStringLiteral("Thank You!"));
        QCOMPARE(alert.message, stars(4) + " - " + title);
        QCOMPARE(alert.explanation, review);
    } else {
        // Refused and failed submissions look alike to the user: a beep, then the generic error
        // alert.
        QCOMPARE(m_seam->kinds(), QStringList({"beep", "alert"}));
        const AlertSpec alert = m_seam->calls().at(1).alert;
        QCOMPARE(alert.title, QStringLiteral("Error"));
        QCOMPARE(alert.message, QStringLiteral("Unable to post review. Please try again later."));
    }

    // What was kept, in the preferences file as well.
    const bool accepted = outcome == QLatin1String("accepted");
    // Reviewed becomes true only on acceptance. The title and the text are stored in every case.
    QCOMPARE(moReview::Reviewed, accepted);
    const QString file = m_fixture->preferencesFile();
    QCOMPARE(storedValue(file, QStringLiteral("Reviewed")), accepted ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(storedText(file, QStringLiteral("Review_Title")), title);
    QCOMPARE(storedText(file, QStringLiteral("Review_Text")), review);

    if (outcome == QLatin1String("failed")) {
        // Nothing the user typed or chose is lost: the window stays.
        QTest::qWait(20);
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(window->ED_Review()->toPlainText(), review);
        QCOMPARE(window->Status_FinalRating(), 4);
        QVERIFY(window->PB_Submit()->isEnabled());
    } else {
        // Whether accepted or refused, the window closes and is deleted.
        QTRY_VERIFY(!guard);
    }
}

// At the 15th launch the window comes over the first loan window, shows the
// summary the service sent, and a review sent from it reaches the service.
void ReviewOverHttpsTest::fifteenthLaunch()
{
    // The fixture is rebuilt so that preferences counting 14 launches are written before it opens,
    // which makes this open the 15th launch.
    m_fixture.reset();
    m_fixture = std::make_unique<AppFixture>();
    ReviewTests::writePreferences(m_fixture->preferencesFile(), "\\FileVersion=\t2\n\\LaunchCount=\t14\n");
    m_fixture->open();
    QCOMPARE(moReview::LaunchCount, 15);

    QString summary;
    QPoint place;
    QPoint expectedPlace;
    // Event_DocumentCreated shows the prompt in its own modal loop, so the window is handled from
    // a timer that fires inside that loop.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        Dlg_Review *window = shownReviewWindow();
        if (!window)
            return;
        watch.stop();
        place = window->geometry().topLeft();
        if (Dlg_Loan *loan = m_fixture->app().LoanDlg)
            expectedPlace = moReview::centredPosition(loan->geometry(), window->size());
        // The timer's callback is holding up the loop, so events are pumped here for up to 10 s
        // until the summary GET ends.
        QDeadlineTimer deadline(10000);
        while (requestUnderWay(window) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window->ST_Rating()->isVisible())
            summary = window->ST_Rating()->text() + QLatin1Char('|') + window->ST_RatingCount()->text();
        fillIn(window, 5, QStringLiteral("Clear"), QStringLiteral("Does the sums."), false);
        // The blocking submit happens inside the modal loop, and by the time Event_DocumentCreated
        // returns the window is gone, as checked below.
        window->PB_Submit()->click();
    });
    watch.start();
    m_fixture->app().Event_DocumentCreated();
    watch.stop();

    QCOMPARE(summary, "4.3 " + stars(4) + "|127 reviews");
    // expectedPlace stays null when there is no loan window, so this also checks that the loan
    // window existed.
    QVERIFY(!expectedPlace.isNull());
    QCOMPARE(place, expectedPlace);
    QVERIFY(!shownReviewWindow());

    // Exactly one POST was sent, and the default reply accepted it, which the single alert and the
    // stored Reviewed flag confirm.
    const QList<RecordedRequest> requests = m_fake->requests(kSubmitPath);
    QCOMPARE(requests.size(), 1);
    QString error;
    const Fields fields = FormParts::parse(requests.first().body, requests.first().header("Content-Type"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fields, reviewFields("5", QStringLiteral("Clear"), QStringLiteral("Does the sums."), false));
    QCOMPARE(m_seam->kinds(), QStringList({"alert"}));
    QCOMPARE(storedValue(m_fixture->preferencesFile(), QStringLiteral("Reviewed")), QStringLiteral("1"));
}

BRELLUM_TEST(ReviewOverHttpsTest)
#include "tst_reviewoverhttps.moc"
