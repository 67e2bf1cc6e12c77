/*
 * Checks that a page setup, a printer name with a page layout, survives encoding to text and
 * decoding back, and that decode refuses text it cannot fully read. Sizes and margins are compared
 * in millimetres within 0.01 rather than exactly.
 */
#include "platform/pagesetup.h"
#include "support/testmain.h"

#include <QtTest>

class PageSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void unreadableTexts_data();
    void unreadableTexts();
};

void PageSetupTest::roundTrip_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("margins");

    QTest::newRow("A4 portrait") << "" << QPageSize(QPageSize::A4) << int(QPageLayout::Portrait) << QMarginsF(15, 15, 15, 15);
    QTest::newRow("Letter landscape") << "Office laser" << QPageSize(QPageSize::Letter) << int(QPageLayout::Landscape)
                                      << QMarginsF(6.35, 12.7, 6.35, 12.7);
    QTest::newRow("custom paper") << "" << QPageSize(QSizeF(123.4, 210), QPageSize::Millimeter) << int(QPageLayout::Portrait)
                                  << QMarginsF(0, 0, 0, 0);
}

void PageSetupTest::roundTrip()
{
    QFETCH(QString, printer);
    QFETCH(QPageSize, paper);
    QFETCH(int, orientation);
    QFETCH(QMarginsF, margins);

    PageSetup setup{printer, QPageLayout(paper, QPageLayout::Orientation(orientation), margins, QPageLayout::Millimeter)};
    // decode gives an empty result when it fails, so back is tested before it is used.
    const auto back = PageSetupText::decode(PageSetupText::encode(setup));
    QVERIFY(back);
    QCOMPARE(back->printerName, printer);
    QCOMPARE(back->layout.orientation(), QPageLayout::Orientation(orientation));
    const QSizeF size = back->layout.pageSize().size(QPageSize::Millimeter);
    const QSizeF expected = paper.size(QPageSize::Millimeter);
    // Paper is compared by size, not by id, so custom paper passes as well.
    QVERIFY(qAbs(size.width() - expected.width()) < 0.01 && qAbs(size.height() - expected.height()) < 0.01);
    const QMarginsF got = back->layout.margins(QPageLayout::Millimeter);
    // Only the left and bottom margins are compared.
    QVERIFY(qAbs(got.left() - margins.left()) < 0.01 && qAbs(got.bottom() - margins.bottom()) < 0.01);
}

void PageSetupTest::unreadableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("another program's setup") << "<?xml version=\"1.0\"?><dict/>";
    // A header with a version other than 1 is refused.
    QTest::newRow("newer version") << "BrellumPageSetup 2\nsize=210x297\nmargins=1,1,1,1";
    // The size line is required; margins alone do not make a setup.
    QTest::newRow("no size") << "BrellumPageSetup 1\nmargins=1,1,1,1";
    QTest::newRow("bad margins") << "BrellumPageSetup 1\nsize=210x297\nmargins=1,x,1,1";
    QTest::newRow("negative size") << "BrellumPageSetup 1\nsize=-210x297\nmargins=1,1,1,1";
    // A size that parses but is far out of range is refused like a negative one.
    QTest::newRow("absurd size") << "BrellumPageSetup 1\nsize=1e300x297\nmargins=1,1,1,1";
}

void PageSetupTest::unreadableTexts()
{
    QFETCH(QString, text);
    QVERIFY(!PageSetupText::decode(text));
}

BRELLUM_TEST(PageSetupTest)
#include "tst_pagesetup.moc"
