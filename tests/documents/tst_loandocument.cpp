/*
 * Tests the plain-text loan document format. A LoanDocument is written as fifteen TAB-separated
 * key lines, and reading bytes back gives a LoanDocumentContent whose fields are mostly optional.
 * The tests expect reading to accept any line ending, a byte-order mark, keys in any order or
 * letter case, duplicates, binary junk and oversized input, setting only what it recognises. A
 * local WindowModel and applied() mimic how a window takes an opened document, so round trips go
 * write, read, apply and write again and must land on the same content. Amounts are also checked
 * in several locales, because fields keep locale-formatted text.
 */
#include "documents/documentnumbers.h"
#include "documents/loandocument.h"
#include "support/testmain.h"

#include <QtTest>

#include <limits>

using Content = LoanDocumentContent;

// Registers both types so they can sit in QtTest data columns.
Q_DECLARE_METATYPE(LoanDocument)
Q_DECLARE_METATYPE(LoanDocumentContent)

namespace {

// An absent optional prints as a dash, so a failure message tells a missing field apart from a
// zero or empty one.
QString describe(const std::optional<int> &v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}
QString describe(const std::optional<double> &v)
{
    // Seventeen significant digits make two doubles that differ only in their last bits print
    // differently.
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("-");
}
QString describe(const std::optional<QString> &v)
{
    // Text is quoted, so an empty but present string shows as "" rather than the dash used for an
    // absent one.
    return v ? QLatin1Char('"') + *v + QLatin1Char('"') : QStringLiteral("-");
}

} // namespace

// Readable failures for QCOMPARE on a whole content.
char *toString(const LoanDocumentContent &c)
{
    const QString text =
        QStringLiteral("{version %1, size %2 x %3, at %4,%5, amount %6, interest %7, years %8, "
                       "type %9, terms %10 row %11, compounding %12 row %13, day %14, month %15, "
                       "year %16}")
            .arg(c.version)
            .arg(describe(c.width), describe(c.height))
            .arg(c.left)
            .arg(c.top)
            .arg(describe(c.amount), describe(c.interest), describe(c.years),
                 describe(c.interestTypeRow), describe(c.termsYear), describe(c.periodRow),
                 describe(c.compounding), describe(c.compoundingRow))
            .arg(describe(c.startDay), describe(c.startMonthRow), describe(c.startYear));
    // QtTest frees the returned buffer after printing it, so the text is copied into a fresh
    // allocation with qstrdup.
    return qstrdup(text.toUtf8().constData());
}

namespace {

// What a new window holds before a document is read into it.
struct WindowModel
{
    // periodRow 2 and compoundingRow 3 are the rows frequencyRows gives for monthly (12), used
    // until a document overrides them.
    LoanDocument values;
    int periodRow = 2;
    int compoundingRow = 3;
};

// Applies an opened document the way the window does: rows first (their
// selection sets the frequency), then the stored frequency itself.
WindowModel applied(const LoanDocumentContent &c)
{
    // Seeded with the texts a fresh window shows, so any field the content lacks keeps that
    // starting value.
    WindowModel w;
    w.values.amountText = QStringLiteral("0.00");
    w.values.startDayText = QStringLiteral("17");
    w.values.startMonth = 4;
    w.values.startYearText = QStringLiteral("2026");
    if (c.width)
        w.values.width = *c.width;
    if (c.height)
        w.values.height = *c.height;
    w.values.left = c.left;
    w.values.top = c.top;
    // Numbers become field text through fieldText in the current locale, which is how the window
    // displays them.
    if (c.amount)
        w.values.amountText = LoanDocumentFormat::fieldText(*c.amount);
    if (c.interest)
        w.values.interestText = LoanDocumentFormat::fieldText(*c.interest);
    if (c.years)
        w.values.yearsText = LoanDocumentFormat::fieldText(*c.years);
    if (c.interestTypeRow)
        w.values.interestType = *c.interestTypeRow;
    // The rows go into WindowModel fields that write() never receives. Only termsYear and
    // compounding reach values, so a row that disagrees with its frequency cannot change what is
    // saved.
    if (c.periodRow)
        w.periodRow = *c.periodRow;
    if (c.termsYear)
        w.values.termsYear = *c.termsYear;
    if (c.compoundingRow)
        w.compoundingRow = *c.compoundingRow;
    if (c.compounding)
        w.values.compounding = *c.compounding;
    if (c.startDay)
        w.values.startDayText = *c.startDay;
    if (c.startMonthRow)
        w.values.startMonth = *c.startMonthRow;
    if (c.startYear)
        w.values.startYearText = *c.startYear;
    return w;
}

// The key order a written document must follow, one key per line; verifySound compares against it
// line by line.
const QList<QByteArray> kKeysInOrder = {
    "FileVersion",   "WindowMaximized",   "WindowWidth",      "WindowHeight",
    "WindowLeft",    "WindowTop",         "Loan_Amount",      "Loan_Interest",
    "Loan_InterestType", "Loan_Years",    "Loan_TimesYear",   "Loan_Compounding",
    "Loan_Start_Day", "Loan_Start_Month", "Loan_Start_Year",
};

// A sound document: 15 LF-ended lines, the keys in order, one TAB each.
void verifySound(const QByteArray &bytes)
{
    QVERIFY(bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    // A UTF-8 byte-order mark must not be written, although reading accepts one.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // Every line, including the last, ends in LF, so chopping the final LF before splitting avoids
    // an empty sixteenth entry.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    QCOMPARE(lines.size(), kKeysInOrder.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Exactly one TAB per line keeps the split between key and value unambiguous. The key is
        // whatever precedes that TAB.
        QCOMPARE(lines.at(i).count('\t'), 1);
        QCOMPARE(lines.at(i).left(lines.at(i).indexOf('\t')), kKeysInOrder.at(i));
    }
    // The written version is always 2 and WindowMaximized is always 0, whatever the document
    // holds.
    QCOMPARE(lines.first(), QByteArray("FileVersion\t2"));
    QCOMPARE(lines.at(1), QByteArray("WindowMaximized\t0"));
}

// The content a reader gives for exactly these lines, read line by line.
QByteArray lines(std::initializer_list<const char *> list, const char *ending = "\n")
{
    // Appends the ending after every line, the last included. Passing "\r\n" would build a CRLF
    // document instead.
    QByteArray out;
    for (const char *line : list) {
        out.append(line);
        out.append(ending);
    }
    return out;
}

// Bytes of a literal, NULs included.
template<qsizetype N>
QByteArray raw(const char (&text)[N])
{
    // N counts the literal's terminating NUL, so N - 1 keeps embedded NULs and drops only the
    // terminator. Building from a plain char pointer would stop at the first NUL.
    return QByteArray(text, N - 1);
}

} // namespace

class LoanDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    // roundTripInTheUsersLocale changes the default locale. Restoring en_US after every test
    // function keeps the English "1,234,567.89" form that amounts expects.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void writesFifteenLinesInOrder();
    void writerKeepsEachValueOnItsLine();
    void roundTrip_data();
    void roundTrip();
    void roundTripInTheUsersLocale_data();
    void roundTripInTheUsersLocale();
    void fixtures_data();
    void fixtures();
    void frequencyRows_data();
    void frequencyRows();
    void amounts_data();
    void amounts();
    void damagedInputNeverFails();
};

// Texts are written exactly as the fields hold them, grouping commas included, and integers as
// plain numbers, with the negative left of -20 kept.
void LoanDocumentTest::writesFifteenLinesInOrder()
{
    LoanDocument doc;
    doc.width = 640;
    doc.height = 700;
    doc.left = -20;
    doc.top = 130;
    doc.amountText = QStringLiteral("250,000.00");
    doc.interestText = QStringLiteral("4.125");
    doc.interestType = 1;
    doc.yearsText = QStringLiteral("25.00");
    doc.termsYear = 26;
    doc.compounding = 365;
    doc.startDayText = QStringLiteral("3");
    doc.startMonth = 11;
    doc.startYearText = QStringLiteral("2027");

    const QByteArray bytes = LoanDocumentFormat::write(doc);
    verifySound(bytes);
    QCOMPARE(bytes, lines({"FileVersion\t2", "WindowMaximized\t0", "WindowWidth\t640",
                           "WindowHeight\t700", "WindowLeft\t-20", "WindowTop\t130",
                           "Loan_Amount\t250,000.00", "Loan_Interest\t4.125",
                           "Loan_InterestType\t1", "Loan_Years\t25.00", "Loan_TimesYear\t26",
                           "Loan_Compounding\t365", "Loan_Start_Day\t3", "Loan_Start_Month\t11",
                           "Loan_Start_Year\t2027"}));
}

void LoanDocumentTest::writerKeepsEachValueOnItsLine()
{
    // A TAB, CR or LF in a text would end the value early or forge a line
    // ("Loan_Start_Year\t1999" below); each is written as a blank.
    LoanDocument doc;
    doc.amountText = QStringLiteral("12\t34");
    doc.interestText = QStringLiteral("5\r\nWindowTop\t999");
    doc.yearsText = QStringLiteral("3\r4");
    doc.startDayText = QStringLiteral("1\n");
    doc.startYearText = QStringLiteral("2030\nLoan_Start_Year\t1999");
    const QByteArray bytes = LoanDocumentFormat::write(doc);
    verifySound(bytes);
    QVERIFY(bytes.contains("Loan_Amount\t12 34\n"));
    QVERIFY(bytes.contains("Loan_Interest\t5  WindowTop 999\n"));
    QVERIFY(bytes.contains("Loan_Years\t3 4\n"));
    QVERIFY(bytes.contains("Loan_Start_Day\t1 \n"));
    QVERIFY(bytes.contains("Loan_Start_Year\t2030 Loan_Start_Year 1999\n"));

    // Reading back shows the forged WindowTop 999 inside the interest text was not taken as a key,
    // because top stays at its default 0.
    const Content back = LoanDocumentFormat::read(bytes);
    QCOMPARE(back.top, 0);
    QCOMPARE(back.startYear, std::optional<QString>(QStringLiteral("2030 Loan_Start_Year 1999")));
}

void LoanDocumentTest::roundTrip_data()
{
    QTest::addColumn<LoanDocument>("loan");

    LoanDocument plain;
    plain.amountText = QStringLiteral("100,000.00");
    plain.interestText = QStringLiteral("6.00");
    plain.yearsText = QStringLiteral("30.00");
    plain.startDayText = QStringLiteral("1");
    plain.startMonth = 0;
    plain.startYearText = QStringLiteral("2026");
    QTest::newRow("monthly mortgage") << plain;

    LoanDocument weekly = plain;
    weekly.termsYear = 52;
    weekly.compounding = 365;
    weekly.interestType = 1;
    weekly.amountText = QStringLiteral("1,234,567.891");
    weekly.interestText = QStringLiteral("0.125");
    weekly.width = 1200;
    weekly.height = 900;
    weekly.left = 1930;
    weekly.top = 240;
    QTest::newRow("weekly, continuous, second screen") << weekly;

    LoanDocument compounded = plain;
    compounded.interestType = 2;
    compounded.termsYear = 24;
    compounded.compounding = 3;
    compounded.left = -1500;
    compounded.top = -40;
    compounded.startMonth = 11;
    compounded.startDayText = QStringLiteral("31");
    QTest::newRow("semimonthly, four-monthly, negative position") << compounded;

    LoanDocument typing = plain;
    // Example: the text 2500.5 has no grouping, so write() must copy it as typed for readAmount to
    // recover 2500.5.
    typing.amountText = QStringLiteral("2500.5"); // plain while the field is being edited
    typing.yearsText = QString();
    typing.interestText = QStringLiteral("0.00");
    typing.termsYear = 13;
    typing.compounding = 6;
    typing.startDayText = QString();
    typing.startYearText = QString();
    QTest::newRow("field being edited, empty texts") << typing;

    LoanDocument odd = plain;
    odd.termsYear = 7; // only a document can hold a frequency without a row
    odd.compounding = 0;
    odd.width = 300;   // below the minimum
    // 40000 exceeds the 32000 ceiling and is clamped when read, as roundTrip expects.
    odd.height = 40000;
    // The trailing blank stays in the start day text through the round trip.
    odd.startDayText = QStringLiteral("9 ");
    QTest::newRow("odd values") << odd;
}

// The expected content is derived from the input rather than kept in a table: sizes are clamped,
// texts are parsed by readAmount, and the row fields are set only when the frequency has a row.
void LoanDocumentTest::roundTrip()
{
    QFETCH(LoanDocument, loan);
    const QByteArray bytes = LoanDocumentFormat::write(loan);
    verifySound(bytes);
    const Content back = LoanDocumentFormat::read(bytes);

    Content expected;
    expected.version = 2;
    // Example: the odd row's width of 300 reads back as 540, and its height of 40000 as 32000.
    expected.width = qBound(540, loan.width, 32000);
    expected.height = qBound(500, loan.height, 32000);
    expected.left = loan.left;
    expected.top = loan.top;
    expected.amount = DocumentNumbers::readAmount(loan.amountText);
    expected.interest = DocumentNumbers::readAmount(loan.interestText);
    expected.years = DocumentNumbers::readAmount(loan.yearsText);
    expected.interestTypeRow = loan.interestType;
    expected.termsYear = loan.termsYear;
    // A row lookup of -1 means no row, so that optional stays empty. The odd row's frequency of 7
    // therefore comes back with termsYear set but no periodRow.
    if (LoanDocumentFormat::periodRowFor(loan.termsYear) >= 0)
        expected.periodRow = LoanDocumentFormat::periodRowFor(loan.termsYear);
    expected.compounding = loan.compounding;
    if (LoanDocumentFormat::compoundingRowFor(loan.compounding) >= 0)
        expected.compoundingRow = LoanDocumentFormat::compoundingRowFor(loan.compounding);
    // Texts come back as written, even when empty. An empty but present string is not equal to an
    // absent one.
    expected.startDay = loan.startDayText;
    expected.startMonthRow = loan.startMonth;
    expected.startYear = loan.startYearText;
    QCOMPARE(back, expected);

    // What the window shows after opening writes back to the same document.
    const WindowModel window = applied(back);
    // After the window applies the opened content, saving and reopening must reproduce the same
    // content, so nothing drifts across repeated saves.
    const Content again = LoanDocumentFormat::read(LoanDocumentFormat::write(window.values));
    QCOMPARE(again, back);
}

void LoanDocumentTest::roundTripInTheUsersLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");

    // Each locale gets four amounts: a large grouped amount, a three-decimal rate, a round amount,
    // and a term solved to seven decimals.
    for (const char *name : {"en_US", "de_DE", "fr_FR", "de_CH", "ar_EG", "hi_IN", "sv_SE"}) {
        QTest::addRow("%s large", name) << QString::fromLatin1(name) << 1234567.891;
        QTest::addRow("%s small", name) << QString::fromLatin1(name) << 0.125;
        QTest::addRow("%s round", name) << QString::fromLatin1(name) << 100000.0;
        QTest::addRow("%s solved term", name) << QString::fromLatin1(name) << 20.0833333;
    }
}

void LoanDocumentTest::roundTripInTheUsersLocale()
{
    // A field shows its number in the user's locale, and that text is what
    // the document keeps; opening it must give the same number back.
    QFETCH(QString, locale);
    QFETCH(double, amount);
    // The locale is set before fieldText, so the amount text is written in that locale's own
    // format.
    QLocale::setDefault(QLocale(locale));
    LoanDocument doc;
    doc.amountText = LoanDocumentFormat::fieldText(amount);
    const Content back = LoanDocumentFormat::read(LoanDocumentFormat::write(doc));
    QVERIFY2(back.amount.has_value(), qPrintable(doc.amountText));
    // The comparison is exact: parsing the written text must give back the very same double and
    // then the very same text.
    QCOMPARE(*back.amount, amount);
    QCOMPARE(LoanDocumentFormat::fieldText(*back.amount), doc.amountText);
}

void LoanDocumentTest::fixtures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Content>("expected");

    // A complete document as write() lays it out. The variants below alter its bytes and still
    // expect fullContent.
    const QByteArray full = lines({"FileVersion\t2", "WindowMaximized\t0", "WindowWidth\t700",
                                   "WindowHeight\t600", "WindowLeft\t40", "WindowTop\t150",
                                   "Loan_Amount\t1,500.00", "Loan_Interest\t5.5",
                                   "Loan_InterestType\t0", "Loan_Years\t10",
                                   "Loan_TimesYear\t12", "Loan_Compounding\t12",
                                   "Loan_Start_Day\t15", "Loan_Start_Month\t5",
                                   "Loan_Start_Year\t2026"});
    Content fullContent;
    fullContent.version = 2;
    fullContent.width = 700;
    fullContent.height = 600;
    fullContent.left = 40;
    fullContent.top = 150;
    fullContent.amount = 1500.0;
    fullContent.interest = 5.5;
    fullContent.interestTypeRow = 0;
    fullContent.years = 10.0;
    fullContent.termsYear = 12;
    // The rows are not stored in the file. They come from the frequency 12, through the same
    // lookups that frequencyRows checks.
    fullContent.periodRow = 2;
    fullContent.compounding = 12;
    fullContent.compoundingRow = 3;
    fullContent.startDay = QStringLiteral("15");
    fullContent.startMonthRow = 5;
    fullContent.startYear = QStringLiteral("2026");

    QTest::newRow("as written") << full << fullContent;
    // CR-only endings are still recognised as line ends.
    QTest::newRow("CRLF") << QByteArray(full).replace("\n", "\r\n") << fullContent;
    QTest::newRow("CR") << QByteArray(full).replace("\n", "\r") << fullContent;
    // A missing final line end does not lose the last value.
    QTest::newRow("no final line end") << full.chopped(1) << fullContent;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + full << fullContent;
    {
        QList<QByteArray> parts = full.chopped(1).split('\n');
        // Reversing the lines puts FileVersion last, and the content does not change.
        std::reverse(parts.begin(), parts.end());
        QTest::newRow("any order") << parts.join('\n') << fullContent;
    }
    {
        QByteArray upper = full;
        upper.replace("FileVersion", "FILEVERSION").replace("Loan_Amount", "loan_amount")
            .replace("Loan_TimesYear", "LOAN_TIMESYEAR");
        // Keys match without regard to letter case.
        QTest::newRow("keys in other letter case") << upper << fullContent;
    }
    {
        // Keys with a blank before or after them are not recognised. The version and top are left
        // unset, and only the amount line counts.
        Content c;
        c.amount = 1500.0;
        QTest::newRow("key with a blank before or after") << lines({" FileVersion\t2", "WindowTop \t300",
                                                                    "Loan_Amount\t1,500.00"})
                                                          << c;
    }
    {
        Content c = fullContent;
        c.amount = 99.0;
        c.years = 10.0;
        QTest::newRow("last duplicate wins")
            << full + lines({"Loan_Amount\t7", "Loan_Amount\t99", "Loan_Years\t10"}) << c;
    }
    {
        // Lines that are missing leave their fields unset rather than filled with defaults.
        Content c;
        c.version = 2;
        c.amount = 1500.0;
        c.startYear = QStringLiteral("2026");
        QTest::newRow("missing lines") << lines({"FileVersion\t2", "Loan_Amount\t1,500.00",
                                                 "Loan_Start_Year\t2026"})
                                       << c;
    }
    // An empty file and a file of bare line ends give the default content without any error.
    QTest::newRow("empty file") << QByteArray() << Content();
    QTest::newRow("only line ends") << QByteArray("\n\r\n\r\r\n") << Content();
    {
        QByteArray binary;
        // Because 37 is odd, b * 37 + round modulo 256 runs through all 256 byte values in each of
        // the 64 rounds, giving 16384 bytes of mixed junk.
        for (int round = 0; round < 64; ++round)
            for (int b = 0; b < 256; ++b)
                binary.append(char((b * 37 + round) & 0xff));
        QTest::newRow("binary") << binary << Content();
    }
    {
        Content c;
        c.version = 2;
        c.interest = 5.5;
        // Junk lines are skipped, and one that starts with junk before a TAB is not read as a key.
        // The good FileVersion and Loan_Interest lines around them still count.
        QTest::newRow("binary around good lines")
            << raw("\x00\xff\xfe\x01\nFileVersion\t2\n\x80\x81\tLoan_Interest\n"
                   "Loan_Interest\t5.5\n\x00\x00")
            << c;
    }
    {
        Content c;
        c.version = 1;
        c.left = 200;
        c.top = 300;
        // A version 1 top of 300 is read as stored, because the top is only changed later when the
        // window is placed.
        QTest::newRow("version 1 with a top of 300")
            << lines({"FileVersion\t1", "WindowLeft\t200", "WindowTop\t300"}) << c;
    }
    {
        Content c;
        c.termsYear = 7;
        // 7 has no row, so termsYear is set and periodRow stays empty.
        QTest::newRow("TimesYear 7") << lines({"Loan_TimesYear\t7"}) << c;
    }
    {
        Content c;
        c.termsYear = 24;
        c.periodRow = 7;
        QTest::newRow("TimesYear 24") << lines({"Loan_TimesYear\t24"}) << c;
    }
    {
        Content c;
        c.termsYear = 7;
        c.periodRow = 7;
        // A later frequency without a row replaces termsYear but keeps the row that 24 set. The
        // content then holds row 7 next to frequency 7.
        QTest::newRow("TimesYear 24 then 7") << lines({"Loan_TimesYear\t24", "Loan_TimesYear\t7"})
                                             << c;
    }
    {
        Content c;
        c.compounding = 365;
        c.compoundingRow = 0;
        // As a compounding frequency, 365 has row 0, while as a payment frequency it has no row.
        QTest::newRow("compounding 365") << lines({"Loan_Compounding\t365"}) << c;
    }
    {
        Content c;
        c.compounding = 3;
        c.compoundingRow = 11;
        QTest::newRow("compounding 3") << lines({"Loan_Compounding\t3"}) << c;
    }
    {
        Content c;
        c.compounding = 0;
        c.termsYear = 0;
        // The text weekly is not a number and reads as 0, and 0 has no row in either list.
        QTest::newRow("compounding and TimesYear 0")
            << lines({"Loan_Compounding\t0", "Loan_TimesYear\tweekly"}) << c;
    }
    {
        Content c;
        c.years = 10.0;
        c.startDay = QStringLiteral("4");
        // A second TAB ends the value, so only 10 and 4 are kept.
        QTest::newRow("second TAB") << lines({"Loan_Years\t10\t20", "Loan_Start_Day\t4\t\t5"}) << c;
    }
    {
        Content c;
        c.startDay = QStringLiteral("12 ");
        c.startMonthRow = 3;
        c.amount = 5.0;
        // A trailing blank is kept in the text field, while the numeric fields ignore it: "3 "
        // gives row 3 and "5 " gives 5.0.
        QTest::newRow("blank after a value")
            << lines({"Loan_Start_Day\t12 ", "Loan_Start_Month\t3 ", "Loan_Amount\t5 "}) << c;
    }
    {
        Content c;
        c.width = 540;
        c.height = 500;
        // The width of 300 is raised to 540, and the height of 0 to 500.
        QTest::newRow("size below the minimum")
            << lines({"WindowWidth\t300", "WindowHeight\t0"}) << c;
    }
    {
        Content c;
        c.width = 32000;
        c.height = 500;
        c.left = -(1 << 24);
        c.top = 1 << 24;
        // Sizes clamp to the range 540 to 32000, and the negative height becomes 500. Positions
        // clamp to plus or minus 2^24 (16,777,216), even for 1e300 or a twelve-digit top.
        QTest::newRow("huge numbers")
            << lines({"WindowWidth\t99999999999999999999999", "WindowHeight\t-5",
                      "WindowLeft\t-1e300", "WindowTop\t123456789012"})
            << c;
    }
    {
        Content c;
        c.interestTypeRow = 2;
        c.startMonthRow = 11;
        // Out-of-range rows are skipped. The interest type keeps 2 after 3 and -1, and the start
        // month keeps 11 after 12 and -3.
        QTest::newRow("out-of-range rows keep the last good one")
            << lines({"Loan_InterestType\t2", "Loan_InterestType\t3", "Loan_InterestType\t-1",
                      "Loan_Start_Month\t11", "Loan_Start_Month\t12", "Loan_Start_Month\t-3"})
            << c;
    }
    {
        Content c;
        c.version = 2;
        // WindowMaximized and the unknown Loan_Pane key set nothing.
        QTest::newRow("maximised and pane ignored")
            << lines({"FileVersion\t2", "WindowMaximized\t1", "Loan_Pane\t3"}) << c;
    }
    {
        Content c;
        c.version = 9;
        c.startYear = QString();
        c.startDay = QString();
        c.amount = 0.0;
        // A line without a TAB reads as an empty value. The amount becomes 0.0, and the start day
        // and start year become empty texts that are present, not absent. A newer version of 9 is
        // kept as it is.
        QTest::newRow("no TAB, empty values, newer version")
            << lines({"FileVersion\t9", "Loan_Amount", "Loan_Start_Day\t", "Loan_Start_Year"}) << c;
    }
    {
        Content c;
        c.startYear = QString::fromUtf8("2\xC3\xA9\xEF\xBF\xBD");
        // The truncated multibyte sequence at the end becomes a replacement character in the text
        // instead of failing the read.
        QTest::newRow("damaged UTF-8 in a text") << lines({"Loan_Start_Year\t2\xC3\xA9\xC3"}) << c;
    }
}

void LoanDocumentTest::fixtures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Content, expected);
    const Content content = LoanDocumentFormat::read(bytes);
    QCOMPARE(content, expected);

    // Saving what the window then shows gives a sound document that opens
    // to the window's values.
    const WindowModel window = applied(content);
    const QByteArray written = LoanDocumentFormat::write(window.values);
    verifySound(written);
    const Content reread = LoanDocumentFormat::read(written);
    // After a write, termsYear is always present and matches the window's value, even when the
    // fixture had none.
    QCOMPARE(reread.termsYear, std::optional<int>(window.values.termsYear));
    QCOMPARE(reread.amount, std::optional<double>(DocumentNumbers::readAmount(window.values.amountText)));
    // A second pass through the window and the format must be stable.
    QCOMPARE(LoanDocumentFormat::read(LoanDocumentFormat::write(applied(reread).values)), reread);
}

// Payment rows skip 6 and have no row for 365. Each compounding row is one more than the payment
// row, for example 12 gives 2 and 3, and 365 takes compounding row 0.
void LoanDocumentTest::frequencyRows_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("periodRow");
    QTest::addColumn<int>("compoundingRow");

    QTest::newRow("continuous") << 365 << -1 << 0;
    QTest::newRow("weekly") << 52 << 0 << 1;
    QTest::newRow("two-weekly") << 26 << 1 << 2;
    QTest::newRow("monthly") << 12 << 2 << 3;
    QTest::newRow("quarterly") << 4 << 3 << 4;
    QTest::newRow("semiannually") << 2 << 4 << 5;
    QTest::newRow("annually") << 1 << 5 << 6;
    QTest::newRow("semimonthly") << 24 << 7 << 8;
    QTest::newRow("four weeks") << 13 << 8 << 9;
    QTest::newRow("two months") << 6 << 9 << 10;
    QTest::newRow("four months") << 3 << 10 << 11;
    QTest::newRow("seven") << 7 << -1 << -1;
    QTest::newRow("zero") << 0 << -1 << -1;
    QTest::newRow("negative") << -12 << -1 << -1;
}

void LoanDocumentTest::frequencyRows()
{
    QFETCH(int, frequency);
    QFETCH(int, periodRow);
    QFETCH(int, compoundingRow);
    QCOMPARE(LoanDocumentFormat::periodRowFor(frequency), periodRow);
    QCOMPARE(LoanDocumentFormat::compoundingRowFor(frequency), compoundingRow);
}

// Reading accepts a dot or a comma as the decimal mark and blank, dot, comma, no-break or narrow
// no-break grouping. fieldText, in en_US after cleanup, shows at least two decimals and keeps any
// further digits.
void LoanDocumentTest::amounts_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");

    QTest::newRow("English grouping") << QByteArray("1,234,567.89") << 1234567.89 << "1,234,567.89";
    QTest::newRow("German grouping") << QByteArray("1.234.567,89") << 1234567.89 << "1,234,567.89";
    // Example: "1 234,5" has a blank for grouping and a comma for the decimal, so it reads 1234.5
    // and is shown as 1,234.50.
    QTest::newRow("blank grouping") << QByteArray("1 234,5") << 1234.5 << "1,234.50";
    QTest::newRow("no-break space") << QByteArray("1\xC2\xA0" "234,5") << 1234.5 << "1,234.50";
    QTest::newRow("narrow no-break space") << QByteArray("1\xE2\x80\xAF" "234,5") << 1234.5 << "1,234.50";
    QTest::newRow("plus") << QByteArray("+12") << 12.0 << "12.00";
    QTest::newRow("three decimals") << QByteArray("0.125") << 0.125 << "0.125";
    // More decimals than the field's mask shows stay, or a term solved to
    // 241 monthly payments would open as 20.083 years, 240 payments.
    QTest::newRow("a solved term keeps its digits") << QByteArray("20.0833333") << 20.0833333 << "20.0833333";
    QTest::newRow("four decimals") << QByteArray("1234.5678") << 1234.5678 << "1,234.5678";
    QTest::newRow("a tiny rate") << QByteArray("0.0000001") << 1e-7 << "0.0000001";
    // A comma with one digit after it reads as a decimal mark, giving 7.5 rather than 75.
    QTest::newRow("lone comma") << QByteArray("7,5") << 7.5 << "7.50";
    QTest::newRow("empty") << QByteArray() << 0.0 << "0.00";
    QTest::newRow("not a number") << QByteArray("abc") << 0.0 << "0.00";
    // Four hundred nines overflow a double and read as 0.0, the same as unreadable text.
    QTest::newRow("too large") << QByteArray(400, '9') << 0.0 << "0.00";
    QTest::newRow("trailing blank") << QByteArray("5 ") << 5.0 << "5.00";
}

void LoanDocumentTest::amounts()
{
    QFETCH(QByteArray, value);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    // Wraps the value in a one-line document, so the check goes through the full reader rather
    // than the number parser alone.
    const Content content = LoanDocumentFormat::read("Loan_Amount\t" + value + "\n");
    QVERIFY(content.amount.has_value());
    QCOMPARE(*content.amount, amount);
    QCOMPARE(LoanDocumentFormat::fieldText(*content.amount), shown);
}

void LoanDocumentTest::damagedInputNeverFails()
{
    // Long lines, lone CRs, NULs and a file far above the reading limit:
    // reading ends, and what lies beyond the limit is not looked at.
    QByteArray big(LoanDocumentFormat::kMaximumReadBytes - 20, 'x');
    big.prepend("Loan_Years\t3\n");
    big.append("\nLoan_Years\t8\n");
    big.append(QByteArray(1 << 20, '\r'));
    const Content content = LoanDocumentFormat::read(big);
    QCOMPARE(content.years, std::optional<double>(3.0));

    QByteArray longValue("Loan_Amount\t");
    longValue.append(QByteArray(200000, '9'));
    const Content huge = LoanDocumentFormat::read(longValue);
    QVERIFY(huge.amount.has_value());
    QCOMPARE(*huge.amount, 0.0); // too large for a double

    const Content nul = LoanDocumentFormat::read(raw("Loan_Start_Day\t1\0002\n"));
    // The NUL does not end the value: the start day is the three characters 1, NUL and 2.
    QCOMPARE(nul.startDay->size(), 3);
}

BRELLUM_TEST(LoanDocumentTest)
#include "tst_loandocument.moc"
