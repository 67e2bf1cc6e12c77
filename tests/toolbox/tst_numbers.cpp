/*
 * Tests the number, version and date helpers of moToolbox through Qt's data-driven rows: each
 * _data slot fills a table, and its partner slot fetches one row at a time and compares the result
 * of a single call. Number parsing is checked both with the fixed default locale and with a
 * default locale switched per row. Version text is built both from given numbers and from the
 * running program's state, and date numbers are checked for their values, their order and an
 * invalid date. Several tests change process-wide state (the default locale, the text tables and
 * the version data), so cleanup restores all three after every test function.
 */
#include "platform/carrydate.h"
#include "platform/exceptions.h"
#include "support/testmain.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QLocale>
#include <QtTest>

#include <cmath>

class NumberHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void stringToDecimal_data();
    void stringToDecimal();
    void groupedByTheRunningLocale_data();
    void groupedByTheRunningLocale();
    void hugeNumberTextReadsAsInfinity();

    void longVersion_data();
    void longVersion();
    void longVersionOfTheRunningProgram();

    void dateNumber_data();
    void dateNumber();
    void dateNumbersCompareLikeDates();
    void noDateIsANilObject();
};

// Runs after each test function, so a locale, text table or version set by one test cannot leak
// into the next, whatever order they run in.
void NumberHelpersTest::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Texts::reset();
    moToolbox::Application_SetVersionData(VersionData());
}

void NumberHelpersTest::stringToDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // Where both a comma and a point appear, the rows expect the later one to be the decimal mark
    // and the earlier one a group mark, so either convention reads as the same value.
    QTest::newRow("1,234.56") << "1,234.56" << 1234.56;
    QTest::newRow("1.234,56") << "1.234,56" << 1234.56;
    QTest::newRow("1,234,567.89") << "1,234,567.89" << 1234567.89;
    QTest::newRow("1.234.567,89") << "1.234.567,89" << 1234567.89;
    QTest::newRow("12,5") << "12,5" << 12.5;
    QTest::newRow("+ 7 500,25") << "+ 7 500,25" << 7500.25;
    QTest::newRow("-1.250,5") << "-1.250,5" << -1250.5;
    QTest::newRow("3.5") << "3.5" << 3.5;
    // With only one kind of mark repeated, reading stops at its second occurrence: "1.2.3" keeps
    // 1.2 and "3,5,7" keeps 3.5.
    QTest::newRow("1.2.3") << "1.2.3" << 1.2;
    QTest::newRow("3,5,7") << "3,5,7" << 3.5;
    // Text with no leading number yields 0 rather than an error.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("abc") << "abc" << 0.0;
    // A single mark followed by three digits is still taken as decimal, not as a thousands group,
    // so "1,234" is 1.234 and not 1234.
    QTest::newRow("lone dot is a decimal point") << "1.234" << 1.234;
    QTest::newRow("lone comma is a decimal comma") << "1,234" << 1.234;
    // Blanks and plus signs are dropped wherever they stand, so "1 2+3" joins into 123.
    QTest::newRow("blanks and plus anywhere") << "1 2+3" << 123.0;
    // Each character in these rows sits between digit groups and is expected to be dropped just
    // like a blank.
    QTest::newRow("E circumflex") << QString::fromUtf8("1\u00CA250") << 1250.0;
    QTest::newRow("e circumflex") << QString::fromUtf8("1\u00EA250") << 1250.0;
    QTest::newRow("no-break space") << QString::fromUtf8("1\u00A0250,00") << 1250.0;
    QTest::newRow("narrow no-break space") << QString::fromUtf8("1\u202F234\u202F567,89") << 1234567.89;
    QTest::newRow("thin space") << QString::fromUtf8("1\u2009250.5") << 1250.5;
    QTest::newRow("right single quote") << QString::fromUtf8("1\u2019250.00") << 1250.0;
    QTest::newRow("apostrophe") << "1'250.00" << 1250.0;
    // Any other character ends the number: "12a5" stops at the letter and gives 12, and a leading
    // tab, unlike a blank, stops reading before any digit and gives 0.
    QTest::newRow("stray letter") << "12a5" << 12.0;
    QTest::newRow("tab stays") << "\t5" << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    // A sign with no digits, an exponent marker and a trailing mark all leave just the digits read
    // so far: "-" is 0, "1e3" is 1 and "7." is 7.
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("trailing point") << "7." << 7.0;
}

void NumberHelpersTest::stringToDecimal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles uses Qt's fuzzy comparison, so values such as 1234.56 that have no exact
    // binary form still match.
    QCOMPARE(moToolbox::Numbers_StringToDecimal(text), value);
}

void NumberHelpersTest::groupedByTheRunningLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // Amounts as each locale's own field showed them.
    const QList<QLocale> locales = {
        QLocale(QLocale::French, QLocale::France),   QLocale(QLocale::German, QLocale::Switzerland),
        QLocale(QLocale::Polish, QLocale::Poland),   QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::English, QLocale::UnitedStates),
    };
    // Each locale formats the same amount with its own group and decimal marks, so one expected
    // number checks five separator styles.
    for (const QLocale &locale : locales) {
        QTest::newRow(qPrintable(locale.name()))
            << locale << locale.toString(1234567.89, 'f', 2) << 1234567.89;
    }
    // A document saved in the United States opened in Germany, and back.
    QTest::newRow("en text, de locale") << QLocale(QLocale::German, QLocale::Germany) << "1,234.56" << 1234.56;
    QTest::newRow("de text, en locale") << QLocale(QLocale::English, QLocale::UnitedStates) << "1.234,56" << 1234.56;
    // A group separator that no other locale uses goes too.
    const QLocale adlam(QStringLiteral("ff_Adlm_BF"));
    // The group separator is fetched from the locale at run time rather than written out, so the
    // row follows whatever Qt's own locale data gives.
    QTest::newRow("own group separator") << adlam << (QLatin1Char('1') + adlam.groupSeparator() + QStringLiteral("250.5")) << 1250.5;
}

void NumberHelpersTest::groupedByTheRunningLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    // Sets the process-wide default locale, which the parser may consult; cleanup puts it back to
    // US English.
    QLocale::setDefault(locale);
    QCOMPARE(moToolbox::Numbers_StringToDecimal(text), value);
}

void NumberHelpersTest::hugeNumberTextReadsAsInfinity()
{
    // Four hundred nines exceed the largest double (about 1.8e308), so the parse is expected to
    // overflow to infinity rather than fail, and the minus sign must survive that overflow.
    const QString digits(400, QLatin1Char('9'));
    QVERIFY(std::isinf(moToolbox::Numbers_StringToDecimal(digits)));
    QVERIFY(moToolbox::Numbers_StringToDecimal(QLatin1Char('-') + digits) < 0);
}

void NumberHelpersTest::longVersion_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("nonRelease");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // The rows expect major.minor, then .patch only when it is above zero, then a stage letter (0
    // gives d, 1 gives a, 2 gives b, while 3 and unknown stages give none), then -code when the
    // code is not empty, and a bracketed count only when it is above zero.
    QTest::newRow("this version") << 2 << 9 << 2 << 3 << 7 << "US" << "2.9.2-US (7)";
    QTest::newRow("German") << 2 << 9 << 2 << 3 << 7 << "DE" << "2.9.2-DE (7)";
    QTest::newRow("beta, no patch") << 3 << 0 << 0 << 2 << 0 << "US" << "3.0b-US";
    QTest::newRow("development, no code") << 2 << 10 << 1 << 0 << 12 << "" << "2.10.1d (12)";
    QTest::newRow("alpha") << 1 << 5 << 0 << 1 << 3 << "FR" << "1.5a-FR (3)";
    QTest::newRow("unknown stage") << 1 << 0 << 0 << 4 << 0 << "US" << "1.0-US";
    QTest::newRow("negative patch") << 1 << 2 << -1 << 3 << -5 << "US" << "1.2-US";
}

void NumberHelpersTest::longVersion()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(int, stage);
    QFETCH(int, nonRelease);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    const VersionData version{major, minor, patch, stage, nonRelease};
    QCOMPARE(moToolbox::Application_GetLongVersion(version, code), expected);
}

void NumberHelpersTest::longVersionOfTheRunningProgram()
{
    // Without arguments, the running program's version data and the current language's code are
    // used; this line relies on cleanup having restored both.
    QCOMPARE(moToolbox::Application_GetLongVersion(), QStringLiteral("2.9.2-US (7)"));

    // The language code comes from the running localisation.
    Texts::installTable(QStringLiteral("de"), {{QStringLiteral("Version.kLanguageCode"), QStringLiteral("DE")}});
    Texts::setLanguage(QStringLiteral("de"));
    QCOMPARE(moToolbox::Application_GetLongVersion(), QStringLiteral("2.9.2-DE (7)"));
    // An empty code from the language table drops the dash as well as the letters.
    Texts::installTable(QStringLiteral("xx"), {{QStringLiteral("Version.kLanguageCode"), QString()}});
    Texts::setLanguage(QStringLiteral("xx"));
    QCOMPARE(moToolbox::Application_GetLongVersion(), QStringLiteral("2.9.2 (7)"));

    // Replacing the version data changes the text: stage 2 adds b, while patch 0 and a zero count
    // drop out, giving 3.1b.
    moToolbox::Application_SetVersionData({3, 1, 0, 2, 0});
    QCOMPARE(moToolbox::Application_GetLongVersion(), QStringLiteral("3.1b"));
}

void NumberHelpersTest::dateNumber_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("number");

    // The rows expect year times 10000 plus month times 100 plus day, so a short year simply gives
    // fewer digits and a five-digit year more, with nothing padded or cut.
    QTest::newRow("ordinary") << QDate(2024, 3, 15) << qint64(20240315);
    QTest::newRow("last day of a year") << QDate(2023, 12, 31) << qint64(20231231);
    QTest::newRow("year below 1000") << QDate(999, 1, 2) << qint64(9990102);
    QTest::newRow("five-digit year") << QDate(12345, 6, 7) << qint64(123450607);
}

void NumberHelpersTest::dateNumber()
{
    QFETCH(QDate, date);
    QFETCH(qint64, number);
    QCOMPARE(moToolbox::Date_ConvertToNumber(date), number);
    // The CarryDate overload must give the same number as the QDate it wraps.
    QCOMPARE(moToolbox::Date_ConvertToNumber(CarryDate(date)), number);
}

void NumberHelpersTest::dateNumbersCompareLikeDates()
{
    QDate day(1999, 12, 25);
    qint64 previous = moToolbox::Date_ConvertToNumber(day);
    // Walking 800 consecutive days crosses two year ends and a leap day; each number must exceed
    // the one before, so the numbers sort like the dates, and the failure message names the day
    // that broke the order.
    for (int i = 0; i < 800; ++i) {
        day = day.addDays(1);
        const qint64 number = moToolbox::Date_ConvertToNumber(day);
        QVERIFY2(number > previous, qPrintable(day.toString(Qt::ISODate)));
        previous = number;
    }
}

void NumberHelpersTest::noDateIsANilObject()
{
    // A default-constructed QDate is invalid, and the conversion is expected to throw
    // NilObjectException instead of returning a number.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, moToolbox::Date_ConvertToNumber(QDate()));
}

BRELLUM_TEST(NumberHelpersTest)
#include "tst_numbers.moc"
