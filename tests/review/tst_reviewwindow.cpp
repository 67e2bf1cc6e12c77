/*
 * Drives the review window, Dlg_Review, through simulated mouse and keyboard input and through
 * scripted service replies. It checks the layout, the character counter, star rating, each way of
 * closing, the rating summary request and review submission. init gives each test slot a fresh
 * AppFixture, a ScriptedInteraction that records alerts and beeps, and a ScriptedSupportService
 * that records the window's GET and POST requests and answers them with queued or given replies.
 * Tests hold a QPointer to the window, which lets them wait until it is deleted after closing.
 * They then read what outlives the window through the moReview statics and the fixture's
 * preferences file.
 */
#include "app/mainapp.h"
#include "platform/picturecanvas.h"
#include "platform/webservice.h"
#include "reviewtesthelpers.h"
#include "scriptedsupportservice.h"
#include "support/appfixture.h"
#include "support/dlg_review.h"
#include "support/moreview.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "support/webforms.h"
#include "widgets/dodivezohtmllabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

// Lets ServiceReply sit in a Qt Test data column and be read back with QFETCH in submission.
Q_DECLARE_METATYPE(ServiceReply)

using ReviewTests::stars;
using ReviewTests::storedText;
using ReviewTests::storedValue;

namespace {

// The number the counter shows and its colour.
struct Counter
{
    // Text of the middle font tag, such as 1004 or -6.
    QString number;
    // That tag's colour attribute, a hash and six uppercase hex digits.
    QString colour;
};

// Reads the counter label's markup in the shape counterMarkup builds. Every font tag with a
// six-digit colour is collected, and only when exactly three are found are the middle tag's text
// and colour returned. Any other shape, including the empty text shown before any edit, yields an
// empty Counter, so comparisons against it fail.
Counter counterOf(const Dlg_Review *window)
{
    // Static, so the expression is compiled once for all calls.
    static const QRegularExpression tag(QStringLiteral("<font color=\"(#[0-9A-F]{6})\"[^>]*>([^<]*)</font>"));
    QList<QRegularExpressionMatch> parts;
    auto it = tag.globalMatch(window->GL_CharCount()->Text());
    while (it.hasNext())
        parts.append(it.next());
    if (parts.size() != 3)
        return {};
    return {parts.at(1).captured(2), parts.at(1).captured(1)};
}

// Assumes that star canvas k, for k from 1 to 5, is a PictureCanvas.
QString pictureOf(const Dlg_Review *window, int k)
{
    return static_cast<PictureCanvas *>(window->CV_Star(k))->pictureName();
}

QStringList starPictures(const Dlg_Review *window)
{
    QStringList names;
    for (int k = 1; k <= 5; ++k) {
        const QString name = pictureOf(window, k);
        // Keeps the part after the last underscore, so Icon_Star_Rating_off becomes off. The tests
        // also expect blue and on.
        names << name.mid(name.lastIndexOf(QLatin1Char('_')) + 1);
    }
    return names;
}

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

class ReviewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void buttonsFitTheirCaptions();
    void openingPutsBackTheUnsentReview();
    void counterStaysEmptyWithoutUnsentReview();
    void counterColours_data();
    void counterColours();
    void anonymousScoring();
    void starsByMouse();
    void returnNeedsARating();
    void notYetKeepsTheUnsentReview_data();
    void notYetKeepsTheUnsentReview();
    void escapeAndCloseAreNotYet_data();
    void escapeAndCloseAreNotYet();
    void nothingClosesOrSendsWhileWaiting();
    void summaryRequestedOnOpening();
    void summaryLabels_data();
    void summaryLabels();
    void lateSummaryChangesNothing();
    void submission_data();
    void submission();
    void failedSubmissionKeepsEverything_data();
    void failedSubmissionKeepsEverything();

private:
    // A fresh window, shown and active.
    void rate(Dlg_Review *window, int k);

    // Opened in init. Its preferences file is where the stored texts and the Reviewed flag are
    // read back.
    std::unique_ptr<AppFixture> m_fixture;
    // Records user-facing calls such as alert and beep, in order and by kind.
    std::unique_ptr<ScriptedInteraction> m_seam;
    // Collects every GET and POST the window makes and hands back the replies queued or given to
    // it.
    std::unique_ptr<ScriptedSupportService> m_service;
};

// The seam and the service are created first, and the fixture is opened only after both exist.
void ReviewWindowTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_seam = std::make_unique<ScriptedInteraction>();
    m_service = std::make_unique<ScriptedSupportService>();
    m_fixture->open();
}

void ReviewWindowTest::cleanup()
{
    // Review windows are closed before the objects they were opened with are released, and those
    // go in reverse order of creation.
    ReviewTests::closeReviewWindows();
    m_service.reset();
    m_seam.reset();
    m_fixture.reset();
}

void ReviewWindowTest::rate(Dlg_Review *window, int k)
{
    // (11, 11) is the centre of a 23 by 23 star canvas, as placed in form.
    QTest::mouseClick(window->CV_Star(k), Qt::LeftButton, {}, QPoint(11, 11));
}

void ReviewWindowTest::form()
{
    Dlg_Review *window = Dlg_Review::instance();
    QCOMPARE(window->windowTitle(), QStringLiteral("Write a Review"));
    QCOMPARE(window->size(), QSize(420, 391));
    // Equal minimum and maximum sizes keep the window at a fixed size.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!window->parentWidget());

    // Expected geometry of each named child in window coordinates. The stars start 27 pixels apart
    // and are 23 wide, which leaves a 4-pixel gap between neighbours.
    const QList<QPair<QString, QRect>> places{
        {"Canvas1", {20, 18, 60, 60}},      {"CV_Star_1", {101, 21, 23, 23}}, {"CV_Star_2", {128, 21, 23, 23}},
        {"CV_Star_3", {155, 21, 23, 23}},   {"CV_Star_4", {182, 21, 23, 23}}, {"CV_Star_5", {209, 21, 23, 23}},
        {"ED_Title", {101, 58, 299, 22}},   {"ED_Review", {101, 87, 299, 162}},
        {"CK_Anonymous", {10, 363, 390, 20}}, {"ED_Name", {101, 276, 299, 22}},
        {"ED_Email", {101, 305, 299, 22}},  {"GL_CharCount", {101, 253, 299, 20}},
        {"ST_Rating", {244, 18, 156, 20}},  {"ST_RatingCount", {244, 36, 156, 16}},
    };
    for (const auto &[name, place] : places) {
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), place);
    }
    // The counter lies wholly between the review box and the name box.
    QVERIFY(window->GL_CharCount()->geometry().top() >= window->ED_Review()->geometry().bottom() + 1);
    QVERIFY(window->GL_CharCount()->geometry().bottom() < window->ED_Name()->geometry().top());
    QVERIFY(window->findChild<QObject *>(QStringLiteral("GetRatingData")));

    QCOMPARE(window->ED_Title()->placeholderText(), QStringLiteral("Title"));
    QCOMPARE(window->ED_Name()->placeholderText(), QStringLiteral("Name"));
    QCOMPARE(window->ED_Email()->placeholderText(), QStringLiteral("E-mail Address"));
    QCOMPARE(window->PB_Cancel()->text(), QStringLiteral("Not yet"));
    QCOMPARE(window->PB_Submit()->text(), QStringLiteral("Submit Review"));
    QCOMPARE(window->CK_Anonymous()->text(), QStringLiteral("Anonymous Scoring"));
    QVERIFY(!window->PB_Submit()->isEnabled());
    QVERIFY(window->PB_Submit()->isDefault());
    QVERIFY(!window->CK_Anonymous()->isChecked());
    QVERIFY(window->ST_Rating()->isHidden());
    QVERIFY(window->ST_RatingCount()->isHidden());
    // Tab leaves the review box instead of typing a tab, and the tab-order check below depends on
    // this.
    QVERIFY(window->ED_Review()->tabChangesFocus());
    QCOMPARE(window->ED_Review()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (const char *name : {"Canvas1", "CV_Star_1", "CV_Star_5", "GL_CharCount", "ST_Rating"})
        QCOMPARE(window->findChild<QWidget *>(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus);
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(pictureOf(window, k), QStringLiteral("Icon_Star_Rating_off"));
    QCOMPARE(window->Status_FinalRating(), 0);
    QCOMPARE(window->Status_PreSelected_Rating(), 0);

    // The keyboard's order (Submit takes part once it is enabled).
    window = ReviewTests::openReviewWindow();
    // Rating first enables Submit, so that it takes part in the tab order.
    rate(window, 1);
    window->ED_Title()->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Six presses from the title visit each of the remaining six widgets once.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"ED_Title", "ED_Review", "PB_Cancel", "PB_Submit", "CK_Anonymous", "ED_Name",
                                 "ED_Email"}));
    // None of the Tab presses reached the review box as text.
    QCOMPARE(window->ED_Review()->toPlainText(), QString());
}

// Each button is its caption width plus 20, but no less than 100. Submit's right edge is at 400,
// and Cancel ends 21 pixels left of it, the same rule that ReviewForm::bottomButtons is tested
// with.
void ReviewWindowTest::buttonsFitTheirCaptions()
{
    Dlg_Review *window = Dlg_Review::instance();
    for (QPushButton *button : {window->PB_Submit(), window->PB_Cancel()}) {
        // The caption width is cut toward zero before the 20 is added.
        const int caption = int(QFontMetricsF(button->font()).horizontalAdvance(button->text()));
        QCOMPARE(button->width(), std::max(100, caption + 20));
        QCOMPARE(button->y(), 339);
        QCOMPARE(button->height(), 20);
    }
    QCOMPARE(window->PB_Submit()->geometry().right() + 1, 400);
    QCOMPARE(window->PB_Cancel()->geometry().right() + 1 + 21, window->PB_Submit()->x());
}

// The unsent texts are set in moReview before the window is built, so the new window puts them
// back. Twenty characters... is 20 characters, so 1024 - 20 = 1004 remain, in the colour used for
// more than zero.
void ReviewWindowTest::openingPutsBackTheUnsentReview()
{
    moReview::Review_Title = QStringLiteral("Half done");
    moReview::Review_Text = QStringLiteral("Twenty characters...");
    Dlg_Review *window = Dlg_Review::instance();
    QCOMPARE(window->ED_Title()->text(), QStringLiteral("Half done"));
    QCOMPARE(window->ED_Review()->toPlainText(), QStringLiteral("Twenty characters..."));
    const Counter counter = counterOf(window);
    QCOMPARE(counter.number, QStringLiteral("1004"));
    QCOMPARE(counter.colour, QStringLiteral("#003DB8"));
    QVERIFY(window->GL_CharCount()->Text().contains(QLatin1String(" characters remaining")));
}

// With no unsent review the counter is blank. One typed character then shows 1023, one fewer than
// the 1024 allowed.
void ReviewWindowTest::counterStaysEmptyWithoutUnsentReview()
{
    Dlg_Review *window = Dlg_Review::instance();
    QCOMPARE(window->GL_CharCount()->Text(), QString());
    window = ReviewTests::openReviewWindow();
    window->ED_Review()->setFocus();
    QTest::keyClick(window->ED_Review(), Qt::Key_A);
    QCOMPARE(counterOf(window).number, QStringLiteral("1023"));
}

// The limit is 1024 characters. 1023 leaves 1 in the positive colour. 1024 leaves 0, and anything
// more goes negative, both in the other colour.
void ReviewWindowTest::counterColours_data()
{
    QTest::addColumn<int>("codePoints");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("colour");
    QTest::newRow("1 left") << 1023 << "1" << "#003DB8";
    QTest::newRow("0 left") << 1024 << "0" << "#C83400";
    QTest::newRow("-1 left") << 1025 << "-1" << "#C83400";
    QTest::newRow("2000 pasted") << 2000 << "-976" << "#C83400";
}

void ReviewWindowTest::counterColours()
{
    QFETCH(int, codePoints);
    QFETCH(QString, number);
    QFETCH(QString, colour);
    // Ten emoji outside the Basic Multilingual Plane, each one character for
    // the user and two UTF-16 units for Qt.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 10 emoji plus codePoints - 10 letters make codePoints characters but codePoints + 10 UTF-16
    // units, for example 1034 units for 1024 characters. Counting units would show -10 where 0 is
    // expected.
    const QString text = repeated(emoji, 10) + repeated(QStringLiteral("x"), codePoints - 10);
    QCOMPARE(text.size(), codePoints + 10);

    Dlg_Review *window = Dlg_Review::instance();
    // setPlainText is enough to update the counter; no typing is needed.
    window->ED_Review()->setPlainText(text);
    const Counter counter = counterOf(window);
    QCOMPARE(counter.number, number);
    QCOMPARE(counter.colour, colour);
    // Nothing is cut: the box keeps the whole text.
    QCOMPARE(window->ED_Review()->toPlainText(), text);
}

void ReviewWindowTest::anonymousScoring()
{
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QTest::keyClicks(window->ED_Name(), QStringLiteral("Ann"));
    QTest::keyClicks(window->ED_Email(), QStringLiteral("ann@example.org"));
    // Focus moves to the title first, so the later move to the name box comes from the window
    // itself.
    window->ED_Title()->setFocus();

    // Checking the box disables name and e-mail but keeps what was typed in them.
    window->CK_Anonymous()->click();
    QVERIFY(!window->ED_Name()->isEnabled());
    QVERIFY(!window->ED_Email()->isEnabled());
    QCOMPARE(window->ED_Name()->text(), QStringLiteral("Ann"));
    QCOMPARE(window->ED_Email()->text(), QStringLiteral("ann@example.org"));

    window->CK_Anonymous()->click();
    QVERIFY(window->ED_Name()->isEnabled());
    QVERIFY(window->ED_Email()->isEnabled());
    // QTRY_COMPARE retries, since the focus change may land after the click returns.
    QTRY_COMPARE(QApplication::focusWidget(), window->ED_Name());
}

// Hovering previews a rating in blue up to the star under the pointer, and
// Status_PreSelected_Rating follows it. Only a click sets Status_FinalRating, turns stars on and
// enables Submit.
void ReviewWindowTest::starsByMouse()
{
    Dlg_Review *window = ReviewTests::openReviewWindow();
    const QPoint middle(11, 11);
    // Moves the pointer to the centre of star k.
    auto enter = [&](int k) { QTest::mouseMove(window->CV_Star(k), middle); };

    QCOMPARE(starPictures(window), QStringList({"off", "off", "off", "off", "off"}));
    enter(3);
    QTRY_COMPARE(window->Status_PreSelected_Rating(), 3);
    QCOMPARE(starPictures(window), QStringList({"blue", "blue", "blue", "off", "off"}));
    enter(5);
    QTRY_COMPARE(starPictures(window), QStringList({"blue", "blue", "blue", "blue", "blue"}));
    enter(2);
    QTRY_COMPARE(starPictures(window), QStringList({"blue", "blue", "off", "off", "off"}));
    enter(4);
    QTRY_COMPARE(window->Status_PreSelected_Rating(), 4);
    // Leaving the row, through the gap and out, keeps the preview.
    QTest::mouseMove(window, QPoint(206, 30));
    QTest::mouseMove(window, QPoint(300, 200));
    // The short wait lets any delayed hover handling run before the pictures are read.
    QTest::qWait(20);
    QCOMPARE(starPictures(window), QStringList({"blue", "blue", "blue", "blue", "off"}));
    QVERIFY(!window->PB_Submit()->isEnabled());

    rate(window, 4);
    QCOMPARE(window->Status_FinalRating(), 4);
    QCOMPARE(starPictures(window), QStringList({"on", "on", "on", "on", "off"}));
    QVERIFY(window->PB_Submit()->isEnabled());

    // Once rated, hovering changes nothing; the blue stars never return.
    enter(5);
    enter(1);
    QTest::qWait(20);
    QCOMPARE(starPictures(window), QStringList({"on", "on", "on", "on", "off"}));

    // Clicking a lower star lowers the rating. Clicking the same star again keeps it rather than
    // clearing it.
    rate(window, 2);
    QCOMPARE(window->Status_FinalRating(), 2);
    QCOMPARE(starPictures(window), QStringList({"on", "on", "off", "off", "off"}));
    rate(window, 2);
    QCOMPARE(window->Status_FinalRating(), 2);
    QVERIFY(window->PB_Submit()->isEnabled());

    // A corner of a star counts as the star.
    QTest::mouseClick(window->CV_Star(5), Qt::LeftButton, {}, QPoint(0, 22));
    // (0, 22) is the bottom-left pixel of the 23 by 23 canvas.
    QCOMPARE(window->Status_FinalRating(), 5);
    QCOMPARE(starPictures(window), QStringList({"on", "on", "on", "on", "on"}));
}

// Return activates Submit, the default button, only once a rating exists. The queued reply lets
// the rated attempt finish, after which the window is deleted.
void ReviewWindowTest::returnNeedsARating()
{
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    m_service->queuePostReply(ScriptedSupportService::complete("1"));
    window->ED_Title()->setFocus();
    QTest::keyClick(window->ED_Title(), Qt::Key_Return);
    QVERIFY(m_service->posts().isEmpty());
    QVERIFY(guard && guard->isVisible());

    rate(window, 3);
    QTest::keyClick(window->ED_Title(), Qt::Key_Return);
    QCOMPARE(m_service->posts().size(), 1);
    QTRY_VERIFY(!guard);
}

void ReviewWindowTest::notYetKeepsTheUnsentReview_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("review");
    // One row has mixed-script, two-line text with a character outside the Basic Multilingual
    // Plane. The other empties both boxes, which must still overwrite the older stored texts.
    QTest::newRow("texts") << "Almost" << QString::fromUtf8("Très bien\nzweite Zeile \xF0\x9F\x98\x80");
    QTest::newRow("emptied boxes") << "" << "";
}

void ReviewWindowTest::notYetKeepsTheUnsentReview()
{
    QFETCH(QString, title);
    QFETCH(QString, review);
    moReview::Review_Title = QStringLiteral("old title");
    moReview::Review_Text = QStringLiteral("old text");
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    rate(window, 5);
    window->ED_Title()->setText(title);
    window->ED_Review()->setPlainText(review);
    // Not yet stores both texts, in moReview and in the preferences file, leaves Reviewed at 0 and
    // sends nothing.
    window->PB_Cancel()->click();

    QTRY_VERIFY(!guard);
    QVERIFY(m_service->posts().isEmpty());
    QCOMPARE(moReview::Review_Title, title);
    QCOMPARE(moReview::Review_Text, review);
    const QString file = m_fixture->preferencesFile();
    QCOMPARE(storedText(file, QStringLiteral("Review_Title")), title);
    QCOMPARE(storedText(file, QStringLiteral("Review_Text")), review);
    QCOMPARE(storedValue(file, QStringLiteral("Reviewed")), QStringLiteral("0"));

    // The next window starts afresh with the stored texts only.
    window = Dlg_Review::instance();
    QCOMPARE(window->ED_Title()->text(), title);
    QCOMPARE(window->ED_Review()->toPlainText(), review);
    QCOMPARE(window->Status_FinalRating(), 0);
}

void ReviewWindowTest::escapeAndCloseAreNotYet_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("window manager's close") << false;
}

// Escape and a close request both take the Not yet path: the title is stored and nothing is
// posted.
void ReviewWindowTest::escapeAndCloseAreNotYet()
{
    QFETCH(bool, escape);
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    window->ED_Title()->setText(QStringLiteral("Kept"));
    if (escape)
        QTest::keyClick(window->ED_Title(), Qt::Key_Escape);
    else
        window->close();
    QTRY_VERIFY(!guard);
    QVERIFY(m_service->posts().isEmpty());
    QCOMPARE(storedText(m_fixture->preferencesFile(), QStringLiteral("Review_Title")), QStringLiteral("Kept"));
}

void ReviewWindowTest::nothingClosesOrSendsWhileWaiting()
{
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    rate(window, 3);
    bool buttonsDisabled = false;
    // Runs while the one submission is waiting for its reply. It records whether both buttons are
    // disabled, then tries every route that could close the window or send again. Deferred
    // deletions are flushed at once, so any deleteLater from those routes would take effect before
    // the reply.
    m_service->duringPost = [&] {
        buttonsDisabled = !window->PB_Submit()->isEnabled() && !window->PB_Cancel()->isEnabled();
        QTest::keyClick(window->ED_Title(), Qt::Key_Escape);
        window->close();
        window->PB_Submit_Pressed();
        window->PB_Cancel_Pressed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    m_service->queuePostReply(ScriptedSupportService::complete("1"));
    window->PB_Submit()->click();

    // None of those routes added a post or an alert. The window closes only after the accepted
    // reply, which sets Reviewed.
    QVERIFY(buttonsDisabled);
    QCOMPARE(m_service->posts().size(), 1);
    QCOMPARE(m_seam->count(QStringLiteral("alert")), 1);
    QTRY_VERIFY(!guard);
    QVERIFY(moReview::Reviewed);
}

void ReviewWindowTest::summaryRequestedOnOpening()
{
    // The host is set only while the window is built, so the summary address is taken from
    // WebService at that moment. A single GET with a 60-second timeout follows, and no POST.
    WebService::setHost(QStringLiteral("127.0.0.1:8443"));
    Dlg_Review::instance();
    WebService::setHost(QString());
    QCOMPARE(m_service->gets().size(), 1);
    const ScriptedSupportService::Get &request = m_service->gets().first();
    QCOMPARE(request.address.toString(),
             QStringLiteral("https://127.0.0.1:8443/store/get_rating_and_review_data.php?sku=2"));
    QCOMPARE(request.timeoutMs, 60000);
    QVERIFY(m_service->posts().isEmpty());
}

// The HTTP status is not read. Only the body decides, by the rules in RatingSummaryTest, whether
// both labels appear and what they say.
void ReviewWindowTest::summaryLabels_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("count");

    QTest::newRow("4.3;127") << 200 << QByteArray("4.3;127") << true << "4.3 " + stars(4) << "127 reviews";
    QTest::newRow("status not read") << 500 << QByteArray("4.5;1") << true << "4.5 " + stars(5) << "1 review";
    QTest::newRow("no reviews") << 200 << QByteArray("0;0") << true << stars(0) << "No Reviews";
    QTest::newRow("error page") << 404 << QByteArray("<html><body>Not Found</body></html>") << false << "" << "";
    QTest::newRow("empty") << 200 << QByteArray() << false << "" << "";
    QTest::newRow("negative average") << 200 << QByteArray("-2;7") << false << "" << "";
}

void ReviewWindowTest::summaryLabels()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, shown);
    QFETCH(QString, rating);
    QFETCH(QString, count);

    Dlg_Review *window = ReviewTests::openReviewWindow();
    // answerGet replies to the first recorded GET. The labels are checked right after, so the
    // window must update them during that call.
    QVERIFY(m_service->answerGet(0, ScriptedSupportService::complete(body, status)));
    QCOMPARE(window->ST_Rating()->isVisible(), shown);
    QCOMPARE(window->ST_RatingCount()->isVisible(), shown);
    if (shown) {
        QCOMPARE(window->ST_Rating()->text(), rating);
        QCOMPARE(window->ST_RatingCount()->text(), count);
    }
}

void ReviewWindowTest::lateSummaryChangesNothing()
{
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    window->PB_Cancel()->click();
    QTRY_VERIFY(!guard);
    // Once the window is gone the pending GET can no longer be answered, and answerGet reports
    // false.
    QVERIFY(!m_service->answerGet(0, ScriptedSupportService::complete("4.3;127")));
}

void ReviewWindowTest::submission_data()
{
    QTest::addColumn<ServiceReply>("reply");
    QTest::addColumn<bool>("anonymous");
    QTest::addColumn<bool>("accepted");

    // As with outcomeOf, only a body of exactly 1 is an acceptance, whatever the status.
    QTest::newRow("accepted") << ScriptedSupportService::complete("1") << false << true;
    QTest::newRow("accepted with status 404") << ScriptedSupportService::complete("1", 404) << false << true;
    QTest::newRow("accepted, anonymous") << ScriptedSupportService::complete("1") << true << true;
    QTest::newRow("refused") << ScriptedSupportService::complete("0") << false << false;
    QTest::newRow("1 and a line feed is a refusal") << ScriptedSupportService::complete("1\n") << false << false;
    QTest::newRow("error page") << ScriptedSupportService::complete("<html>Server error</html>", 500) << false
                                << false;
}

void ReviewWindowTest::submission()
{
    QFETCH(ServiceReply, reply);
    QFETCH(bool, anonymous);
    QFETCH(bool, accepted);

    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    rate(window, 4);
    window->ED_Title()->setText(QStringLiteral("Great app"));
    window->ED_Review()->setPlainText(QStringLiteral("Works well"));
    window->ED_Name()->setText(QStringLiteral("Ann Lee"));
    window->ED_Email()->setText(QStringLiteral("ann@example.org"));
    if (anonymous)
        window->CK_Anonymous()->click();
    m_service->queuePostReply(reply);
    // The host is set only around the click, so the POST address is taken from it at send time.
    WebService::setHost(QStringLiteral("127.0.0.1:8443"));
    window->PB_Submit()->click();
    WebService::setHost(QString());

    // What the service received.
    QCOMPARE(m_service->posts().size(), 1);
    const ScriptedSupportService::Post &post = m_service->posts().first();
    QCOMPARE(post.address.toString(), QStringLiteral("https://127.0.0.1:8443/store/add_rating_and_review.php"));
    QCOMPARE(post.timeoutMs, 10000);
    QVERIFY(post.contentType.startsWith("multipart/form-data; boundary=----FormBoundary"));
    // The boundary is everything after the first = in the content type: 38 bytes starting with
    // ----FormBoundary.
    const QByteArray boundary = post.contentType.mid(post.contentType.indexOf('=') + 1);
    QCOMPARE(boundary.size(), 38);
    QByteArray expected;
    // Field order and values are fixed. Name and e-mail are sent even when anonymous, and only
    // public changes, to 0.
    const QList<QPair<QByteArray, QByteArray>> fields{
        {"sku", "2"},      {"score", "4"},        {"title", "Great app"},       {"review", "Works well"},
        {"language", "US"}, {"name", "Ann Lee"},  {"email", "ann@example.org"}, {"source", "Brellum"},
        {"public", anonymous ? "0" : "1"}};
    for (const auto &field : fields)
        expected += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.first + "\"\r\n\r\n"
            + field.second + "\r\n";
    // The closing delimiter has no CRLF after it.
    expected += "--" + boundary + "--";
    QCOMPARE(post.body, expected);

    // What the user was told.
    if (accepted) {
        // An acceptance gives one alert and no beep, with icon kind 0 and the text that
        // ReviewForm::thankYouMessage builds.
        QCOMPARE(m_seam->kinds(), QStringList({"alert"}));
        const AlertSpec alert = m_seam->calls().first().alert;
        QCOMPARE(alert.iconKind, 0);
        QCOMPARE(alert.title, QStringLiteral("Thank You!"));
        QCOMPARE(alert.message, stars(4) + " - Great app");
        QCOMPARE(alert.explanation, QStringLiteral("Works well"));
        QCOMPARE(alert.actionCaption, QStringLiteral("OK"));
        QVERIFY(!alert.cancelVisible && !alert.alternateVisible);
    } else {
        // A refusal beeps first, then shows the error alert with icon kind 2.
        QCOMPARE(m_seam->kinds(), QStringList({"beep", "alert"}));
        const AlertSpec alert = m_seam->calls().at(1).alert;
        QCOMPARE(alert.iconKind, 2);
        QCOMPARE(alert.title, QStringLiteral("Error"));
        QCOMPARE(alert.message, QStringLiteral("Unable to post review. Please try again later."));
        QCOMPARE(alert.explanation, QString());
    }

    // What was kept: the flag and the texts, in the preferences file too;
    // the window has closed.
    QTRY_VERIFY(!guard);
    // The window closes either way. Only Reviewed depends on acceptance, and the texts are stored
    // in both cases.
    QCOMPARE(moReview::Reviewed, accepted);
    const QString file = m_fixture->preferencesFile();
    QCOMPARE(storedValue(file, QStringLiteral("Reviewed")), accepted ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(storedText(file, QStringLiteral("Review_Title")), QStringLiteral("Great app"));
    QCOMPARE(storedText(file, QStringLiteral("Review_Text")), QStringLiteral("Works well"));
}

void ReviewWindowTest::failedSubmissionKeepsEverything_data()
{
    QTest::addColumn<QString>("error");
    QTest::newRow("unreachable") << "Connection refused";
    QTest::newRow("timed out") << "Timed out";
}

// A failure, where no complete reply arrives, differs from a refusal: the window stays open with
// every field, the rating and both buttons as they were.
void ReviewWindowTest::failedSubmissionKeepsEverything()
{
    QFETCH(QString, error);
    Dlg_Review *window = ReviewTests::openReviewWindow();
    QPointer<Dlg_Review> guard(window);
    rate(window, 2);
    window->ED_Title()->setText(QStringLiteral("Slow"));
    window->ED_Review()->setPlainText(QStringLiteral("Typed with care"));
    window->ED_Name()->setText(QStringLiteral("Bo"));
    window->ED_Email()->setText(QStringLiteral("bo@example.org"));
    m_service->queuePostReply(ScriptedSupportService::failure(error));
    window->PB_Submit()->click();

    QCOMPARE(m_service->posts().size(), 1);
    QCOMPARE(m_seam->kinds(), QStringList({"beep", "alert"}));
    QCOMPARE(m_seam->calls().at(1).alert.message, QStringLiteral("Unable to post review. Please try again later."));

    // The window stays with everything in it, ready to send again.
    QTest::qWait(20);
    // The wait above gives a deferred close the chance to run, so a still-visible window means
    // none was queued.
    QVERIFY(guard && guard->isVisible());
    QCOMPARE(window->ED_Title()->text(), QStringLiteral("Slow"));
    QCOMPARE(window->ED_Review()->toPlainText(), QStringLiteral("Typed with care"));
    QCOMPARE(window->ED_Name()->text(), QStringLiteral("Bo"));
    QCOMPARE(window->ED_Email()->text(), QStringLiteral("bo@example.org"));
    QCOMPARE(window->Status_FinalRating(), 2);
    QVERIFY(window->PB_Submit()->isEnabled());
    QVERIFY(window->PB_Cancel()->isEnabled());
    // And the texts are already safe in the preferences file.
    QVERIFY(!moReview::Reviewed);
    const QString file = m_fixture->preferencesFile();
    QCOMPARE(storedValue(file, QStringLiteral("Reviewed")), QStringLiteral("0"));
    QCOMPARE(storedText(file, QStringLiteral("Review_Title")), QStringLiteral("Slow"));
    QCOMPARE(storedText(file, QStringLiteral("Review_Text")), QStringLiteral("Typed with care"));

    // A second try that gets through.
    m_service->queuePostReply(ScriptedSupportService::complete("1"));
    window->PB_Submit()->click();
    // The retry posts a second time. Its accepted reply closes the window and writes Reviewed as
    // 1.
    QCOMPARE(m_service->posts().size(), 2);
    QTRY_VERIFY(!guard);
    QCOMPARE(storedValue(file, QStringLiteral("Reviewed")), QStringLiteral("1"));
}

BRELLUM_TEST(ReviewWindowTest)
#include "tst_reviewwindow.moc"
