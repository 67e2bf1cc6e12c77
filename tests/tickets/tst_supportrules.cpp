/*
 * Tests the knowledge-base, layout and ticket rules as plain functions, with no window shown. Each
 * data function lists inputs and expected results, and its slot fetches one row at a time and
 * compares. The knowledge-base class feeds raw service replies through the parsers and the row
 * model. The layout class checks the splitter, button and window-placement arithmetic. The ticket
 * class checks the form's fields, its send rule and the outcome of a reply. All three classes
 * register with the shared runner at the end.
 */
#include "platform/webservice.h"
#include "support/knowledgebase.h"
#include "support/knowledgebasemodel.h"
#include "support/supportlayout.h"
#include "support/supportservice.h"
#include "support/testmain.h"
#include "support/ticketform.h"
#include "support/webforms.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QtTest>

using KnowledgeBase::Article;

// addColumn and QFETCH can carry a list of articles in a data row only once it is declared as a
// metatype.
Q_DECLARE_METATYPE(QList<Article>)

namespace {

// Builds a string of two regional-indicator code points, which fonts draw as one flag. fromUcs4 is
// given the count 2 because the array has no terminating zero.
QString flag(char32_t a, char32_t b)
{
    const char32_t pair[] = {a, b};
    return QString::fromUcs4(pair, 2);
}

} // namespace

// Reading the knowledge base's replies and drawing its rows.
class KnowledgeBaseRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void parseList_data();
    void parseList();
    void articlePage_data();
    void articlePage();
    void flagsAndPictures_data();
    void flagsAndPictures();
    void stripes();
    void pictureTop();
    void addresses_data();
    void addresses();
    void modelRows();
};

// Each reply line is tab-separated into id, a second field that the parser drops, flag code, title
// and media kind; the remaining four become the article's fields in that order. For example,
// "17\t2024-03-18\t0\t...\t1" gives {"17", "0", title, "1"}.
void KnowledgeBaseRulesTest::parseList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<Article>>("articles");

    const Article a17{"17", "0", "Installing Brellum on Linux", "1"};
    const Article a42{"42", "2", "Exporter le tableau d'amortissement", "1"};
    QTest::newRow("two lines, each ended by a line feed")
        << QByteArray("17\t2024-03-18\t0\tInstalling Brellum on Linux\t1\n"
                      "42\tx\t2\tExporter le tableau d'amortissement\t1\n")
        << QList<Article>{a17, a42};
    QTest::newRow("last line without a line feed")
        << QByteArray("17\t2024-03-18\t0\tInstalling Brellum on Linux\t1") << QList<Article>{a17};
    QTest::newRow("empty lines between and after") << QByteArray("\n17\t\t0\tInstalling Brellum on Linux\t1\n\n\n")
                                                   << QList<Article>{a17};
    // Lines with fewer than five fields are skipped rather than treated as errors.
    // "99\t2024\t0\tNo media field" has four fields and "just words" has one, so only 17 and 42
    // remain.
    QTest::newRow("short lines left out")
        << QByteArray("17\t2024-03-18\t0\tInstalling Brellum on Linux\t1\n99\t2024\t0\tNo media field\n"
                      "just words\n42\tx\t2\tExporter le tableau d'amortissement\t1\n")
        << QList<Article>{a17, a42};
    QTest::newRow("fields after the fifth not read")
        << QByteArray("17\tx\t0\tInstalling Brellum on Linux\t1\textra\tmore\n") << QList<Article>{a17};
    // The CR before the line feed must not stay in the media field, or the article would carry
    // "1\r" and compare unequal.
    QTest::newRow("CR LF line ends") << QByteArray("17\tx\t0\tInstalling Brellum on Linux\t1\r\n")
                                     << QList<Article>{a17};
    QTest::newRow("UTF-8 title") << QByteArray("61\tx\t1\tImprimir el cuadro de amortizaci\xC3\xB3n\t0\n")
                                 << QList<Article>{{"61", "1", QStringLiteral("Imprimir el cuadro de amortización"), "0"}};
    // Five empty fields still make a full line, so it yields one article of empty strings instead
    // of being dropped.
    QTest::newRow("empty fields kept") << QByteArray("\t\t\t\t\n") << QList<Article>{{"", "", "", ""}};
    QTest::newRow("empty reply") << QByteArray() << QList<Article>{};
    // An HTML error page has no tabs, so it parses to no articles instead of failing.
    QTest::newRow("error page") << QByteArray("<html><body>Internal error</body></html>\n") << QList<Article>{};
}

void KnowledgeBaseRulesTest::parseList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<Article>, articles);
    QCOMPARE(KnowledgeBase::parseList(reply), articles);
}

// The fifth tab-separated field of an article reply is UTF-8 HTML in Base64. The page holds
// accents, guillemets, the euro sign and a flag, to show that the decoding is UTF-8 throughout.
void KnowledgeBaseRulesTest::articlePage_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("page");

    const QString french = QStringLiteral("<p>Le séparateur décimal — « 1 234,56 € » 🇫🇷</p>");
    const QByteArray encoded = french.toUtf8().toBase64();
    QTest::newRow("fifth field, UTF-8 in Base64") << "42\tx\t2\tTitre\t" + encoded << french;
    QTest::newRow("line feed after it") << "42\tx\t2\tTitre\t" + encoded + "\n" << french;
    // Only tabs split the fields. Here the line feeds sit inside the second and fourth fields, and
    // the fifth field is still the encoded page.
    QTest::newRow("line feeds separate nothing") << "42\tx\n\t2\tTitre\n\t" + encoded << french;
    QTest::newRow("sixth field not read") << "42\tx\t2\tTitre\t" + encoded + "\tsixth" << french;
    // A missing or empty fifth field, or an empty reply, gives a null page rather than an error.
    QTest::newRow("four fields") << QByteArray("42\tx\t2\tTitre") << QString();
    QTest::newRow("empty fifth field") << QByteArray("42\tx\t2\tTitre\t") << QString();
    QTest::newRow("empty reply") << QByteArray() << QString();
}

void KnowledgeBaseRulesTest::articlePage()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, page);
    QCOMPARE(KnowledgeBase::articlePage(reply), page);
}

// Codes 0 to 4 each map to one flag text and one picture name, and anything else maps to empty.
// That includes "00" and "2 " with a trailing blank, so the code is compared as an exact string,
// not read as a number.
void KnowledgeBaseRulesTest::flagsAndPictures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");

    QTest::newRow("0 United States") << "0" << flag(0x1F1FA, 0x1F1F8) << "Flag_US";
    QTest::newRow("1 Spain") << "1" << flag(0x1F1EA, 0x1F1F8) << "Flag_ES";
    QTest::newRow("2 France") << "2" << flag(0x1F1EB, 0x1F1F7) << "Flag_FR";
    QTest::newRow("3 Germany") << "3" << flag(0x1F1E9, 0x1F1EA) << "Flag_DE";
    QTest::newRow("4 Italy") << "4" << flag(0x1F1EE, 0x1F1F9) << "Flag_IT";
    QTest::newRow("5") << "5" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("00 is not 0") << "00" << "" << "";
    QTest::newRow("blank after") << "2 " << "" << "";
}

void KnowledgeBaseRulesTest::flagsAndPictures()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    QCOMPARE(KnowledgeBase::flagText(code), text);
    QCOMPARE(KnowledgeBase::flagPicture(code), picture);

    // The pictures the list draws are the program's own.
    for (const QString &name : {KnowledgeBase::flagPicture(code), KnowledgeBase::rowPicture(),
                                KnowledgeBase::mediaPicture("1"), KnowledgeBase::mediaPicture("2")}) {
        // Empty names are skipped because codes without a flag have no picture; every other name
        // must exist as an SVG in the resources.
        if (!name.isEmpty())
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(name)), qPrintable(name));
    }
    QCOMPARE(KnowledgeBase::mediaPicture("1"), QStringLiteral("Icon_Screenshot"));
    QCOMPARE(KnowledgeBase::mediaPicture("2"), QStringLiteral("Icon_YouTube"));
    QCOMPARE(KnowledgeBase::mediaPicture("0"), QString());
    // The media kind is also an exact match, so "1\r" gets no picture; this is why the parser must
    // strip CRs.
    QCOMPARE(KnowledgeBase::mediaPicture("1\r"), QString());
    QCOMPARE(KnowledgeBase::mediaPicture("3"), QString());
}

// Rows alternate grey and white, starting with grey at row 0. A selected row turns blue whatever
// its index, and its text turns white instead of black.
void KnowledgeBaseRulesTest::stripes()
{
    const QColor grey(0xF5, 0xF5, 0xF5);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor blue(0x2E, 0x8A, 0xF7);
    QCOMPARE(KnowledgeBase::background(0, false), grey);
    QCOMPARE(KnowledgeBase::background(1, false), white);
    QCOMPARE(KnowledgeBase::background(2, false), grey);
    QCOMPARE(KnowledgeBase::background(1, true), blue);
    QCOMPARE(KnowledgeBase::textColour(true), white);
    QCOMPARE(KnowledgeBase::textColour(false), QColor(0, 0, 0));
}

void KnowledgeBaseRulesTest::pictureTop()
{
    // The picture is centred in the row without rounding: (20 − 16) / 2 = 2 and (20 − 15) / 2 =
    // 2.5.
    QCOMPARE(KnowledgeBase::pictureTop(20, 16), 2.0);
    QCOMPARE(KnowledgeBase::pictureTop(20, 15), 2.5);
}

// The value replaces the placeholder percent-encoded, so "1 7&sku=9" becomes "1%207%26sku%3D9" and
// cannot add a query item of its own. Each row also checks that the query keeps exactly one item.
void KnowledgeBaseRulesTest::addresses_data()
{
    QTest::addColumn<QString>("pathTemplate");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");

    QTest::newRow("list") << KnowledgeBase::listPathTemplate() << "[sku]" << "2"
                          << "https://www.example.com/store/get_knowledge_base.php?sku=2";
    QTest::newRow("article 17") << KnowledgeBase::articlePathTemplate() << KnowledgeBase::articlePlaceholder() << "17"
                                << "https://www.example.com/store/get_knowledge_base.php?id=17";
    QTest::newRow("id with a blank and an ampersand")
        << KnowledgeBase::articlePathTemplate() << KnowledgeBase::articlePlaceholder() << "1 7&sku=9"
        << "https://www.example.com/store/get_knowledge_base.php?id=1%207%26sku%3D9";
    QTest::newRow("empty id") << KnowledgeBase::articlePathTemplate() << KnowledgeBase::articlePlaceholder() << ""
                              << "https://www.example.com/store/get_knowledge_base.php?id=";
}

void KnowledgeBaseRulesTest::addresses()
{
    QFETCH(QString, pathTemplate);
    QFETCH(QString, placeholder);
    QFETCH(QString, value);
    QFETCH(QString, address);
    // The host is cleared before the comparisons, because a failing QCOMPARE returns at once and
    // would otherwise leave it set for later tests.
    WebService::setHost(QStringLiteral("www.example.com"));
    const QUrl url = WebForms::serviceAddress(pathTemplate, placeholder, value);
    WebService::setHost(QString());
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded).size(), 1);
}

void KnowledgeBaseRulesTest::modelRows()
{
    KnowledgeBaseModel model;
    // The tester checks the model's consistency on every change and reports through QtTest, so a
    // wrong insertion signal or a bad index fails this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Media kinds 1, 2 and 0 and flag codes 0, 2 and 9 cover a picture of each kind and a row that
    // has neither.
    model.append(KnowledgeBase::parseList("17\tx\t0\tInstalling\t1\n42\tx\t2\tExporter\t2\n58\tx\t9\tOther\t0\n"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);

    auto cell = [&model](int row, int column, int role) { return model.data(model.index(row, column), role); };
    QCOMPARE(cell(1, 0, Qt::DisplayRole).toString(), QStringLiteral("Exporter"));
    QCOMPARE(cell(1, 0, KnowledgeBaseModel::ArticleIdRole).toString(), QStringLiteral("42"));
    // Column 0 decorates every title with the same document picture. Column 1 shows the media only
    // as a picture, with no text, and column 2 shows the flag as both text and picture.
    QCOMPARE(cell(1, 0, KnowledgeBaseModel::PictureNameRole).toString(), QStringLiteral("Icon_Doc_Grey"));
    QCOMPARE(cell(1, 1, KnowledgeBaseModel::PictureNameRole).toString(), QStringLiteral("Icon_YouTube"));
    QCOMPARE(cell(1, 1, KnowledgeBaseModel::MediaKindRole).toString(), QStringLiteral("2"));
    QVERIFY(cell(1, 1, Qt::DisplayRole).toString().isEmpty());
    QCOMPARE(cell(1, 2, Qt::DisplayRole).toString(), flag(0x1F1EB, 0x1F1F7));
    QCOMPARE(cell(1, 2, KnowledgeBaseModel::PictureNameRole).toString(), QStringLiteral("Flag_FR"));
    // Row 2 has flag code 9 and media kind 0, so its flag cell is empty and neither of its picture
    // cells has a decoration.
    QVERIFY(cell(2, 2, Qt::DisplayRole).toString().isEmpty());
    QVERIFY(!cell(2, 2, Qt::DecorationRole).isValid());
    QVERIFY(!cell(2, 1, Qt::DecorationRole).isValid());

    // Every title starts bold; an opened one turns plain and stays so.
    for (int row = 0; row < 3; ++row)
        QVERIFY(qvariant_cast<QFont>(cell(row, 0, Qt::FontRole)).bold());
    // Marking the same row twice emits dataChanged only once: the second call finds the row
    // already plain and changes nothing.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.markOpened(1);
    model.markOpened(1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!qvariant_cast<QFont>(cell(1, 0, Qt::FontRole)).bold());
    QVERIFY(qvariant_cast<QFont>(cell(0, 0, Qt::FontRole)).bold());

    // Rows added later go after the others, bold.
    model.append(KnowledgeBase::parseList("61\tx\t1\tImprimir\t0"));
    // Appending keeps the earlier rows and their opened state, and the new row goes in at index 3.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.article(3).id, QStringLiteral("61"));
    QVERIFY(qvariant_cast<QFont>(cell(3, 0, Qt::FontRole)).bold());
}

// The support window's layout and remembered place.
class SupportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void aroundSplitter_data();
    void aroundSplitter();
    void splitterAfterResize_data();
    void splitterAfterResize();
    void clampedSplitter_data();
    void clampedSplitter();
    void contactButton_data();
    void contactButton();
    void restoredBounds_data();
    void restoredBounds();
};

// In every row, listHeight is top − 22, viewTop is top + 20 and viewHeight is height − top − 77.
// For the form, 272 and 600 give 250, 292 and 251.
void SupportLayoutTest::aroundSplitter_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("viewTop");
    QTest::addColumn<int>("viewHeight");

    QTest::newRow("the form") << 272 << 600 << 250 << 292 << 251;
    QTest::newRow("dragged to 400 in 700") << 400 << 700 << 378 << 420 << 223;
    QTest::newRow("at the limit of 800") << 550 << 800 << 528 << 570 << 173;
}

void SupportLayoutTest::aroundSplitter()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, listHeight);
    QFETCH(int, viewTop);
    QFETCH(int, viewHeight);
    const SupportLayout::AroundSplitter places = SupportLayout::aroundSplitter(top, height);
    QCOMPARE(places.listHeight, listHeight);
    QCOMPARE(places.viewTop, viewTop);
    QCOMPARE(places.viewHeight, viewHeight);
}

// The splitter may sit at most 250 above the bottom. In a 700-high window, a splitter at 500 moves
// up to 700 − 250 = 450, while 350 in 600 is exactly at the limit and stays. A taller window never
// moves it down.
void SupportLayoutTest::splitterAfterResize_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("after");

    QTest::newRow("room enough") << 272 << 600 << 272;
    QTest::newRow("exactly at the limit") << 350 << 600 << 350;
    QTest::newRow("pushed up") << 500 << 700 << 450;
    QTest::newRow("enlarging never moves it") << 300 << 2000 << 300;
}

void SupportLayoutTest::splitterAfterResize()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, after);
    QCOMPARE(SupportLayout::splitterTopAfterResize(top, height), after);
}

// A stored top is clamped to the range from 250 to height − 250, so in 700, 650 gives 450 and 100
// gives 250. Values outside int, up to the qint64 extremes, must clamp the same way without
// overflowing first.
void SupportLayoutTest::clampedSplitter_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");

    QTest::newRow("within") << qint64(400) << 700 << 400;
    QTest::newRow("below the least room under it") << qint64(650) << 700 << 450;
    QTest::newRow("above the least room over it") << qint64(100) << 700 << 250;
    QTest::newRow("negative") << qint64(-300) << 600 << 250;
    QTest::newRow("beyond int") << (qint64(1) << 40) << 600 << 350;
    QTest::newRow("huge") << std::numeric_limits<qint64>::max() << 600 << 350;
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << 600 << 250;
}

void SupportLayoutTest::clampedSplitter()
{
    QFETCH(qint64, stored);
    QFETCH(int, height);
    QFETCH(int, top);
    QCOMPARE(SupportLayout::clampSplitterTop(stored, height), top);
}

// The button is as wide as the caption plus 40 and ends 20 from the right edge: caption 87 gives
// width 127, and in a 600-wide window, left 600 − 20 − 127 = 453.
void SupportLayoutTest::contactButton_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qint64>("caption");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");

    QTest::newRow("form") << 600 << qint64(87) << 453 << 127;
    QTest::newRow("wider window") << 900 << qint64(87) << 753 << 127;
    QTest::newRow("long caption") << 600 << qint64(200) << 340 << 240;
}

void SupportLayoutTest::contactButton()
{
    QFETCH(int, windowWidth);
    QFETCH(qint64, caption);
    QFETCH(int, left);
    QFETCH(int, width);
    const SupportLayout::ButtonPlace place = SupportLayout::contactButton(windowWidth, caption);
    QCOMPARE(place.left, left);
    QCOMPARE(place.width, width);
    QCOMPARE(place.left + place.width, windowWidth - 20);
}

// Each row stores left, top, width and height as qint64 and expects either no restored bounds or
// the given rectangle. The frame margins are the window decoration around the stored area.
void SupportLayoutTest::restoredBounds_data()
{
    QTest::addColumn<QList<ScreenRecord>>("screens");
    QTest::addColumn<QList<qint64>>("stored"); // left, top, width, height
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QRect>("bounds");

    // A 1920 x 1080 screen with a 30-point panel at its top, and a second
    // one to its right.
    const ScreenRecord main{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
    const ScreenRecord right{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
    const QList<ScreenRecord> one{main};
    const QList<ScreenRecord> two{main, right};
    const QMargins none;
    const QMargins frame(1, 28, 1, 1);

    // All-zero values are a first run: the window goes to the top-left corner of the available
    // area, below the 30-point panel, at the 600 × 600 minimum.
    QTest::newRow("first run: raised to the available corner, minimum size")
        << one << QList<qint64>{0, 0, 0, 0} << none << true << QRect(0, 30, 600, 600);
    QTest::newRow("as stored") << one << QList<qint64>{100, 120, 900, 700} << none << true
                               << QRect(100, 120, 900, 700);
    QTest::newRow("width 550 is the minimum 600") << one << QList<qint64>{100, 120, 550, 700} << none << true
                                                  << QRect(100, 120, 600, 700);
    QTest::newRow("negative size is the minimum") << one << QList<qint64>{100, 120, -5, -900} << none << true
                                                  << QRect(100, 120, 600, 600);
    QTest::newRow("on the second screen") << two << QList<qint64>{2000, 100, 800, 700} << frame << true
                                          << QRect(2000, 100, 800, 700);
    // The top is raised to 30 + 28 so the title bar stays below the panel, and the height shrinks
    // to 1050 − 28 − 1 = 1021 so that the frame fits the available area.
    QTest::newRow("taller than its screen: fits it, title bar in sight")
        << one << QList<qint64>{100, 200, 800, 2000} << frame << true << QRect(100, 58, 800, 1021);
    // The left edge moves to 1920 − 1 − 800 = 1119, so the window and its one-point right frame
    // end at the screen edge.
    QTest::newRow("running past the right edge moves left")
        << one << QList<qint64>{1800, 100, 800, 700} << frame << true << QRect(1119, 100, 800, 700);
    // Huge sizes clamp to the whole available area, corner included, rather than overflowing.
    QTest::newRow("huge numbers clamped") << one
                                          << QList<qint64>{100, 100, std::numeric_limits<qint64>::max(),
                                                           std::numeric_limits<qint64>::max()}
                                          << none << true << QRect(0, 30, 1920, 1050);
    // A window lying wholly off every screen is not restored at all, while the most negative
    // corner is pulled onto the main screen instead.
    QTest::newRow("beyond the right edge of every screen: left alone")
        << two << QList<qint64>{5000, 100, 800, 700} << none << false << QRect();
    QTest::newRow("below every screen: left alone")
        << one << QList<qint64>{100, 5000, 800, 700} << none << false << QRect();
    QTest::newRow("most negative corner: raised onto the main screen")
        << one << QList<qint64>{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(), 800, 700}
        << none << true << QRect(0, 30, 800, 700);
}

void SupportLayoutTest::restoredBounds()
{
    QFETCH(QList<ScreenRecord>, screens);
    QFETCH(QList<qint64>, stored);
    QFETCH(QMargins, frame);
    QFETCH(bool, restored);
    QFETCH(QRect, bounds);
    // restoredBounds gets the form's own size as its minimum, which the rows above expect to be
    // 600 × 600.
    SupportLayout::Stored values;
    values.left = stored.at(0);
    values.top = stored.at(1);
    values.width = stored.at(2);
    values.height = stored.at(3);
    const std::optional<QRect> result =
        SupportLayout::restoredBounds(values, QSize(SupportLayout::kWidth, SupportLayout::kHeight), frame, screens);
    QCOMPARE(result.has_value(), restored);
    if (restored)
        QCOMPARE(*result, bounds);
}

// What a ticket sends, and when it may be sent.
class TicketRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void categories();
    void sendEnabled_data();
    void sendEnabled();
    void systemField_data();
    void systemField();
    void fieldsInOrder();
    void token();
    void outcome_data();
    void outcome();
};

// The seven labels and their tags must keep this order. The tag is what the form sends as
// severity, as fieldsInOrder shows with "2;Setup troubles".
void TicketRulesTest::categories()
{
    QStringList labels;
    QStringList tags;
    for (const TicketForm::Category &category : TicketForm::categories()) {
        labels << category.label;
        tags << category.tag;
    }
    QCOMPARE(labels, QStringList({"Incorrect Functionnality (Bug Report)", "Troubles with setup", "Feature Request",
                                  "Feedback", "Crash", "Cosmetic", "Miscellaneous"}));
    QCOMPARE(tags, QStringList({"1;Bug Report", "2;Setup troubles", "3;Feature Request", "4;Feedback", "5;Crash",
                                "6;Cosmetic", "8;Miscellaneous"}));
    QCOMPARE(TicketForm::kInitialCategory, 1);
}

// Sending needs a category index of 0 or more, and each of the four texts must hold something
// other than white space. Tabs, line breaks and the no-break space all count as blank.
void TicketRulesTest::sendEnabled_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("all four") << 1 << "Ann" << "a@b.c" << "Crash" << "It fell over." << true;
    QTest::newRow("one character each") << 0 << "A" << "b" << "c" << "d" << true;
    QTest::newRow("no category") << -1 << "Ann" << "a@b.c" << "Crash" << "It fell over." << false;
    QTest::newRow("no name") << 1 << "" << "a@b.c" << "Crash" << "It fell over." << false;
    QTest::newRow("blank e-mail") << 1 << "Ann" << "   " << "Crash" << "It fell over." << false;
    QTest::newRow("subject of tabs") << 1 << "Ann" << "a@b.c" << "\t\t" << "It fell over." << false;
    QTest::newRow("message of line breaks") << 1 << "Ann" << "a@b.c" << "Crash" << "\n \r\n" << false;
    QTest::newRow("no-break space only") << 1 << "\u00A0" << "a@b.c" << "Crash" << "x" << false;
    // Leading blanks are allowed, and as fieldsInOrder shows, they are sent untrimmed.
    QTest::newRow("leading blank") << 6 << " Ann" << "a@b.c" << "Crash" << "x" << true;
}

void TicketRulesTest::sendEnabled()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, subject);
    QFETCH(QString, message);
    QFETCH(bool, enabled);
    QCOMPARE(TicketForm::sendEnabled(category, name, email, subject, message), enabled);
}

// The system field is "lnx" followed by the kernel's first two numbers, then ";Linux " followed by
// the version text; "6.1.0-18-amd64" gives lnx6.1.
void TicketRulesTest::systemField_data()
{
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("field");

    QTest::newRow("Debian") << "6.1.0-18-amd64" << "6.1.0 Debian GNU/Linux 12 (bookworm)"
                            << "lnx6.1;Linux 6.1.0 Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("two numbers") << "5.15" << "5.15.0" << "lnx5.15;Linux 5.15.0";
    // A missing number becomes 0, leading zeros drop out, and a number too long to read counts as
    // 0, so "99999999999999999999.2" gives lnx0.2.
    QTest::newRow("one number") << "7" << "7.0.0" << "lnx7.0;Linux 7.0.0";
    QTest::newRow("no numbers") << "unknown" << "0.0.0" << "lnx0.0;Linux 0.0.0";
    QTest::newRow("leading zero") << "06.01.3" << "6.1.3" << "lnx6.1;Linux 6.1.3";
    QTest::newRow("too long a number") << "99999999999999999999.2" << "0.2.0" << "lnx0.2;Linux 0.2.0";
}

void TicketRulesTest::systemField()
{
    QFETCH(QString, kernel);
    QFETCH(QString, version);
    QFETCH(QString, field);
    QCOMPARE(TicketForm::systemField(kernel, version), field);
}

void TicketRulesTest::fieldsInOrder()
{
    TicketForm::Entry entry;
    entry.name = QStringLiteral(" Ann Lee");
    entry.email = QStringLiteral("ann@example.org");
    entry.severity = QStringLiteral("2;Setup troubles");
    entry.subject = QStringLiteral("Install");
    entry.message = QStringLiteral("Line one\nligne deux é");
    QStringList names;
    QStringList values;
    for (const WebForms::FormField &field : TicketForm::fields(entry, QStringLiteral("lnx6.1;Linux 6.1.0"), "T")) {
        names << field.name;
        values << field.value;
    }
    // The eleven fields go out in this fixed order. The form fills in the product, version,
    // priority and submit values itself and passes the token through.
    QCOMPARE(names, QStringList({"name", "email", "product", "version", "system", "severity", "subject", "message",
                                 "priority", "submit", "token"}));
    QCOMPARE(values, QStringList({" Ann Lee", "ann@example.org", "2;Brellum", "2.9.2", "lnx6.1;Linux 6.1.0",
                                  "2;Setup troubles", "Install", "Line one\nligne deux é", "Normal", "submit", "T"}));
}

// Only the token's length is checked, because its value is a build setting. The default system
// field is checked only for its fixed parts, because the rest depends on the machine running the
// test.
void TicketRulesTest::token()
{
    // The build's setting, 26 characters as the service expects.
    QCOMPARE(TicketForm::token().size(), 26);
    QCOMPARE(TicketForm::systemField().left(3), QStringLiteral("lnx"));
    QVERIFY(TicketForm::systemField().contains(QStringLiteral(";Linux ")));
}

// Only a complete reply whose body is exactly "1" counts as filed. Any other complete body, even
// "1\n" or an empty one, is a refusal, and an incomplete reply is a failure whatever its body.
void TicketRulesTest::outcome_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outcome");

    using TicketForm::Outcome;
    QTest::newRow("1") << true << QByteArray("1") << int(Outcome::Filed);
    QTest::newRow("0") << true << QByteArray("0") << int(Outcome::Refused);
    QTest::newRow("1 and a line feed") << true << QByteArray("1\n") << int(Outcome::Refused);
    QTest::newRow("empty") << true << QByteArray() << int(Outcome::Refused);
    QTest::newRow("no reply") << false << QByteArray() << int(Outcome::Failed);
}

void TicketRulesTest::outcome()
{
    QFETCH(bool, complete);
    QFETCH(QByteArray, body);
    QFETCH(int, outcome);
    ServiceReply reply;
    reply.complete = complete;
    reply.body = body;
    QCOMPARE(int(TicketForm::outcomeOf(reply)), outcome);
}

BRELLUM_TEST(KnowledgeBaseRulesTest)
BRELLUM_TEST(SupportLayoutTest)
BRELLUM_TEST(TicketRulesTest)
#include "tst_supportrules.moc"
