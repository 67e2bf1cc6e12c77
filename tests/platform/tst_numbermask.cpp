/*
 * Checks formatting numbers through masks in which 0 marks a required digit, # an optional one,
 * comma the grouping, point the decimals and a backslash a literal character. The mask text uses
 * comma and point whatever the locale, while the separators printed come from the default QLocale
 * in effect when the mask is built. Every row runs through both the free function and a NumberMask
 * object, and the two must agree.
 */
#include "platform/numbermask.h"
#include "support/testmain.h"

#include <QtTest>

#include <cmath>
#include <limits>

class NumberMaskTest : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void separatorsFollowDefaultLocale();
};

void NumberMaskTest::format_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The program's default amount mask, with more written positions than most values need.
    const QString std = QStringLiteral("-###,###,##0.00");
    QTest::newRow("default mask") << "en_US" << std << 1500.0 << "1,500.00";
    QTest::newRow("default mask negative") << "en_US" << std << -1234.56 << "-1,234.56";
    QTest::newRow("default mask below one") << "en_US" << std << 0.5 << "0.50";
    QTest::newRow("default mask zero") << "en_US" << std << 0.0 << "0.00";
    QTest::newRow("ten digits grouped") << "en_US" << std << 1234567890.12 << "1,234,567,890.12";
    // Integer digits are never cut off: those beyond the mask keep the grouping by three.
    QTest::newRow("beyond the written positions") << "en_US" << std << 123456789012345.0
                                                  << "123,456,789,012,345.00";
    QTest::newRow("German default mask") << "de_DE" << std << 1500.0 << "1.500,00";
    QTest::newRow("German negative") << "de_DE" << std << -1234.56 << "-1.234,56";
    QTest::newRow("German ten digits") << "de_DE" << std << 1234567890.12 << "1.234.567.890,12";

    QTest::newRow("no grouping, no decimals") << "en_US" << "-########0" << 1500.0 << "1500";
    // Without decimals the value rounds to an integer, half away from zero.
    QTest::newRow("no decimals rounds away") << "en_US" << "-########0" << -1234.56 << "-1235";
    QTest::newRow("symbol before") << "en_US" << "-\\$###,###,##0.00" << -1234.56 << "-$1,234.56";
    QTest::newRow("symbol after") << "en_US" << "-########0.00\\ \\€" << -1234.56 << "-1234.56 €";
    QTest::newRow("escaped letters") << "en_US" << "-\\U\\S\\$###,###,##0.000" << 1500.0
                                     << "US$1,500.000";
    // Each backslash makes the next character literal, including #, 0, comma, point and backslash
    // itself; the 0.0 that follows then prints 3.25 as 3.3.
    QTest::newRow("escaped mask characters") << "en_US" << "-\\#\\0\\,\\.\\\\0.0" << 3.25 << "#0,.\\3.3";

    // Half away from zero, on what the value reads as.
    QTest::newRow("half up") << "en_US" << "0.00" << 0.125 << "0.13";
    QTest::newRow("half down negative") << "en_US" << "-0.00" << -0.125 << "-0.13";
    // The double nearest 2.675 lies just below it, yet rounds up because rounding works on the
    // decimal reading of the value.
    QTest::newRow("2.675") << "en_US" << "0.00" << 2.675 << "2.68";
    QTest::newRow("1.005") << "en_US" << "0.00" << 1.005 << "1.01";
    QTest::newRow("below half") << "en_US" << "0.00" << 1.0049 << "1.00";
    // Rounding carries through every nine into a new digit and a new group.
    QTest::newRow("carry through nines") << "en_US" << "###,##0.00" << 999999.995 << "1,000,000.00";
    // A value that rounds to zero prints no minus sign.
    QTest::newRow("no minus on zero") << "en_US" << "-0.00" << -0.004 << "0.00";
    QTest::newRow("no minus on negative zero") << "en_US" << "-0.00" << -0.0 << "0.00";
    QTest::newRow("minus without sign mark") << "en_US" << "0.00" << -2.5 << "-2.50";

    // The masks of the loan window and the reports.
    QTest::newRow("term mask") << "en_US" << "###,###" << 360.0 << "360";
    QTest::newRow("term mask grouping") << "en_US" << "###,###" << 1000000.0 << "1,000,000";
    // With only # positions, zero prints as an empty string.
    QTest::newRow("term mask zero shows nothing") << "en_US" << "###,###" << 0.0 << "";
    // A trailing percent sign scales the value by 100 before formatting, so 0.0523 prints as 5.23
    // %.
    QTest::newRow("percent") << "en_US" << "##.00 %" << 0.0523 << "5.23 %";
    // With only # before the point, a value under one gets no leading zero.
    QTest::newRow("percent below one") << "en_US" << "##.00 %" << 0.005 << ".50 %";
    QTest::newRow("share") << "en_US" << "###,###,###.00 %" << 0.8420656 << "84.21 %";
    QTest::newRow("share German") << "de_DE" << "###,###,###.00 %" << 0.8420656 << "84,21 %";
    // A trailing # decimal shows only when it is not zero after rounding: 6.5 keeps two decimals,
    // 6.12345 rounds to three.
    QTest::newRow("optional third decimal shown") << "en_US" << "0.00#" << 6.125 << "6.125";
    QTest::newRow("optional third decimal dropped") << "en_US" << "0.00#" << 6.5 << "6.50";
    QTest::newRow("optional third decimal rounds") << "en_US" << "0.00#" << 6.12345 << "6.123";
    QTest::newRow("input mask") << "en_US" << "###,###,###,##0.00#" << 1234567.891 << "1,234,567.891";
    QTest::newRow("input mask German") << "de_DE" << "###,###,###,##0.00#" << 1234567.5 << "1.234.567,50";
    QTest::newRow("no leading zero") << "en_US" << "#.0" << 0.8 << ".8";
    QTest::newRow("one decimal") << "en_US" << "#.0" << 4.25 << "4.3";
    QTest::newRow("tiny value") << "en_US" << std << 1e-12 << "0.00";
    QTest::newRow("huge value") << "en_US" << "-########0" << 1e20 << "100000000000000000000";

    // NaN and infinities skip the mask and print as words, infinity keeping its sign.
    QTest::newRow("NaN") << "en_US" << std << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinity") << "en_US" << std << std::numeric_limits<double>::infinity() << "Infinity";
    QTest::newRow("minus infinity") << "en_US" << std << -std::numeric_limits<double>::infinity()
                                    << "-Infinity";
    // An empty mask still prints the value, here without padded decimals.
    QTest::newRow("empty mask") << "en_US" << "" << 2.5 << "2.5";
}

void NumberMaskTest::format()
{
    QFETCH(QString, locale);
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);

    // Set before either call, since both take their separators from the default locale.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(formatWithMask(value, mask), expected);
    QCOMPARE(NumberMask(mask).format(value), expected);
}

void NumberMaskTest::separatorsFollowDefaultLocale()
{
    // A French default locale groups with a narrow no-break space and uses
    // a comma; the mask itself is the same text.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QLocale fr;
    // The expected separators are read from QLocale rather than written out, so the check holds
    // whatever characters the locale data supplies.
    QCOMPARE(formatWithMask(1234.5, QStringLiteral("###,##0.00")),
             QStringLiteral("1") + fr.groupSeparator() + QStringLiteral("234") + fr.decimalPoint()
                 + QStringLiteral("50"));
    // A mask built earlier keeps the locale it was built with.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Built under the US default; its separators are fixed at construction, so the German default
    // set next has no effect on it.
    const NumberMask us(QStringLiteral("###,##0.00"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(us.format(1234.5), QStringLiteral("1,234.50"));
}

BRELLUM_TEST(NumberMaskTest)
#include "tst_numbermask.moc"
