/*
 * Checks the Markup helpers behind the label one at a time. prepText() turns breaks into newlines
 * and rows() splits them, removeFromArray() closes a tag on the stack of open tags, and hexToRGB()
 * and attributes() read tag values. styleOf() turns a stack into a drawing style, and walkRow()
 * hands one row's characters to a visitor, which Recorder captures as lists to compare.
 */
#include "support/testmain.h"
#include "widgets/markup.h"

#include <QtTest>

using Markup::Style;

namespace {

// Records what a row walk hands out: drawn characters, and "/name" for
// every closing tag.
class Recorder : public Markup::RowVisitor
{
public:
    // Logs each drawn character together with the number of tags open at that moment; the third
    // argument is not used.
    void character(QStringView ch, const QStringList &stack, bool) override
    {
        seen.append(ch.toString());
        depth.append(int(stack.size()));
    }
    // Closing tags go into the same list with a leading slash, so their order against the
    // characters is visible.
    void closed(QStringView name) override { seen.append(QLatin1Char('/') + name.toString()); }

    QStringList seen;
    QList<int> depth;
};

} // namespace

class MarkupTest : public QObject
{
    Q_OBJECT

private slots:
    void prepText_data();
    void prepText();
    void noEmptyRowBetweenBreaks();
    void removeFromArray_data();
    void removeFromArray();
    void hexToRGB_data();
    void hexToRGB();
    void attributes_data();
    void attributes();
    void styleOf_data();
    void styleOf();
    void fontSizesStayPositive_data();
    void fontSizesStayPositive();
    void walkRow_data();
    void walkRow();
    void walkKeepsSurrogatePairsWhole();
    void tagsEndWithTheirRow();
};

void MarkupTest::prepText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    // CR, LF and CRLF are all removed, so only <br> starts a new row.
    QTest::newRow("typed lines run together") << "ab\r\ncd\ref\ngh" << QStringList{"abcdefgh"};
    QTest::newRow("<br>") << "a<br>b" << QStringList{"a", "b"};
    QTest::newRow("</br>") << "a</br>b" << QStringList{"a", "b"};
    QTest::newRow("<br />") << "a<br />b" << QStringList{"a", "b"};
    QTest::newRow("<br/>") << "a<br/>b" << QStringList{"a", "b"};
    QTest::newRow("capitals") << "a<BR>b<Br/>c" << QStringList{"a", "b", "c"};
    QTest::newRow("blank before > is no break") << "a<br >b" << QStringList{"a<br >b"};
    // Consecutive breaks never leave an empty row between them; each row in between holds one
    // blank.
    QTest::newRow("two breaks: blank row between") << "a<br><br>b" << QStringList{"a", " ", "b"};
    QTest::newRow("three breaks: two blank rows") << "a<br><br/><br>b"
                                                  << QStringList{"a", " ", " ", "b"};
    // A break at either end leaves an empty row on that side, and empty text still gives one empty
    // row.
    QTest::newRow("ends with a break") << "a<br>" << QStringList{"a", ""};
    QTest::newRow("begins with a break") << "<br>a" << QStringList{"", "a"};
    QTest::newRow("empty") << "" << QStringList{""};
    // Entities are not decoded and runs of blanks are not collapsed.
    QTest::newRow("entities are text") << "a&amp;b" << QStringList{"a&amp;b"};
    QTest::newRow("blanks kept") << "a  b " << QStringList{"a  b "};
}

void MarkupTest::prepText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(Markup::rows(Markup::prepText(text)), rows);
}

void MarkupTest::noEmptyRowBetweenBreaks()
{
    // Traced: the two leading breaks give an empty first row and one blank row, the four middle
    // breaks give three blank rows, and the two trailing breaks give a blank row and an empty last
    // row.
    const QString prepared = Markup::prepText(QStringLiteral("<br><br>a<br><br/><br><BR>b<br><br>"));
    QVERIFY(!prepared.contains(QStringLiteral("\n\n")));
    QCOMPARE(Markup::rows(prepared), QStringList({"", " ", "a", " ", " ", " ", "b", " ", ""}));
}

void MarkupTest::removeFromArray_data()
{
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");

    const QStringList mixed{"b", "font size=20", "i", "a href=x", "font color=#FF0000"};
    // Only the newest matching entry goes, so "font" removes the last font tag and not the first.
    QTest::newRow("font ends the newest font tag")
        << mixed << "font" << QStringList{"b", "font size=20", "i", "a href=x"};
    QTest::newRow("a ends the newest link tag")
        << mixed << "a" << QStringList{"b", "font size=20", "i", "font color=#FF0000"};
    QTest::newRow("b in any order") << mixed << "b"
                                    << QStringList{"font size=20", "i", "a href=x", "font color=#FF0000"};
    QTest::newRow("letter case ignored") << mixed << "FONT"
                                         << QStringList{"b", "font size=20", "i", "a href=x"};
    // A name that matches nothing, or an empty stack, leaves the stack as it was, and two equal
    // entries lose just one.
    QTest::newRow("no match keeps the stack") << mixed << "u" << mixed;
    QTest::newRow("at most one goes") << QStringList{"b", "b"} << "b" << QStringList{"b"};
    // "font" takes any entry that starts with font, "fonts" included. "a" takes "a" alone or an
    // entry starting with "a ", but not "abbr". Any other name needs the entry's whole text.
    QTest::newRow("name with attributes needs the same text")
        << QStringList{"font size=2", "x y"} << "font size=2" << QStringList{"x y"};
    QTest::newRow("unknown tag by its text") << QStringList{"span", "b"} << "span" << QStringList{"b"};
    QTest::newRow("fonts counts as font") << QStringList{"fonts"} << "font" << QStringList{};
    QTest::newRow("a without blank is not a link") << QStringList{"a"} << "a" << QStringList{};
    QTest::newRow("abbr is not a link") << QStringList{"abbr"} << "a" << QStringList{"abbr"};
    QTest::newRow("empty stack") << QStringList{} << "b" << QStringList{};
}

void MarkupTest::removeFromArray()
{
    QFETCH(QStringList, stack);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    Markup::removeFromArray(stack, name);
    QCOMPARE(stack, after);
}

void MarkupTest::hexToRGB_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");

    // Each pair of characters is read as a hex number: C8 is 200, 34 is 52 and 00 is 0.
    QTest::newRow("#C83400") << "#C83400" << QColor(200, 52, 0);
    QTest::newRow("#003DB8") << "#003DB8" << QColor(0, 61, 184);
    QTest::newRow("#717980") << "#717980" << QColor(113, 121, 128);
    QTest::newRow("no #") << "717980" << QColor(113, 121, 128);
    QTest::newRow("lower case") << "#c8a0ff" << QColor(200, 160, 255);
    // Only the first three pairs count, so a fourth pair for alpha is dropped.
    QTest::newRow("alpha pair ignored") << "#10203040" << QColor(16, 32, 48);
    // There is no shorthand: "FFF" splits into FF (255), F (15) and a missing pair (0).
    QTest::newRow("no short form") << "FFF" << QColor(255, 15, 0);
    // Each pair is read up to its first non-hex character: "re" gives 0 and "d" gives 13, so "red"
    // is (0, 13, 0). In the same way "7x" gives 7 below.
    QTest::newRow("names mean nothing") << "red" << QColor(0, 13, 0);
    QTest::newRow("pair read up to a non-digit") << "#7x0g0" << QColor(7, 0, 0);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    QTest::newRow("only #") << "###" << QColor(0, 0, 0);
}

void MarkupTest::hexToRGB()
{
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    const QColor c = Markup::hexToRGB(value);
    QCOMPARE(c, colour);
    // Every row also checks that the colour comes back fully opaque.
    QCOMPARE(c.alpha(), 255);
}

void MarkupTest::attributes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");

    // Fields are split on blanks after the tag name. Each field is a name before the first = and a
    // value after it.
    QTest::newRow("double quotes")
        << R"(font color="#717980" size="11")" << QStringList{"color", "size"}
        << QStringList{"#717980", "11"};
    QTest::newRow("single quotes removed too")
        << "font face='Serifface' size='9'" << QStringList{"face", "size"}
        << QStringList{"Serifface", "9"};
    QTest::newRow("unquoted") << "a href=https://x.org/p" << QStringList{"href"}
                              << QStringList{"https://x.org/p"};
    // The value stops at the next =, so "?q=1" keeps only "?q".
    QTest::newRow("value ends at the next =")
        << "a href='https://x.org/?q=1'" << QStringList{"href"} << QStringList{"https://x.org/?q"};
    // Quote characters of either kind are removed from values wherever they stand.
    QTest::newRow("quotes inside are dropped") << R"(font face=a"b'c)" << QStringList{"face"}
                                               << QStringList{"abc"};
    // Splitting on blanks breaks a quoted face list apart. "Helvetica," and "Verdana"" become bare
    // names with empty values, and the closing quote stays in the name because quotes are removed
    // only from values.
    QTest::newRow("the counter's face list")
        << R"(font color="#717980" face="Arial, Helvetica, Verdana" size="11")"
        << QStringList{"color", "face", "Helvetica,", "Verdana\"", "size"}
        << QStringList{"#717980", "Arial,", "", "", "11"};
    // Two blanks in a row give a field with an empty name and value, and a field without = gets an
    // empty value.
    QTest::newRow("two blanks give an empty field") << "font  size=3" << QStringList{"", "size"}
                                                    << QStringList{"", "3"};
    QTest::newRow("bare field") << "font face" << QStringList{"face"} << QStringList{""};
    QTest::newRow("name only tag") << "b" << QStringList{} << QStringList{};
}

void MarkupTest::attributes()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QStringList gotNames;
    QStringList gotValues;
    for (const auto &a : Markup::attributes(tag)) {
        gotNames.append(a.name);
        gotValues.append(a.value);
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotValues, values);
}

void MarkupTest::styleOf_data()
{
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("flags"); // b, i, u
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("href");  // "-" for none

    const QColor black(0, 0, 0);
    const QColor link(0, 0, 255);
    const QString none = QStringLiteral("-");

    // With no tags the style is face System, 12 pixels times the scale, black, no flags and no
    // link.
    QTest::newRow("base") << QStringList{} << 1.0 << "System" << 12.0 << "" << black << none;
    QTest::newRow("base at scale 2") << QStringList{} << 2.0 << "System" << 24.0 << "" << black << none;
    QTest::newRow("b i u") << QStringList{"b", "i", "u"} << 1.0 << "System" << 12.0 << "biu" << black << none;
    QTest::newRow("capital B") << QStringList{"B"} << 1.0 << "System" << 12.0 << "b" << black << none;
    // Tag names must match exactly apart from letter case: "B" is bold, but "b " with a trailing
    // blank is not.
    QTest::newRow("b with a blank does nothing")
        << QStringList{"b "} << 1.0 << "System" << 12.0 << "" << black << none;
    // Font size is scaled too, so 11 at scale 2 gives 22, and the colour is read as in hexToRGB().
    QTest::newRow("font attributes")
        << QStringList{R"(font face="Serifface" size="11" color="#C83400")"} << 2.0 << "Serifface"
        << 22.0 << "" << QColor(200, 52, 0) << none;
    // Later entries on the stack override earlier ones, as a later attribute does inside one tag.
    QTest::newRow("inner font wins")
        << QStringList{"font size=20 color=#FF0000", "font size=10 color=#00FF00"} << 1.0 << "System"
        << 10.0 << "" << QColor(0, 255, 0) << none;
    // A px suffix is accepted, so "14px" reads as 14.
    QTest::newRow("size 14px") << QStringList{"font size=14px"} << 1.0 << "System" << 14.0 << ""
                               << black << none;
    QTest::newRow("fonts counts as font") << QStringList{"fonts size=9"} << 1.0 << "System" << 9.0
                                          << "" << black << none;
    QTest::newRow("later attribute wins") << QStringList{"font size=9 size=15"} << 1.0 << "System"
                                          << 15.0 << "" << black << none;
    QTest::newRow("attribute names ignore case") << QStringList{"FONT SIZE=9 Color=#0000FF"} << 1.0
                                                 << "System" << 9.0 << "" << QColor(0, 0, 255) << none;
    // A link is underlined and takes the link colour passed to styleOf(), even inside a coloured
    // font. A font opened inside the link sets the colour again, but the underline stays.
    QTest::newRow("link inside coloured font")
        << QStringList{"font color=#FF0000", "a href=u"} << 1.0 << "System" << 12.0 << "u" << link << "u";
    QTest::newRow("coloured font inside link")
        << QStringList{"a href=u", "font color=#FF0000"} << 1.0 << "System" << 12.0 << "u"
        << QColor(255, 0, 0) << "u";
    QTest::newRow("href in single quotes") << QStringList{"a href='https://x.org'"} << 1.0 << "System"
                                           << 12.0 << "u" << link << "https://x.org";
    // Nested links give the innermost href. A link tag without href, or with no attributes at all,
    // draws as plain text.
    QTest::newRow("nested links: innermost href")
        << QStringList{"a href=outer", "a href=inner"} << 1.0 << "System" << 12.0 << "u" << link << "inner";
    QTest::newRow("link without href is plain")
        << QStringList{"a name=x"} << 1.0 << "System" << 12.0 << "" << black << none;
    QTest::newRow("a without attributes is no link")
        << QStringList{"a"} << 1.0 << "System" << 12.0 << "" << black << none;
    QTest::newRow("unknown tag") << QStringList{"span style=x"} << 1.0 << "System" << 12.0 << ""
                                 << black << none;
}

void MarkupTest::styleOf()
{
    QFETCH(QStringList, stack);
    QFETCH(double, scale);
    QFETCH(QString, face);
    QFETCH(double, size);
    QFETCH(QString, flags);
    QFETCH(QColor, colour);
    QFETCH(QString, href);

    const Style s = Markup::styleOf(stack, QColor(0, 0, 255), scale);
    QCOMPARE(s.face, face);
    // Compared as float, the type the style keeps its size in.
    QCOMPARE(s.size, float(size));
    QCOMPARE(s.bold, flags.contains(QLatin1Char('b')));
    QCOMPARE(s.italic, flags.contains(QLatin1Char('i')));
    QCOMPARE(s.underline, flags.contains(QLatin1Char('u')));
    QCOMPARE(s.color, colour);
    // href is optional, and "-" in the data stands for no link.
    QCOMPARE(s.href.value_or(QStringLiteral("-")), href);
}

void MarkupTest::fontSizesStayPositive_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("expected");

    // A size that reads as 0 or less leaves the size as it was.
    QTest::newRow("large") << "large" << 20.0;
    QTest::newRow("0") << "0" << 20.0;
    QTest::newRow("negative") << "-4" << 20.0;
    QTest::newRow("empty") << "" << 20.0;
    // A number too large for a double also leaves the outer 20.
    QTest::newRow("too large for a double") << "1e999" << 20.0;
    QTest::newRow("fraction") << "7.5" << 7.5;
    // A huge but readable size is held to kMaxFontPixels instead of being refused.
    QTest::newRow("held to the largest picture") << "1e9" << double(Markup::kMaxFontPixels);
}

void MarkupTest::fontSizesStayPositive()
{
    QFETCH(QString, size);
    QFETCH(double, expected);
    // The outer tag sets 20, so any inner size that is refused leaves 20 showing.
    const Style s = Markup::styleOf({QStringLiteral("font size=20"), QStringLiteral("font size=") + size},
                                    QColor(), 1.0);
    QCOMPARE(s.size, float(expected));
}

void MarkupTest::walkRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QList<int>>("depth");

    QTest::newRow("plain") << "ab" << QStringList{"a", "b"} << QList<int>{0, 0};
    // Tags are not drawn, and the depth is the count of open tags, so "c" inside <b> is at depth
    // 1.
    QTest::newRow("tags are not characters")
        << "a<b>c</b>d" << QStringList{"a", "c", "/b", "d"} << QList<int>{0, 1, 0};
    // An empty tag drops its < but draws its >.
    QTest::newRow("empty tag shows its >") << "a<>b" << QStringList{"a", ">", "b"} << QList<int>{0, 0, 0};
    // A < with no > after it is dropped and the rest is drawn as text, even after a real tag.
    QTest::newRow("lone < dropped") << "a<b" << QStringList{"a", "b"} << QList<int>{0, 0};
    QTest::newRow("lone < at the end") << "ab<" << QStringList{"a", "b"} << QList<int>{0, 0};
    QTest::newRow("lone < after a tag")
        << "<i>a<<b" << QStringList{"a", "b"} << QList<int>{1, 1};
    // The walk covers one row only and stops at the first LF. Other control characters, NUL
    // included, reach the visitor.
    QTest::newRow("stops at LF") << "a\nb" << QStringList{"a"} << QList<int>{0};
    QTest::newRow("controls reach the visitor")
        << QStringLiteral("a\x03\r") + QChar(0) << QStringList{"a", "\x03", "\r", QString(QChar(0))}
        << QList<int>{0, 0, 0, 0};
    // A closing tag with nothing to close is still reported to closed().
    QTest::newRow("closing tag that matches nothing")
        << "</b>a" << QStringList{"/b", "a"} << QList<int>{0};
    // Entities are not decoded, and a > outside a tag is an ordinary character.
    QTest::newRow("> and & are characters") << "&gt;>" << QStringList{"&", "g", "t", ";", ">"}
                                             << QList<int>{0, 0, 0, 0, 0};
}

void MarkupTest::walkRow()
{
    QFETCH(QString, row);
    QFETCH(QStringList, seen);
    QFETCH(QList<int>, depth);
    Recorder recorder;
    Markup::walkRow(row, recorder);
    QCOMPARE(recorder.seen, seen);
    QCOMPARE(recorder.depth, depth);
}

void MarkupTest::walkKeepsSurrogatePairsWhole()
{
    const QString euro = QStringLiteral("\u20AC");
    // This code point lies beyond 16 bits, so it takes two UTF-16 units yet reaches the visitor as
    // one character; the euro sign takes one unit.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    Recorder recorder;
    Markup::walkRow(euro + emoji + QStringLiteral("x"), recorder);
    QCOMPARE(recorder.seen, QStringList({euro, emoji, QStringLiteral("x")}));
}

void MarkupTest::tagsEndWithTheirRow()
{
    // Bold opened in one row and closed in the next: the second row starts
    // with an empty stack and its closing tag matches nothing.
    const QStringList rows = Markup::rows(Markup::prepText(QStringLiteral("a<b>b<br>c</b>d")));
    QCOMPARE(rows.size(), 2);
    Recorder first;
    Markup::walkRow(rows.at(0), first);
    // Bold is open only for "b" in the first row, so "a" is at depth 0 and "b" at depth 1.
    QCOMPARE(first.depth, QList<int>({0, 1}));
    Recorder second;
    Markup::walkRow(rows.at(1), second);
    // closed() still fires for the /b even though nothing matches it.
    QCOMPARE(second.seen, QStringList({"c", "/b", "d"}));
    QCOMPARE(second.depth, QList<int>({0, 0}));
}

BRELLUM_TEST(MarkupTest)
#include "tst_markup.moc"
