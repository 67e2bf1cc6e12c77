// The export builders and the schedule caption, without windows: the
// delimited files with each delimiter, the HTML page against a page written
// out from its template, escaping, sorted and empty schedules.
#include "loan/schedulemodel.h"
#include "reports/reportfile.h"
#include "reports/schedulecaption.h"
#include "reports/scheduleexport.h"
#include "support/testmain.h"

#include <QFile>
#include <QtTest>

namespace {

// Collects the lines as the file would hold them; can be told to fail
// from a given line on.
class MemorySink : public LineSink
{
public:
    // Every finished line, each followed by a line feed.
    QByteArray bytes;
    // The line being built. add() and addUtf8() append to it, and a successful endLine() moves it
    // into bytes.
    QByteArray current;
    int lines = 0;
    int failFromLine = -1;

    void add(QStringView text) override { current += text.toUtf8(); }
    void addUtf8(QByteArrayView part) override { current += part; }
    bool endLine() override
    {
        // A refused line is neither stored nor cleared, and lines does not grow.
        if (failFromLine >= 0 && lines >= failFromLine)
            return false;
        bytes += current;
        bytes += '\n';
        current.clear();
        ++lines;
        return true;
    }
    QStringList lineList() const
    {
        QStringList list = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        // Splitting "a\nb\n" gives a, b and an empty piece, which is removed. Empty bytes give one
        // empty piece and so an empty list.
        list.removeLast(); // after the last line end
        return list;
    }
};

// 1,400 at 1 % a month, repaid by 250 a month from 10 September 2025; the
// last of `payments` rows takes the rest.
void fillSchedule(ScheduleModel &model, qint64 payments)
{
    model.setSchedule(LoanSchedule::generate(250, payments, CarryDate(2025, 9, 10), 1400, 0.01, 12));
    // The first heading depends on the payment count; for six payments the delimited tests expect
    // "N#".
    const QString headings[] = {ScheduleModel::paymentCountHeading(payments),
                                QStringLiteral("Date"), QStringLiteral("Principal"),
                                QStringLiteral("Interest"), QStringLiteral("Repayment"),
                                QStringLiteral("Balance"), QStringLiteral("Interest")};
    // The array has seven entries, so ColumnCount must not exceed seven.
    for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
        model.setHeaderData(c, Qt::Horizontal, headings[c]);
}

// Splits a delimited line into its fields, a quoted field taken whole.
QStringList fields(const QString &line, QChar delimiter)
{
    // A quote toggles the quoted state and is itself dropped. For example, "\"1\",\"1,164.00\","
    // splits into 1, 1,164.00 and an empty field.
    QStringList result;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == delimiter && !quoted) {
            result << field;
            field.clear();
        } else
            field += c;
    }
    // The last field is always added, so a line ending in the delimiter yields an empty final
    // field.
    result << field;
    return result;
}

ScheduleCaption::Inputs homeLoanCaption()
{
    ScheduleCaption::Inputs inputs;
    inputs.amountText = QStringLiteral("150,000.00");
    inputs.yearsText = QStringLiteral("30");
    inputs.rateText = QStringLiteral("5.50");
    inputs.periodText = QStringLiteral("Monthly");
    inputs.interestTypeText = QStringLiteral("Nominal");
    inputs.numberMask = QStringLiteral("###,###,##0.00");
    return inputs;
}

} // namespace

class ScheduleExportTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so the German locale set in captionInGermanLocale does not
    // carry over.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void delimitedLines_data();
    void delimitedLines();
    void everyDataLineHasEightFields_data();
    void everyDataLineHasEightFields();
    void sortedScheduleExportsInShownOrder();
    void emptyScheduleGivesHeaderAlone();
    void writeFailureStopsTheBuilders();

    void htmlPageMatchesTemplate();
    void htmlPageShape_data();
    void htmlPageShape();
    void htmlEscapesUserTexts();

    void caption_data();
    void caption();
    void captionInGermanLocale();

    void reportFileIsUtf8WithLineFeeds();
};

void ScheduleExportTest::delimitedLines_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("lastRow");

    // Row 1 traces the loan: interest 1,400 × 1% = 14.00, principal 250 − 14 = 236.00, balance
    // 1,164.00. Tab fields are bare, other delimiters quote every data field, and the header is
    // never quoted. Each data line ends in a delimiter; the last row takes the rest, 198.13.
    QTest::newRow("tab") << "\t" << "N#\tDate\tPrincipal\tInterest\tRepayment\tBalance\tInterest"
                         << "1\t10/10/25\t236.00\t14.00\t250.00\t1,164.00\t5.60 %\t"
                         << "6\t3/10/26\t196.17\t1.96\t198.13\t0.00\t.99 %\t";
    QTest::newRow("comma") << "," << "N#,Date,Principal,Interest,Repayment,Balance,Interest"
                           << "\"1\",\"10/10/25\",\"236.00\",\"14.00\",\"250.00\",\"1,164.00\",\"5.60 %\","
                           << "\"6\",\"3/10/26\",\"196.17\",\"1.96\",\"198.13\",\"0.00\",\".99 %\",";
    QTest::newRow("colon") << ":" << "N#:Date:Principal:Interest:Repayment:Balance:Interest"
                           << "\"1\":\"10/10/25\":\"236.00\":\"14.00\":\"250.00\":\"1,164.00\":\"5.60 %\":"
                           << "\"6\":\"3/10/26\":\"196.17\":\"1.96\":\"198.13\":\"0.00\":\".99 %\":";
    QTest::newRow("semicolon") << ";" << "N#;Date;Principal;Interest;Repayment;Balance;Interest"
                               << "\"1\";\"10/10/25\";\"236.00\";\"14.00\";\"250.00\";\"1,164.00\";\"5.60 %\";"
                               << "\"6\";\"3/10/26\";\"196.17\";\"1.96\";\"198.13\";\"0.00\";\".99 %\";";
}

void ScheduleExportTest::delimitedLines()
{
    QFETCH(QString, delimiter);
    QFETCH(QString, header);
    QFETCH(QString, firstRow);
    QFETCH(QString, lastRow);

    ScheduleModel model;
    fillSchedule(model, 6);
    MemorySink sink;
    QVERIFY(ScheduleExport::writeDelimited(sink, model, delimiter));
    const QStringList lines = sink.lineList();
    // The header plus six payment rows.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), header);
    QCOMPARE(lines.at(1), firstRow);
    QCOMPARE(lines.last(), lastRow);
    // Lines end in a line feed only, never a carriage return.
    QVERIFY(sink.bytes.endsWith('\n') && !sink.bytes.contains('\r'));
}

void ScheduleExportTest::everyDataLineHasEightFields_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::newRow("tab") << "\t";
    QTest::newRow("comma") << ",";
    QTest::newRow("semicolon") << ";";
}

void ScheduleExportTest::everyDataLineHasEightFields()
{
    QFETCH(QString, delimiter);
    ScheduleModel model;
    fillSchedule(model, 6);
    MemorySink sink;
    QVERIFY(ScheduleExport::writeDelimited(sink, model, delimiter));
    const QStringList lines = sink.lineList();
    // The header has seven fields and no trailing delimiter; data lines add an empty eighth after
    // their trailing one.
    QCOMPARE(fields(lines.first(), delimiter.at(0)).size(), 7);
    for (const QString &line : lines.mid(1)) {
        const QStringList f = fields(line, delimiter.at(0));
        QCOMPARE(f.size(), 8);
        QCOMPARE(f.last(), QString());
    }
    // "1,164.00" stays one field under the comma.
    QCOMPARE(fields(lines.at(1), delimiter.at(0)).at(5), QStringLiteral("1,164.00"));
}

void ScheduleExportTest::sortedScheduleExportsInShownOrder()
{
    ScheduleModel model;
    fillSchedule(model, 6);
    // Ascending balance puts the last payment, with balance 0.00, first. The export is expected to
    // follow this shown order: 6 down to 1.
    model.sort(ScheduleModel::BalanceColumn, Qt::AscendingOrder);
    MemorySink sink;
    QVERIFY(ScheduleExport::writeDelimited(sink, model, QStringLiteral("\t")));
    QStringList numbers;
    for (const QString &line : sink.lineList().mid(1))
        numbers << line.section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(numbers, QStringList({"6", "5", "4", "3", "2", "1"}));
}

void ScheduleExportTest::emptyScheduleGivesHeaderAlone()
{
    // A model never filled still carries the default headings expected in the header line.
    ScheduleModel model;
    MemorySink text;
    QVERIFY(ScheduleExport::writeDelimited(text, model, QStringLiteral(",")));
    QCOMPARE(text.bytes, QByteArray("N#,Date,Principal,Interest,Repayment,Balance,Interest\n"));

    // The page of an empty schedule: 24 lines, no data row.
    MemorySink page;
    // With an empty caption and no rows, the page is the 24 fixed lines.
    QVERIFY(ScheduleExport::writeHtmlPage(page, model, QStringLiteral("untitled"), QString()));
    QCOMPARE(page.lines, 24);
    QVERIFY(page.bytes.endsWith("</table>\n</body>\n</html>\n"));
}

void ScheduleExportTest::writeFailureStopsTheBuilders()
{
    ScheduleModel model;
    fillSchedule(model, 6);
    MemorySink text;
    // The header and two rows are stored; the third row is refused, and the builder returns false.
    text.failFromLine = 3;
    QVERIFY(!ScheduleExport::writeDelimited(text, model, QStringLiteral("\t")));
    QCOMPARE(text.lines, 3);
    // For each failing line, the count of stored lines equals that line, so the HTML builder stops
    // at the first refused line. Even 50 lies inside the 78-line page of six rows.
    for (int from : {0, 5, 30, 50}) {
        MemorySink page;
        page.failFromLine = from;
        QVERIFY(!ScheduleExport::writeHtmlPage(page, model, QStringLiteral("t"), QString()));
        QCOMPARE(page.lines, from);
    }
}

void ScheduleExportTest::htmlPageMatchesTemplate()
{
    // The expected page was written out line by line from the page's
    // template, with this loan's texts put in.
    QFile expected(QStringLiteral(BRELLUM_TEST_DATA "/reports/homeloan.html"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    ScheduleModel model;
    fillSchedule(model, 3);
    MemorySink sink;
    QVERIFY(ScheduleExport::writeHtmlPage(sink, model, QStringLiteral("Home loan"),
                                          ScheduleCaption::build(homeLoanCaption())));
    // Both sides are split the same way, so the trailing empty piece after the final line feed is
    // compared as well.
    const QList<QByteArray> want = expected.readAll().split('\n');
    const QList<QByteArray> got = sink.bytes.split('\n');
    QCOMPARE(got.size(), want.size());
    // Comparing line by line names the first differing line instead of reporting two whole pages.
    for (qsizetype i = 0; i < want.size(); ++i)
        QCOMPARE(QString::fromUtf8(got.at(i)), QString::fromUtf8(want.at(i)));
    // One no-break space (C2 A0) opens the title band.
    QVERIFY(sink.bytes.contains("sans-serif\">\xC2\xA0Home loan</font>"));
}

void ScheduleExportTest::htmlPageShape_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("six rows") << 6;
}

void ScheduleExportTest::htmlPageShape()
{
    QFETCH(int, rows);
    ScheduleModel model;
    fillSchedule(model, rows);
    MemorySink sink;
    QVERIFY(ScheduleExport::writeHtmlPage(sink, model, QStringLiteral("t"), QStringLiteral("c")));
    const QStringList lines = sink.lineList();
    QCOMPARE(lines.size(), 24 + 9 * rows);
    for (int r = 0; r < rows; ++r) {
        const QString opening = lines.at(21 + 9 * r);
        // Even rows, counted from 0, carry the tinted background; odd rows have none.
        QCOMPARE(opening, r % 2 == 0 ? QStringLiteral("<tr bgcolor=\"#edf3fe\" height=\"18\">")
                                     : QStringLiteral("<tr height=\"18\">"));
        for (int c = 1; c <= 7; ++c)
            QVERIFY(lines.at(21 + 9 * r + c).startsWith(QStringLiteral("<td width=\"50\">")));
    }
}

void ScheduleExportTest::htmlEscapesUserTexts()
{
    // A document named after markup, a currency symbol and a caption that
    // hold markup: none of it may reach the page as markup.
    ScheduleModel model;
    fillSchedule(model, 2);
    // The escaped characters put a literal "<b>" before every number, which must reach the page as
    // text.
    model.setNumberFormat(QStringLiteral("\\<\\b\\>###,##0.00"));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Da\"te"));
    const QString title = QStringLiteral("<script>alert(\"x\")</script> & co");
    MemorySink sink;
    QVERIFY(ScheduleExport::writeHtmlPage(sink, model, title, QStringLiteral("5 < 6 & \"7\" > 4")));
    const QString page = QString::fromUtf8(sink.bytes);
    QVERIFY(!page.contains(QStringLiteral("<script>")));
    QVERIFY(!page.contains(QStringLiteral("<b>236")));
    const QStringList lines = sink.lineList();
    QCOMPARE(lines.at(4), QStringLiteral("<title>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co</title>"));
    QVERIFY(lines.at(8).endsWith(QStringLiteral("\u00A0&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co</font></b></td></tr>")));
    QVERIFY(lines.at(9).contains(QStringLiteral(">5 &lt; 6 &amp; &quot;7&quot; &gt; 4</font>")));
    QVERIFY(lines.at(13).contains(QStringLiteral("<b>Da&quot;te</b>")));
    QVERIFY(lines.at(24).contains(QStringLiteral(">&lt;b&gt;236.00</font>")));
}

void ScheduleExportTest::caption_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    const QString mask = QStringLiteral("###,###,##0.00");
    QTest::newRow("worked example")
        << "150,000.00" << "30" << "5.50" << "Monthly" << "Nominal" << mask
        << "Repayment list (Monthly) for an amount of 150,000.00 in 30 year(s) with an interest rate of 5.5% (nominal)";
    // The amount is reformatted by the mask, 2500.5 becoming 2,500.50. The years and rate lose
    // trailing zeros: 2.50 becomes 2.5.
    QTest::newRow("fractions, typed plainly")
        << "2500.5" << "2.50" << "0.125" << "4 Weeks" << "Effective" << mask
        << "Repayment list (4 Weeks) for an amount of 2,500.50 in 2.5 year(s) with an interest rate of 0.125% (effective)";
    // Empty fields read as zero: the amount goes through the mask to 0.00, and the years and rate
    // become 0.
    QTest::newRow("empty fields read as 0")
        << "" << "" << "" << "Weekly" << "Compounded" << mask
        << "Repayment list (Weekly) for an amount of 0.00 in 0 year(s) with an interest rate of 0% (compounded)";
    QTest::newRow("currency symbol after the number")
        << "1,234.5" << "10" << "3" << "Annually" << "Nominal" << QStringLiteral("-###,###,##0.00\\ \\€")
        << "Repayment list (Annually) for an amount of 1,234.50 € in 10 year(s) with an interest rate of 3% (nominal)";
    // "%1 %2" and "%2" survive as they are, so a value put into the caption is never substituted
    // again.
    QTest::newRow("a placeholder in a value stays")
        << "100" << "1" << "2" << "%1 %2" << "Nominal" << QStringLiteral("\\%\\2###0")
        << "Repayment list (%1 %2) for an amount of %2100 in 1 year(s) with an interest rate of 2% (nominal)";
}

void ScheduleExportTest::caption()
{
    QFETCH(QString, amount);
    QFETCH(QString, years);
    QFETCH(QString, rate);
    QFETCH(QString, period);
    QFETCH(QString, type);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    // Aggregate order: amount, years, rate, period, interest type, mask.
    const ScheduleCaption::Inputs inputs{amount, years, rate, period, type, mask};
    QCOMPARE(ScheduleCaption::build(inputs), expected);
}

void ScheduleExportTest::captionInGermanLocale()
{
    // The fields show the locale's separators; the years and rate are still
    // written with a period.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScheduleCaption::Inputs inputs = homeLoanCaption();
    inputs.amountText = QStringLiteral("150.000,00");
    inputs.yearsText = QStringLiteral("2,5");
    inputs.rateText = QStringLiteral("5,50");
    QCOMPARE(ScheduleCaption::build(inputs),
             QStringLiteral("Repayment list (Monthly) for an amount of 150.000,00 in 2.5 year(s) with "
                            "an interest rate of 5.5% (nominal)"));
}

void ScheduleExportTest::reportFileIsUtf8WithLineFeeds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    ReportFile file(path);
    QVERIFY(file.open());
    // In UTF-8, é becomes C3 A9 and € becomes E2 82 AC, as the expected bytes show.
    QVERIFY(file.writeLine(u"Préstamo 1 €"));
    // Longer than the file's own buffer in one line.
    const QString longLine(100000, QLatin1Char('x'));
    QVERIFY(file.writeLine(longLine));
    // An empty line writes a lone line feed, hence the closing "\n\n".
    QVERIFY(file.writeLine(u""));
    // Nothing reaches the file's name before the commit.
    QVERIFY(!QFile::exists(path));
    QVERIFY(file.commit());
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray bytes = back.readAll();
    // toLatin1() equals UTF-8 here because the long line is plain ASCII x characters.
    QCOMPARE(bytes, QByteArray("Pr\xC3\xA9stamo 1 \xE2\x82\xAC\n") + longLine.toLatin1() + "\n\n");
}

BRELLUM_TEST(ScheduleExportTest)
#include "tst_scheduleexport.moc"
