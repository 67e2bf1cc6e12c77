/*
 * Checks MarkupRenderer's measuring and drawing of tagged text rows against metrics taken from
 * LabelFonts, so each expected number is built from the same font helpers the test installs. Each
 * data function fills a table of rows, scales and look settings, and the matching slot fetches one
 * row, builds a renderer through makeRenderer and compares widths, heights, pictures or the
 * LinkRecord list that drawText and drawRow fill. Picture checks read ink through topInk and
 * hasInk, which look only at alpha. initTestCase runs first and skips the whole class when the
 * fonts are missing, since every expected metric depends on them.
 */
#include "labelfonts.h"
#include "support/testmain.h"
#include "widgets/markup.h"
#include "widgets/markuprenderer.h"

#include <QtTest>

#include <cmath>

using LabelFonts::advance;
using LabelFonts::font;
using LabelFonts::lineHeight;

namespace {

// Font family the expected metrics use for rows whose face attribute is Serifface; those rows pass
// only if the renderer draws in this family for that name.
const QString kSerif = QStringLiteral("DejaVu Serif");

// Defaults are scale 1, a 400-point label and a default LabelLook. The arguments come in a
// different order than MarkupRenderer's constructor takes them, so tests can override only the
// scale.
MarkupRenderer makeRenderer(double scale = 1.0, double widthPoints = 400.0, LabelLook look = {})
{
    return MarkupRenderer(look, scale, widthPoints);
}

// Topmost row of the picture with any ink in columns [x0, x1), or -1.
int topInk(const QImage &picture, int x0, int x1)
{
    // Rows are scanned from the top, so the first hit is the topmost inked row. The column range
    // is clamped to the picture, so a range past either edge reads nothing outside it, and an
    // empty range gives -1.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, picture.width()); ++x) {
            // Only alpha counts as ink, so any fully transparent pixel is empty whatever its
            // colour.
            if (qAlpha(picture.pixel(x, y)) > 0)
                return y;
        }
    }
    return -1;
}

bool hasInk(const QImage &picture, int x0, int x1)
{
    return topInk(picture, x0, x1) >= 0;
}

} // namespace

class MarkupRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void textWidth_data();
    void textWidth();
    void textHeight_data();
    void textHeight();
    void textWidthWithin_data();
    void textWidthWithin();
    void largest_data();
    void largest();

    void nothingForSizesOfZeroOrLess_data();
    void nothingForSizesOfZeroOrLess();
    void whatIsMeasuredIsDrawn_data();
    void whatIsMeasuredIsDrawn();
    void rowPictureHasTheMeasuredSize();
    void alignmentGeometry_data();
    void alignmentGeometry();
    void verticalAlignment_data();
    void verticalAlignment();
    void defaultAndLeftAlikeAndUnknownDrawsNothing();
    void linkRecords_data();
    void linkRecords();
    void linkRecordInTheSecondRowAtScale2();
    void openLinkIsDrawnButNotRecorded();
    void lettersOfDifferentSizesShareTheTop();
    void rowsWiderThanTheLimitAreCut();
    void hugeFontsStayCheap();
    void narrowLabelDrawsNoRow();
};

void MarkupRendererTest::initTestCase()
{
    // A QSKIP in initTestCase skips every test function of the class, not just this one.
    if (!LabelFonts::install())
        QSKIP("DejaVu fonts (fonts-dejavu-core) are not installed");
}

void MarkupRendererTest::textWidth_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("expected");

    // The default size is 12 at scale 1, and sizes multiply by the scale: size 20 at scale 2 is
    // measured with font(40). Each width is 2 plus characterSpacing times the advance, so empty
    // and tag-only rows still measure 2, and spacing -1 subtracts the advance.
    const QFont base = font(12);
    QTest::newRow("empty") << "" << 1.0 << 1.0 << 2.0;
    QTest::newRow("tags only") << "<b></b>" << 1.0 << 1.0 << 2.0;
    QTest::newRow("two letters, spacing 1.5") << "ab" << 1.0 << 1.5 << 2.0 + 1.5 * advance("ab", base);
    QTest::newRow("negative spacing") << "ab" << 1.0 << -1.0 << 2.0 - advance("ab", base);
    QTest::newRow("second letter bold")
        << "a<b>b</b>" << 1.0 << 1.0 << 2.0 + advance("a", base) + advance("b", font(12, true));
    QTest::newRow("bold italic")
        << "<i><b>W</b></i>" << 1.0 << 1.0 << 2.0 + advance("W", font(12, true, true));
    QTest::newRow("size 20 at scale 2")
        << "<font size=20>H</font>" << 2.0 << 1.0 << 2.0 + advance("H", font(40));
    // Only the innermost size applies: size 10 at scale 2 gives font(20), and the outer 20 has no
    // effect.
    QTest::newRow("nested sizes: inner wins")
        << "<font size=20><font size=10>H</font></font>" << 2.0 << 1.0 << 2.0 + advance("H", font(20));
    // A tag with no name still consumes its '<', but its '>' is measured as text, so "a<>b"
    // measures as "a>b".
    QTest::newRow("empty tag: its > is measured")
        << "a<>b" << 1.0 << 1.0 << 2.0 + advance("a>b", base);
    // A '<' with no '>' after it is dropped and the rest is measured as text.
    QTest::newRow("lone < is dropped") << "a<b" << 1.0 << 1.0 << 2.0 + advance("ab", base);
    QTest::newRow("closing tag without open") << "</b>x" << 1.0 << 1.0 << 2.0 + advance("x", base);
    QTest::newRow("stops at LF") << "a\nbbbb" << 1.0 << 1.0 << 2.0 + advance("a", base);
    // Code 3 adds no width here, although textHeight counts it as one line of the bold font.
    QTest::newRow("code 3 only") << "<b>\x03</b>" << 1.0 << 1.0 << 2.0;
    QTest::newRow("CR and NUL not measured")
        << QStringLiteral("a\r") + QChar(0) << 1.0 << 1.0 << 2.0 + advance("a", base);
    QTest::newRow("face in double quotes")
        << R"(<font face="Serifface">Wm</font>)" << 1.0 << 1.0 << 2.0 + advance("Wm", font(12, false, false, kSerif));
    // Quotes of either kind are removed, as the drawing does: the row is
    // measured in the font it is drawn in.
    QTest::newRow("face in single quotes")
        << "<font face='Serifface'>Wm</font>" << 1.0 << 1.0 << 2.0 + advance("Wm", font(12, false, false, kSerif));
    // A size that is not a positive number leaves the current size as it was: the outer 30, or the
    // default 12.
    QTest::newRow("size=large keeps the size")
        << "<font size=30><font size=large>H</font></font>" << 1.0 << 1.0 << 2.0 + advance("H", font(30));
    QTest::newRow("size=0 keeps the size") << "<font size=0>H</font>" << 1.0 << 1.0 << 2.0 + advance("H", base);
    // Quoted attribute values are read: size "11" gives an 11-pixel font, and the expected family
    // is the face text up to its first space.
    QTest::newRow("counter row")
        << R"(<font color="#717980" face="Arial, Helvetica, Verdana" size="11">250 left</font>)" << 1.0
        << 1.0 << 2.0 + advance("250 left", font(11, false, false, "Arial,"));
}

void MarkupRendererTest::textWidth()
{
    QFETCH(QString, row);
    QFETCH(double, scale);
    QFETCH(double, spacing);
    QFETCH(double, expected);
    LabelLook look;
    look.characterSpacing = spacing;
    // Fuzzy comparison, because the expected value adds floating-point advances in its own order.
    QVERIFY(qFuzzyCompare(makeRenderer(scale, 400, look).textWidth(row), expected));
}

void MarkupRendererTest::textHeight_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("lineSpacing");
    QTest::addColumn<double>("expected");

    // Height is lineSpacing times the tallest line height of any font in the row. Unlike width, an
    // empty or tag-only row measures 0.
    const double base = lineHeight(font(12));
    QTest::newRow("empty") << "" << 1.0 << 1.0 << 0.0;
    QTest::newRow("tags only") << "<b></b>" << 1.0 << 1.0 << 0.0;
    QTest::newRow("one letter") << "x" << 1.0 << 1.0 << base;
    QTest::newRow("line spacing 1.5") << "x" << 1.0 << 1.5 << 1.5 * base;
    QTest::newRow("tallest font wins")
        << "a<font size=30>b</font>c" << 1.0 << 1.0 << lineHeight(font(30));
    QTest::newRow("size 20 at scale 2") << "<font size=20>H</font>" << 2.0 << 1.0 << lineHeight(font(40));
    // Measuring stops at the LF, so the size-40 letter on the next line does not count.
    QTest::newRow("stops at LF") << "a\n<font size=40>b</font>" << 1.0 << 1.0 << base;
    QTest::newRow("code 3 counts one line") << "<b>\x03</b>" << 1.0 << 1.0 << lineHeight(font(12, true));
    // A lone NUL adds no line, while code 3 inside bold adds one bold line.
    QTest::newRow("NUL does not") << QString(QChar(0)) << 1.0 << 1.0 << 0.0;
    QTest::newRow("single-quoted face")
        << "<font face='Serifface' size=30>x</font>" << 1.0 << 1.0
        << lineHeight(font(30, false, false, kSerif));
}

void MarkupRendererTest::textHeight()
{
    QFETCH(QString, row);
    QFETCH(double, scale);
    QFETCH(double, lineSpacing);
    QFETCH(double, expected);
    LabelLook look;
    look.lineSpacing = lineSpacing;
    QCOMPARE(makeRenderer(scale, 400, look).textHeight(row, 100), expected);
}

void MarkupRendererTest::textWidthWithin_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("expected");

    // The expectations encode this rule: if the limit is at least the advance plus 5, the result
    // is trunc(advance + 1); otherwise it is the limit itself. With an advance of 20.3, a limit of
    // 24.8 comes back as 24.8, and 25.3 or more gives 21. An empty or tag-only row gives 1 even
    // for limit 0.
    const double abc = advance("abc", font(12));
    QTest::newRow("empty") << "" << 50.0 << 1.0;
    QTest::newRow("tags only") << "<b></b>" << 0.0 << 1.0;
    QTest::newRow("fits") << "abc" << 500.0 << double(std::trunc(abc + 1));
    QTest::newRow("too narrow gives the limit") << "abc" << abc + 4.5 << abc + 4.5;
    QTest::newRow("just wide enough") << "abc" << abc + 5.0 << double(std::trunc(abc + 1));
    QTest::newRow("limit 0") << "a" << 0.0 << 0.0;
    QTest::newRow("negative limit") << "a" << -3.0 << -3.0;
    QTest::newRow("single-quoted face")
        << "<font face='Serifface'>abc</font>" << 500.0
        << double(std::trunc(advance("abc", font(12, false, false, kSerif)) + 1));
}

void MarkupRendererTest::textWidthWithin()
{
    QFETCH(QString, row);
    QFETCH(double, limit);
    QFETCH(double, expected);
    QCOMPARE(makeRenderer().textWidthWithin(row, limit), expected);
}

void MarkupRendererTest::largest_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("expected");

    // Expected result: the largest value truncated to int, with 0 as the floor. An empty list,
    // values below one and negatives give 0, {2.2, 2.9} gives 2, and a NaN never wins, so {NaN,
    // 4.5} gives 4.
    QTest::newRow("empty") << QList<double>{} << 0;
    QTest::newRow("first is largest") << QList<double>{2.7, 1.2} << 2;
    QTest::newRow("truncated") << QList<double>{2.2, 2.9} << 2;
    QTest::newRow("below one") << QList<double>{0.5} << 0;
    QTest::newRow("negative") << QList<double>{-3.0, -1.0} << 0;
    QTest::newRow("NaN is never larger") << QList<double>{std::nan(""), 4.5} << 4;
}

void MarkupRendererTest::largest()
{
    QFETCH(QList<double>, values);
    QFETCH(int, expected);
    QCOMPARE(MarkupRenderer::largest(values), expected);
}

void MarkupRendererTest::nothingForSizesOfZeroOrLess_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // NaN is listed with the sizes of zero or less, so a NaN width is expected to produce no
    // picture.
    QTest::newRow("width 0") << 0.0 << 20.0;
    QTest::newRow("height 0") << 20.0 << 0.0;
    QTest::newRow("negative") << -5.0 << -5.0;
    QTest::newRow("NaN") << std::nan("") << 20.0;
}

void MarkupRendererTest::nothingForSizesOfZeroOrLess()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QList<LinkRecord> links;
    // The row holds a link, so an empty list also shows that no record is made when nothing is
    // drawn.
    QVERIFY(makeRenderer().drawText(QStringLiteral("<a href=u>x</a>"), width, height, links).isNull());
    QVERIFY(links.isEmpty());
}

void MarkupRendererTest::whatIsMeasuredIsDrawn_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<double>("scale");

    QTest::newRow("plain") << "Hello, world" << 1.0;
    QTest::newRow("styles at scale 2") << "<b>bold</b> <i>it</i> <u>under</u>" << 2.0;
    QTest::newRow("single-quoted face") << "<font face='Serifface' size=17>Wide Words</font>" << 1.0;
    QTest::newRow("size=large") << "<font size=large>Wide Words</font>" << 1.0;
    QTest::newRow("code 3 and NUL") << QStringLiteral("a\x03") + QChar(0) + QStringLiteral("b") << 1.0;
    QTest::newRow("scale 1.5") << "<font size=9>x</font>yz" << 1.5;
}

// A link around the whole row ends at the pen position after its last
// character: with no character spacing the row's measured width is that
// pen position plus 2, whatever fonts the row uses.
void MarkupRendererTest::whatIsMeasuredIsDrawn()
{
    QFETCH(QString, inner);
    QFETCH(double, scale);
    // Wrapping the whole row in one link makes the single record span every character drawn.
    const QString row = QStringLiteral("<a href=u>") + inner + QStringLiteral("</a>");
    const MarkupRenderer renderer = makeRenderer(scale);
    QList<LinkRecord> links;
    // The 10000 maximum width keeps the row from being cut, so the drawn width can match the
    // measured one.
    const QImage picture = renderer.drawRow(row, 10000, 0, links);
    QVERIFY(!picture.isNull());
    QCOMPARE(links.size(), 1);
    // Multiplying by the scale undoes the halving seen in linkRecordInTheSecondRowAtScale2, where
    // X2 equals a pixel advance divided by 2 at scale 2.
    QCOMPARE(links.at(0).X2 * scale + 2.0, renderer.textWidth(row));
}

void MarkupRendererTest::rowPictureHasTheMeasuredSize()
{
    LabelLook look;
    look.characterSpacing = 1.5;
    look.lineSpacing = 2.0;
    const MarkupRenderer renderer = makeRenderer(2.0, 400, look);
    const QString row = QStringLiteral("<font size=11>Sized</font>");
    QList<LinkRecord> links;
    const QImage picture = renderer.drawRow(row, 10000, 0, links);
    // The picture is the truncated measured size, even with character spacing 1.5 and line spacing
    // 2 at scale 2.
    QCOMPARE(picture.width(), int(renderer.textWidth(row)));
    QCOMPARE(picture.height(), int(renderer.textHeight(row, 0)));
    QCOMPARE(picture.dotsPerMeterX(), 2835);
    // Capped at the maximum width.
    QCOMPARE(renderer.drawRow(row, 20.5, 0, links).width(), 20);
    // An empty row has no picture.
    QVERIFY(renderer.drawRow(QString(), 100, 0, links).isNull());
}

void MarkupRendererTest::alignmentGeometry_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("align");
    QTest::newRow("centred, scale 1") << 1.0 << 2;
    QTest::newRow("centred, scale 2") << 2.0 << 2;
    QTest::newRow("right, scale 1") << 1.0 << 3;
    QTest::newRow("right, scale 2") << 2.0 << 3;
    QTest::newRow("left, scale 2") << 2.0 << 1;
}

// A row in a 64-pixel picture: centred at 64/2 - w/2 (a half pixel when w is
// odd), flush right at 64 - w; its links move by that shift in whole points.
void MarkupRendererTest::alignmentGeometry()
{
    QFETCH(double, scale);
    QFETCH(int, align);
    LabelLook look;
    look.textAlign = align;
    // Dividing by the scale keeps the label 64 pixels wide at any scale.
    const double widthPoints = 64.0 / scale;
    const MarkupRenderer renderer = makeRenderer(scale, widthPoints, look);
    const QString row = QStringLiteral("<a href=u>iii</a>");
    const int w = int(renderer.textWidth(row));
    // The row must fit within maxRowWidth; a cut row would change the width used in the geometry
    // below.
    QVERIFY(w <= renderer.maxRowWidth());

    QList<LinkRecord> links;
    const QImage picture = renderer.drawText(row, 64, 64, links);
    QCOMPARE(picture.size(), QSize(64, 64));
    QCOMPARE(links.size(), 1);

    double x = 0.0;
    int dx = 0;
    // Example: w = 15 centred at scale 2 gives x = 32 - 7.5 = 24.5, and int(24) / 2 gives dx = 12.
    // Flush right, x = 49 and dx = int(24.5) = 24. Left keeps x = 0 and dx = 0.
    if (align == 2) {
        x = 64 / 2.0 - w / 2.0;
        dx = int(int(x) / scale);
    } else if (align == 3) {
        x = 64 - w;
        dx = int(x / scale);
    }
    // The advance is taken at the drawn size, 12 * scale, then divided back.
    const double textPoints = advance("iii", font(12 * scale)) / scale;
    // Flush left, X1 and X2 are compared unrounded. The other alignments expect the width rounded
    // to whole points before the shift is added.
    if (align == 1) {
        QCOMPARE(links.at(0).X1, 0.0);
        QCOMPARE(links.at(0).X2, textPoints);
    } else {
        QCOMPARE(links.at(0).X1, double(dx));
        QCOMPARE(links.at(0).X2, std::round(textPoints) + dx);
    }
    // The ink starts within the row's box and nothing lies left of it.
    QVERIFY(!hasInk(picture, 0, int(x)));
    QVERIFY(hasInk(picture, int(x), int(x) + w));
}

void MarkupRendererTest::verticalAlignment_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("vertical");
    QTest::newRow("top") << 1.0 << 0;
    QTest::newRow("middle") << 1.0 << 1;
    QTest::newRow("bottom") << 1.0 << 2;
    QTest::newRow("middle, scale 2") << 2.0 << 1;
    QTest::newRow("bottom, scale 2") << 2.0 << 2;
    QTest::newRow("unknown is top") << 1.0 << 7;
}

void MarkupRendererTest::verticalAlignment()
{
    QFETCH(double, scale);
    QFETCH(int, vertical);
    LabelLook look;
    look.textAlignVertical = vertical;
    const MarkupRenderer renderer = makeRenderer(scale, 200, look);
    // prepText and rows split the text at the br into two rows, each holding one link.
    const QStringList rows = Markup::rows(Markup::prepText(QStringLiteral("<a href=one>A</a><br><a href=two>B</a>")));
    const int h0 = int(renderer.textHeight(rows.at(0), 0));
    const int h1 = int(renderer.textHeight(rows.at(1), 0));
    // int(scale) matters only for fractional scales, and none are used here.
    const int pictureHeight = 100 * int(scale);

    int y = 0;
    // Middle takes half the spare height, truncated: with rows 19 and 19 high in 100 pixels, y =
    // int(62 / 2) = 31. Bottom takes all of it, and every other value, including the unknown 7,
    // keeps y at 0.
    if (vertical == 1)
        y = int((pictureHeight - (h0 + h1)) / 2.0);
    else if (vertical == 2)
        y = pictureHeight - (h0 + h1);

    QList<LinkRecord> links;
    renderer.drawText(rows.join(QLatin1Char('\n')), 200 * scale, pictureHeight, links);
    QCOMPARE(links.size(), 2);
    // Each expected Y value is a pixel offset divided by the scale and truncated.
    QCOMPARE(links.at(0).Y1, double(int(y / scale)));
    QCOMPARE(links.at(0).Y2, double(int((y + h0) / scale)));
    QCOMPARE(links.at(1).Y1, double(int((y + h0) / scale)));
    QCOMPARE(links.at(1).Y2, double(int((y + h0 + h1) / scale)));
}

void MarkupRendererTest::defaultAndLeftAlikeAndUnknownDrawsNothing()
{
    const QString text = QStringLiteral("<b>Bold</b> <font color=#C83400>red</font>\n<a href=u>link</a>");
    LabelLook look;
    QList<LinkRecord> links0, links1, links4;
    look.textAlign = 0;
    const QImage p0 = makeRenderer(1, 200, look).drawText(text, 200, 60, links0);
    look.textAlign = 1;
    const QImage p1 = makeRenderer(1, 200, look).drawText(text, 200, 60, links1);
    // Align 0 must match align 1 pixel for pixel, and give equal records.
    QCOMPARE(p0, p1);
    QCOMPARE(links0, links1);

    look.textAlign = 4;
    const QImage p4 = makeRenderer(1, 200, look).drawText(text, 200, 60, links4);
    // Align 4 draws no ink at all, yet the link is still recorded.
    QVERIFY(!hasInk(p4, 0, p4.width()));
    // The record is made, in row coordinates.
    QCOMPARE(links4.size(), 1);
    QCOMPARE(links4.at(0).Y1, 0.0);
    QCOMPARE(links4.at(0).Y2, 0.0);
    QCOMPARE(links4.at(0).Row, 1);
    // Row 1 is the second row, but both Y values are 0 and X2 is the plain unshifted advance of
    // "link".
    QCOMPARE(links4.at(0).X2, advance("link", font(12)));
}

void MarkupRendererTest::linkRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QList<int>>("rows");

    // Each case gives the URL and row of every record, in the order the records are made.
    QTest::newRow("one link") << "see <a href=https://x.org>here</a>" << QStringList{"https://x.org"}
                              << QList<int>{0};
    QTest::newRow("closing order, rows from the top")
        << "<a href=1>a</a><a href=2>b</a><br><a href=3>c</a>" << QStringList{"1", "2", "3"}
        << QList<int>{0, 0, 1};
    // A link not closed before its row ends gives no record, nor does one without href, one
    // without attributes, or one around no text.
    QTest::newRow("not closed in its row") << "<a href=1>a<br>b</a>" << QStringList{} << QList<int>{};
    QTest::newRow("without href: no record") << "<a name=x>a</a>" << QStringList{} << QList<int>{};
    QTest::newRow("without attributes: no link") << "<a>a</a>" << QStringList{} << QList<int>{};
    QTest::newRow("empty link: no record") << "<a href=1></a>x" << QStringList{} << QList<int>{};
    // The inner close ends the inner record first, and the outer close then ends "out", giving two
    // records.
    QTest::newRow("nested: first record ends at the inner close")
        << "<a href=out>a<a href=in>b</a>c</a>" << QStringList{"in", "out"} << QList<int>{0, 0};
    // A closing </abbr> inside the link also makes a record, so the one href is recorded twice.
    QTest::newRow("any closing a-name ends the record")
        << "<a href=1><abbr>a</abbr>b</a>" << QStringList{"1", "1"} << QList<int>{0, 0};
    QTest::newRow("text beginning with a break") << "<br><a href=1>a</a>" << QStringList{"1"}
                                                 << QList<int>{1};
    // The href value is expected to stop at its first '=', dropping the rest of the query.
    QTest::newRow("href query cut at =") << "<a href='https://x.org/?a=b'>q</a>"
                                         << QStringList{"https://x.org/?a"} << QList<int>{0};
    QTest::newRow("capital A") << "<A HREF=up>a</A>" << QStringList{"up"} << QList<int>{0};
}

void MarkupRendererTest::linkRecords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    QFETCH(QList<int>, rows);
    QList<LinkRecord> links;
    // The text goes through Markup::prepText before drawing, as verticalAlignment also does.
    makeRenderer().drawText(Markup::prepText(text), 400, 100, links);
    QStringList gotUrls;
    QList<int> gotRows;
    for (const LinkRecord &l : links) {
        gotUrls.append(l.URL);
        gotRows.append(l.Row);
        // Whatever the case, every record is expected to have X1 <= X2 and Y1 < Y2.
        QVERIFY(l.X1 <= l.X2);
        QVERIFY(l.Y1 < l.Y2);
    }
    QCOMPARE(gotUrls, urls);
    QCOMPARE(gotRows, rows);
}

// A link after some text in the second row at scale 2, flush left: its box
// runs from the pen positions before and after it, halved, and over the
// whole second row.
void MarkupRendererTest::linkRecordInTheSecondRowAtScale2()
{
    // A 300-point label at scale 2 is the 600-pixel picture passed to drawText.
    const MarkupRenderer renderer = makeRenderer(2.0, 300);
    const QString text = QStringLiteral("first\nab<a href=u>cd</a>ef");
    QList<LinkRecord> links;
    renderer.drawText(text, 600, 200, links);
    QCOMPARE(links.size(), 1);
    // The size is 24 because the default 12 is doubled by the scale.
    const QFont f = font(24);
    const int h0 = int(renderer.textHeight(QStringLiteral("first"), 0));
    const int h1 = int(renderer.textHeight(QStringLiteral("ab<a href=u>cd</a>ef"), 0));
    const LinkRecord &l = links.at(0);
    QCOMPARE(l.X1, advance("ab", f) / 2);
    QCOMPARE(l.X2, advance("abcd", f) / 2);
    // Y values are row heights in pixels, truncated, then halved: a first row h0 pixels high puts
    // Y1 at int(h0 / 2).
    QCOMPARE(l.Y1, double(int(h0 / 2.0)));
    QCOMPARE(l.Y2, double(int((h0 + h1) / 2.0)));
    QCOMPARE(l.Row, 1);
    QCOMPARE(l.URL, QStringLiteral("u"));
}

void MarkupRendererTest::openLinkIsDrawnButNotRecorded()
{
    LabelLook look;
    // A pure blue link colour lets the scan pick out link pixels. The thresholds allow for
    // anti-aliased edges that are not fully saturated.
    look.linkColor = QColor(0, 0, 255);
    QList<LinkRecord> links;
    const QImage picture =
        makeRenderer(1, 200, look).drawText(QStringLiteral("<a href=u>WWW"), 200, 40, links);
    QVERIFY(links.isEmpty());
    bool blue = false;
    for (int y = 0; y < picture.height() && !blue; ++y) {
        for (int x = 0; x < picture.width() && !blue; ++x) {
            const QColor c = picture.pixelColor(x, y);
            blue = c.alpha() > 200 && c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    }
    QVERIFY(blue);
}

// Each character stands on its own font's ascent below the row's top: a
// big and a small letter both start at the top of the row, not on a common
// baseline.
void MarkupRendererTest::lettersOfDifferentSizesShareTheTop()
{
    const MarkupRenderer renderer = makeRenderer(1.0, 400);
    QList<LinkRecord> links;
    const QImage picture =
        renderer.drawRow(QStringLiteral("<font size=40>H</font>H"), 10000, 0, links);
    const QFont big = font(40);
    const QFont small = font(12);
    const double bigWidth = advance("H", big);
    // The ascent plus the tight box's top, which is negative above the baseline, gives how far
    // below the row's top the H's ink begins.
    const auto inkTop = [](const QFont &f) {
        const QFontMetricsF m = LabelFonts::metrics(f);
        return m.ascent() + m.tightBoundingRect(QStringLiteral("H")).top();
    };
    // One pixel of slack allows for rounding of fractional metrics. The second check starts one
    // column past the big H so its edge is not read.
    QVERIFY(qAbs(topInk(picture, 0, int(bigWidth)) - inkTop(big)) <= 1.0);
    QVERIFY(qAbs(topInk(picture, int(bigWidth) + 1, picture.width()) - inkTop(small)) <= 1.0);
}

void MarkupRendererTest::rowsWiderThanTheLimitAreCut()
{
    const MarkupRenderer renderer = makeRenderer(1.0, 60); // rows at most 40 pixels
    QCOMPARE(renderer.maxRowWidth(), 40);
    QList<LinkRecord> links;
    // Ten W's are far wider than 40 pixels, so the row must be cut at the row limit.
    const QImage picture = renderer.drawText(QStringLiteral("WWWWWWWWWW"), 60, 30, links);
    QVERIFY(hasInk(picture, 0, 40));
    QVERIFY(!hasInk(picture, 40, 60));
}

// A font tag can ask for a size bigger than any picture; the drawing stays
// within the label's picture and ends.
void MarkupRendererTest::hugeFontsStayCheap()
{
    const MarkupRenderer renderer = makeRenderer(2.0, 100);
    // The requested size is far beyond any picture and has to be capped.
    const QString huge = QStringLiteral("<font size=99999999>W</font>");
    const double h0 = renderer.textHeight(huge, 0);
    // The height is that of a font at Markup::kMaxFontPixels, the cap, not the requested size.
    QCOMPARE(h0, lineHeight(font(Markup::kMaxFontPixels)));
    QList<LinkRecord> links;
    const QImage picture = renderer.drawText(huge + QStringLiteral("\n<a href=u>x</a>"), 200, 100, links);
    QCOMPARE(picture.size(), QSize(200, 100));
    QCOMPARE(links.size(), 1);
    // At scale 2, the link row's Y1 is the capped first-row height halved, although the picture is
    // only 100 pixels tall.
    QCOMPARE(links.at(0).Y1, double(int(int(h0) / 2.0)));
}

void MarkupRendererTest::narrowLabelDrawsNoRow()
{
    QList<LinkRecord> links;
    // At a 20-point width no row is drawn and no record is made, yet drawText still returns a full
    // 20 x 20 picture.
    const QImage picture = makeRenderer(1.0, 20).drawText(QStringLiteral("<a href=u>x</a>"), 20, 20, links);
    QCOMPARE(picture.size(), QSize(20, 20));
    QVERIFY(!hasInk(picture, 0, 20));
    QVERIFY(links.isEmpty());
}

BRELLUM_TEST(MarkupRendererTest)
#include "tst_markuprenderer.moc"
