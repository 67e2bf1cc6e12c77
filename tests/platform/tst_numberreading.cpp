/*
 * Checks three number readers: readLocale reads grouped text in the default or a given QLocale,
 * readLeading reads a plain number with a point and optional exponent from the start of the text
 * whatever the locale, and toInt64 turns a double into a 64-bit integer with clamping.
 */
#include "platform/numberreading.h"
#include "support/testmain.h"

#include <QtTest>

#include <cmath>
#include <limits>

class NumberReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void readLocale_data();
    void readLocale();
    void readLeading_data();
    void readLeading();
    void toInt64_data();
    void toInt64();
};

void NumberReadingTest::readLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("plain") << "en_US" << "1234.56" << 1234.56;
    QTest::newRow("grouped") << "en_US" << "1,234,567.5" << 1234567.5;
    QTest::newRow("German grouped") << "de_DE" << "1.234.567,5" << 1234567.5;
    // The locale's group separator is skipped wherever it stands, so 1.5 in German reads as
    // fifteen.
    QTest::newRow("German point is a group") << "de_DE" << "1.5" << 15.0;
    QTest::newRow("English comma is a group") << "en_US" << "1,5" << 15.0;
    // Blanks, no-break spaces included, are skipped like grouping.
    QTest::newRow("blanks") << "en_US" << " 1 234.5 " << 1234.5;
    QTest::newRow("no-break space") << "de_DE" << QString::fromUtf8("1\u00a0234,5") << 1234.5;
    QTest::newRow("narrow no-break space") << "fr_FR" << QString::fromUtf8("1\u202f234,5") << 1234.5;
    QTest::newRow("negative") << "en_US" << "-12.5" << -12.5;
    // Empty or unreadable text gives 0 and no error.
    QTest::newRow("empty") << "en_US" << "" << 0.0;
    QTest::newRow("unreadable") << "en_US" << "abc" << 0.0;
    // Reading stops at the first character that cannot continue the number.
    QTest::newRow("trailing text") << "en_US" << "12.5 %" << 12.5;
    QTest::newRow("exponent") << "en_US" << "1.5e3" << 1500.0;
}

void NumberReadingTest::readLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(NumberReading::readLocale(text), expected);
    // Both forms must agree when the given locale is the default.
    QCOMPARE(NumberReading::readLocale(text, QLocale(locale)), expected);
}

void NumberReadingTest::readLeading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("fraction") << "3.25" << 3.25;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    QTest::newRow("sign") << "-8.5" << -8.5;
    QTest::newRow("plus sign") << "+12" << 12.0;
    QTest::newRow("exponent") << "1e30" << 1e30;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // An e with no digits after it is left out of the number.
    QTest::newRow("dangling exponent") << "5e" << 5.0;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    // Only the point is a decimal mark here, so the comma ends the number.
    QTest::newRow("comma ends it") << "1,5" << 1.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("nothing") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    // The words inf and nan, and the hex form, all read as 0.
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("hex") << "0x1A" << 0.0;
    QTest::newRow("only sign") << "-" << 0.0;
    // A result too small to represent gives 0.
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void NumberReadingTest::readLeading()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberReading::readLeading(text), expected);
    // Reading never depends on the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(NumberReading::readLeading(text), expected);
}

void NumberReadingTest::toInt64_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();

    // Fractions are dropped toward zero, values out of range clamp to the nearest limit, and NaN
    // becomes 0.
    QTest::newRow("truncates") << 7.9 << qint64(7);
    QTest::newRow("truncates toward zero") << -7.9 << qint64(-7);
    QTest::newRow("1e30 clamps") << 1e30 << max;
    QTest::newRow("-1e30 clamps") << -1e30 << min;
    // 2^63 is one above the largest qint64 and clamps; -2^63 is exactly the smallest and fits.
    QTest::newRow("2^63 clamps") << 9223372036854775808.0 << max;
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << min;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << max;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void NumberReadingTest::toInt64()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(NumberReading::toInt64(value), expected);
}

BRELLUM_TEST(NumberReadingTest)
#include "tst_numberreading.moc"
