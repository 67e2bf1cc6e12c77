/*
 * Unit tests, driven by Qt Test data tables, for the rules behind the review window, with no
 * window or network involved. RatingSummary turns a rating reply of the form average;count into a
 * star label and a review-count label, or rejects it. ReviewForm derives the window title, the
 * character count, the counter's font markup, the bottom button places, the outcome of a
 * submission reply and the thank-you text. Each *_data slot fills rows that Qt Test passes one at
 * a time, through QFETCH, to the slot of the same name. groupsByTheLocale changes the process-wide
 * default locale and puts it back before it checks anything.
 */
#include "support/ratingsummary.h"
#include "support/reviewform.h"
#include "support/supportservice.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

// Builds the five-character star string that the labels are compared against: lit copies of one
// star character, then 5 - lit copies of another. So stars(4) is four lit and one unlit, and
// stars(0) is five unlit. Callers pass 0 to 5.
QString stars(int lit)
{
    return QString(lit, QChar(0x2605)) + QString(5 - lit, QChar(0x2606));
}

} // namespace

class RatingSummaryTest : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void hidden_data();
    void hidden();
    void bandsAreContiguous_data();
    void bandsAreContiguous();
    void groupsByTheLocale();
};

// Each row gives a reply body with the rating text and count text it must produce. The rating is
// shown with one decimal, so 5 becomes 5.0. The count is grouped and takes the singular form for
// 1.
void RatingSummaryTest::labels_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("count");

    QTest::newRow("4.3;127") << "4.3;127" << "4.3 " + stars(4) << "127 reviews";
    QTest::newRow("4.5;1") << "4.5;1" << "4.5 " + stars(5) << "1 review";
    QTest::newRow("1.5;2") << "1.5;2" << "1.5 " + stars(2) << "2 reviews";
    // The rating text is rounded to one decimal, but the stars come from the unrounded average.
    // 3.49 shows as 3.5, while starsForAverage(3.49) stays below the 3.5 band edge and gives 3.
    QTest::newRow("3.49 rounds up, stars do not") << "3.49;10" << "3.5 " + stars(3) << "10 reviews";
    // An average below 1 drops the leading zero in its text, but still lights one star, because
    // the lowest band starts at zero.
    QTest::newRow("below 1 without leading zero") << "0.8;3" << ".8 " + stars(1) << "3 reviews";
    QTest::newRow("grouped count") << "5;1234567" << "5.0 " + stars(5) << "1,234,567 reviews";
    // With zero reviews, the rating text is only the five unlit stars, with no number, and the
    // count reads No Reviews.
    QTest::newRow("no reviews") << "0;0" << stars(0) << "No Reviews";
    // The count field is cut toward zero, not rounded. 1.9 gives 1, and 0.5 gives 0, which falls
    // into the no-reviews form.
    QTest::newRow("count cut to 1") << "4.2;1.9" << "4.2 " + stars(4) << "1 review";
    QTest::newRow("count cut to 0") << "4.2;0.5" << stars(0) << "No Reviews";
    // 1.495 shows as 1.5, yet it lies below the 1.5 edge of the two-star band, so only one star is
    // lit. The next row shows the same split at 4.5.
    QTest::newRow("between 1.49 and 1.5") << "1.495;4" << "1.5 " + stars(1) << "4 reviews";
    QTest::newRow("between 4.49 and 4.5") << "4.495;4" << "4.5 " + stars(4) << "4 reviews";
    QTest::newRow("line end after the count") << "4.3;127\r\n" << "4.3 " + stars(4) << "127 reviews";
    QTest::newRow("third field not read") << "4.3;127;whatever<html>" << "4.3 " + stars(4) << "127 reviews";
    // A negative count is treated as zero reviews, not as a rejected reply.
    QTest::newRow("negative count clamped") << "4.3;-5" << stars(0) << "No Reviews";
    // A count too large for the label is clamped. The expected text shows the ceiling, ten to the
    // eighteenth, grouped by thousands.
    QTest::newRow("huge count clamped") << "4.3;99999999999999999999999999"
                                        << "4.3 " + stars(4) << "1,000,000,000,000,000,000 reviews";
}

// Every row must parse. A nullopt makes QVERIFY leave the slot before the dereferences below.
void RatingSummaryTest::labels()
{
    QFETCH(QString, body);
    QFETCH(QString, rating);
    QFETCH(QString, count);
    const std::optional<RatingSummary::Labels> labels = RatingSummary::labelsForReply(body);
    QVERIFY(labels);
    QCOMPARE(labels->rating, rating);
    QCOMPARE(labels->count, count);
}

// Rows that labelsForReply must reject with nullopt: a missing or empty field, a negative average
// even with no reviews, and letters before or after either number. nan, inf, exponent notation and
// a decimal comma are rejected too.
void RatingSummaryTest::hidden_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("empty") << "";
    QTest::newRow("error page") << "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>";
    QTest::newRow("garbage") << "\x01\x02garbage";
    QTest::newRow("no count") << "4.3";
    QTest::newRow("empty count") << "4.3;";
    QTest::newRow("empty average") << ";127";
    QTest::newRow("negative average") << "-1;5";
    QTest::newRow("negative average, no reviews") << "-0.5;0";
    QTest::newRow("words") << "abc;12";
    QTest::newRow("number then text") << "4.3abc;12";
    QTest::newRow("count then text") << "4.3;12 reviews";
    QTest::newRow("not a number") << "nan;3";
    QTest::newRow("infinity") << "inf;3";
    QTest::newRow("exponent") << "1e3;4";
    QTest::newRow("decimal comma") << "4,3;127";
    // A single trailing line end and a third semicolon field are accepted in labels_data. A line
    // break followed by more text is not.
    QTest::newRow("count after an error page") << "4.3;127\n<html>error</html>";
}

void RatingSummaryTest::hidden()
{
    QFETCH(QString, body);
    QVERIFY(!RatingSummary::labelsForReply(body));
}

// Each star count k covers averages from k - 0.5 up to just below k + 0.5. Everything below 1.5,
// zero included, gives one star, and everything from 4.5 up, even above 5, gives five. The pairs
// of rows on each side of an edge show that the bands have no gap and no overlap.
void RatingSummaryTest::bandsAreContiguous_data()
{
    QTest::addColumn<double>("average");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("1.4999") << 1.4999 << 1;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("3.4999") << 3.4999 << 3;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("4.4999") << 4.4999 << 4;
    QTest::newRow("4.5") << 4.5 << 5;
    QTest::newRow("5") << 5.0 << 5;
    QTest::newRow("above 5") << 7.0 << 5;
}

void RatingSummaryTest::bandsAreContiguous()
{
    QFETCH(double, average);
    QFETCH(int, expected);
    QCOMPARE(RatingSummary::starsForAverage(average), expected);
}

// The default locale is restored before any QVERIFY or QCOMPARE. A failing check returns from the
// slot at once and would otherwise leave German formatting in force for every later test.
void RatingSummaryTest::groupsByTheLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<RatingSummary::Labels> labels = RatingSummary::labelsForReply(QStringLiteral("4.25;12345"));
    QLocale::setDefault(previous);
    QVERIFY(labels);
    // German uses a comma as the decimal point and a full stop for grouping. 4.25 appears as 4,3,
    // so the one-decimal rounding takes this tie upward, while the stars, from the unrounded 4.25,
    // stay at four.
    QCOMPARE(labels->rating, "4,3 " + stars(4));
    QCOMPARE(labels->count, QStringLiteral("12.345 reviews"));
}

class ReviewFormTest : public QObject
{
    Q_OBJECT

private slots:
    void windowTitle_data();
    void windowTitle();
    void characterCount_data();
    void characterCount();
    void counterMarkup_data();
    void counterMarkup();
    void bottomButtons_data();
    void bottomButtons();
    void outcome_data();
    void outcome();
    void thankYouMessage();
};

// windowTitle removes one trailing line feed or CR LF from the localised title. A break inside the
// text is kept.
void ReviewFormTest::windowTitle_data()
{
    QTest::addColumn<QString>("localised");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line feed") << "Write a Review\n" << "Write a Review";
    QTest::newRow("CR LF") << "Bewerten\r\n" << "Bewerten";
    QTest::newRow("none") << "Write a Review" << "Write a Review";
    QTest::newRow("inner break stays") << "Write a\nReview\n" << "Write a\nReview";
}

void ReviewFormTest::windowTitle()
{
    QFETCH(QString, localised);
    QFETCH(QString, expected);
    QCOMPARE(ReviewForm::windowTitle(localised), expected);
}

// characterCount counts Unicode code points, not UTF-16 units. A surrogate pair counts once, and
// an unpaired surrogate still counts as one.
void ReviewFormTest::characterCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty") << "" << 0ll;
    QTest::newRow("ASCII") << "abc" << 3ll;
    QTest::newRow("accented") << QString::fromUtf8("Très") << 4ll;
    // This string is a, one four-byte UTF-8 character stored as two UTF-16 units, and z: four
    // units but three characters.
    QTest::newRow("emoji counts once") << QString::fromUtf8("a\xF0\x9F\x98\x80z") << 3ll;
    QTest::newRow("two emoji") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x8E\x89") << 2ll;
    QTest::newRow("lone surrogate counts") << QString(QChar(0xD800)) << 1ll;
}

void ReviewFormTest::characterCount()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(ReviewForm::characterCount(text), expected);
}

// counterMarkup splits the localised template at its first %1. The text before it goes in a grey
// font tag. The number goes in a blue tag when more than zero remain, and in a red one at zero or
// below. The text after, up to any second %1, goes in another grey tag. In every row all three
// tags appear, even when they are empty, so the number is always the middle tag.
void ReviewFormTest::counterMarkup_data()
{
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("localised");
    QTest::addColumn<QString>("expected");

    const QString grey = R"(<font color="#717980" face="Arial, Helvetica, Verdana" size="11">)";
    const QString blue = R"(<font color="#003DB8" face="Arial, Helvetica, Verdana" size="11">)";
    const QString red = R"(<font color="#C83400" face="Arial, Helvetica, Verdana" size="11">)";
    const QString end = "</font>";
    QTest::newRow("24 left") << 24ll << "%1 characters remaining"
                             << grey + end + blue + "24" + end + grey + " characters remaining" + end;
    QTest::newRow("0 left is red") << 0ll << "%1 characters remaining"
                                   << grey + end + red + "0" + end + grey + " characters remaining" + end;
    QTest::newRow("-6 left") << -6ll << "%1 characters remaining"
                             << grey + end + red + "-6" + end + grey + " characters remaining" + end;
    // The number is written without a thousands separator, unlike the review count in
    // RatingSummary.
    QTest::newRow("no thousands separator") << 1004ll << "%1 left"
                                            << grey + end + blue + "1004" + end + grey + " left" + end;
    QTest::newRow("placeholder in the middle") << 5ll << "Noch %1 Zeichen"
                                               << grey + "Noch " + end + blue + "5" + end + grey + " Zeichen" + end;
    // With no %1, the whole template becomes the head, and the number follows it with an empty
    // grey tail.
    QTest::newRow("no placeholder") << 5ll << "Characters:" << grey + "Characters:" + end + blue + "5" + end + grey + end;
    // Text after a second %1 is dropped, and that second %1 is not replaced.
    QTest::newRow("second placeholder ends the tail")
        << 5ll << "a %1 b %1 c" << grey + "a " + end + blue + "5" + end + grey + " b " + end;
}

void ReviewFormTest::counterMarkup()
{
    QFETCH(qint64, remaining);
    QFETCH(QString, localised);
    QFETCH(QString, expected);
    QCOMPARE(ReviewForm::counterMarkup(remaining, localised), expected);
}

// Each button is max(100, measure + 20) wide. Submit ends at 400 in the 420-wide window, and
// Cancel ends 21 pixels left of Submit. For 94 and 41: Submit is 114 wide at 420 - 20 - 114 = 286,
// and Cancel is 100 wide at 286 - 21 - 100 = 165.
void ReviewFormTest::bottomButtons_data()
{
    QTest::addColumn<qint64>("submitMeasure");
    QTest::addColumn<qint64>("cancelMeasure");
    QTest::addColumn<QList<int>>("expected"); // submit left, width, cancel left, width

    QTest::newRow("94 and 41") << 94ll << 41ll << QList<int>{286, 114, 165, 100};
    QTest::newRow("60 and 41") << 60ll << 41ll << QList<int>{300, 100, 179, 100};
    // 80 + 20 equals the 100 minimum, so Submit keeps its usual place at 300. 81 + 20 = 101 widens
    // Cancel and moves it to 300 - 21 - 101 = 178.
    QTest::newRow("80 exactly") << 80ll << 81ll << QList<int>{300, 100, 178, 101};
    QTest::newRow("nothing to measure") << 0ll << 0ll << QList<int>{300, 100, 179, 100};
}

void ReviewFormTest::bottomButtons()
{
    QFETCH(qint64, submitMeasure);
    QFETCH(qint64, cancelMeasure);
    QFETCH(QList<int>, expected);
    const ReviewForm::ButtonPlaces places = ReviewForm::bottomButtons(420, submitMeasure, cancelMeasure);
    QCOMPARE((QList<int>{places.submitLeft, places.submitWidth, places.cancelLeft, places.cancelWidth}), expected);
}

// Only a complete reply whose body is exactly the byte 1 is Accepted, whatever the HTTP status. A
// trailing line feed, an empty body or markup containing 1 is Refused. A reply that is not
// complete is Failed.
void ReviewFormTest::outcome_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");

    const int accepted = int(ReviewForm::Outcome::Accepted);
    const int refused = int(ReviewForm::Outcome::Refused);
    const int failed = int(ReviewForm::Outcome::Failed);
    QTest::newRow("1") << true << 200 << QByteArray("1") << accepted;
    QTest::newRow("1 with status 404") << true << 404 << QByteArray("1") << accepted;
    QTest::newRow("0") << true << 200 << QByteArray("0") << refused;
    QTest::newRow("1 and a line feed") << true << 200 << QByteArray("1\n") << refused;
    QTest::newRow("empty") << true << 200 << QByteArray() << refused;
    QTest::newRow("error page") << true << 500 << QByteArray("<html>1</html>") << refused;
    QTest::newRow("no reply") << false << 0 << QByteArray() << failed;
}

void ReviewFormTest::outcome()
{
    QFETCH(bool, complete);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    ServiceReply reply;
    reply.complete = complete;
    reply.status = status;
    reply.body = body;
    QCOMPARE(int(ReviewForm::outcomeOf(reply)), expected);
}

// The message is the rating's stars, a spaced dash and the title. An empty title still leaves the
// dash and the trailing space.
void ReviewFormTest::thankYouMessage()
{
    QCOMPARE(ReviewForm::thankYouMessage(4, QStringLiteral("Great app")), stars(4) + " - Great app");
    QCOMPARE(ReviewForm::thankYouMessage(1, QString()), stars(1) + " - ");
}

BRELLUM_TEST(RatingSummaryTest)
BRELLUM_TEST(ReviewFormTest)
#include "tst_reviewrules.moc"
