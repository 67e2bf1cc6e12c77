/*
 * Tests that generateNumberFormat builds a mask string from thousands grouping, decimal count, a
 * symbol switch, the symbol text and its position, and that formatWithMask renders numbers through
 * that mask. Each mask_data row gives the expected mask and the text for 1500 and for -1234.56.
 * germanSeparators checks that the mask text does not change under a German default locale, while
 * the rendered separators do.
 */
#include "app/numberformat.h"
#include "platform/numbermask.h"
#include "support/testmain.h"

#include <QtTest>

class NumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void mask_data();
    void mask();
    void germanSeparators();
};

void NumberFormatTest::mask_data()
{
    QTest::addColumn<qint64>("thousands");
    QTest::addColumn<qint64>("decimals");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("positive");
    QTest::addColumn<QString>("negative");

    // Same mask as germanSeparators gets from an empty argument. Only thousands 1 groups (rows
    // with 0 and 2 do not), and only a shown value of 1 adds the symbol.
    QTest::newRow("defaults") << 1ll << 2ll << 0ll << "$" << 0ll << "-###,###,##0.00" << "1,500.00" << "-1,234.56";
    QTest::newRow("plain") << 0ll << 0ll << 0ll << "$" << 1ll << "-########0" << "1500" << "-1235";
    // Position 0 puts the symbol before the digits, 1 puts it after them with an escaped blank,
    // and 2 leaves it out.
    QTest::newRow("dollar before") << 1ll << 2ll << 1ll << "$" << 0ll << "-\\$###,###,##0.00" << "$1,500.00" << "-$1,234.56";
    QTest::newRow("euro after") << 0ll << 2ll << 1ll << "€" << 1ll << "-########0.00\\ \\€" << "1500.00 €" << "-1234.56 €";
    QTest::newRow("US$ before") << 1ll << 3ll << 1ll << "US$" << 0ll << "-\\U\\S\\$###,###,##0.000" << "US$1,500.000" << "-US$1,234.560";
    QTest::newRow("empty symbol") << 1ll << 2ll << 1ll << "" << 0ll << "-###,###,##0.00" << "1,500.00" << "-1,234.56";
    QTest::newRow("position 2") << 1ll << 2ll << 1ll << "$" << 2ll << "-###,###,##0.00" << "1,500.00" << "-1,234.56";
    QTest::newRow("kr after") << 1ll << 2ll << 1ll << "kr" << 1ll << "-###,###,##0.00\\ \\k\\r" << "1,500.00 kr" << "-1,234.56 kr";
    QTest::newRow("blank in symbol") << 1ll << 2ll << 1ll << "R $" << 0ll << "-\\R\\ \\$###,###,##0.00" << "R $1,500.00" << "-R $1,234.56";
    // Every symbol character gets its own backslash, even mask characters and the backslash
    // itself, so the output shows "#0,.\" literally.
    QTest::newRow("mask characters escaped") << 0ll << 0ll << 1ll << "#0,.\\" << 0ll << "-\\#\\0\\,\\.\\\\########0" << "#0,.\\1500" << "-#0,.\\1235";
    // A negative decimal count gives no decimal part. The value is rounded, so -1234.56 shows as
    // -1,235.
    QTest::newRow("negative decimals") << 1ll << -3ll << 0ll << "" << 0ll << "-###,###,##0" << "1,500" << "-1,235";
    QTest::newRow("ten decimals") << 0ll << 10ll << 0ll << "" << 0ll << "-########0.0000000000" << "1500.0000000000" << "-1234.5600000000";
    QTest::newRow("thousands 2 is no grouping") << 2ll << 2ll << 0ll << "" << 0ll << "-########0.00" << "1500.00" << "-1234.56";
    QTest::newRow("symbol switch 2 is off") << 1ll << 2ll << 2ll << "$" << 0ll << "-###,###,##0.00" << "1,500.00" << "-1,234.56";
    // The character takes two UTF-16 units but gets only one backslash.
    QTest::newRow("symbol outside the basic plane") << 0ll << 0ll << 1ll << QString::fromUtf8("\U0001F4B0") << 0ll
                                                    << QString::fromUtf8("-\\\U0001F4B0########0")
                                                    << QString::fromUtf8("\U0001F4B01500")
                                                    << QString::fromUtf8("-\U0001F4B01235");
    // Decimals are capped at 20. The negative value shows ".56" followed by 18 zeros, which makes
    // 20 digits.
    QTest::newRow("absurd decimals are capped") << 0ll << 1000000000ll << 0ll << "" << 0ll
                                                << "-########0." + QString(20, QLatin1Char('0'))
                                                << "1500." + QString(20, QLatin1Char('0'))
                                                << "-1234.56" + QString(18, QLatin1Char('0'));
}

void NumberFormatTest::mask()
{
    QFETCH(qint64, thousands);
    QFETCH(qint64, decimals);
    QFETCH(qint64, shown);
    QFETCH(QString, symbol);
    QFETCH(qint64, position);
    QFETCH(QString, mask);
    QFETCH(QString, positive);
    QFETCH(QString, negative);

    // The braced values follow the column order: thousands, decimals, shown, symbol, position.
    const QString built = generateNumberFormat({thousands, decimals, shown, symbol, position});
    QCOMPARE(built, mask);
    QCOMPARE(formatWithMask(1500, built), positive);
    QCOMPARE(formatWithMask(-1234.56, built), negative);
}

void NumberFormatTest::germanSeparators()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString mask = generateNumberFormat({});
    QCOMPARE(mask, QStringLiteral("-###,###,##0.00"));
    QCOMPARE(formatWithMask(1500, mask), QStringLiteral("1.500,00"));
    QCOMPARE(formatWithMask(1234567890.5, mask), QStringLiteral("1.234.567.890,50"));
}

BRELLUM_TEST(NumberFormatTest)
#include "tst_numberformat.moc"
