/*
 * Checks the two LinkRecords helpers: linkFromXY(), which finds the record under a point, and
 * updateRowLinks(), which moves the records of one row.
 */
#include "support/testmain.h"
#include "widgets/linkrecord.h"

#include <QtTest>

namespace {

// Fields go in the order X1, X2, Y1, Y2, URL, Row, and Row defaults to 0.
LinkRecord box(double x1, double x2, double y1, double y2, const QString &url, int row = 0)
{
    return LinkRecord{x1, x2, y1, y2, url, row};
}

} // namespace

class LinkRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void linkFromXY_data();
    void linkFromXY();
    void shiftMovesOnlyItsRow();
    void rowEdgesKeepFractionalX();
};

void LinkRecordsTest::linkFromXY_data()
{
    QTest::addColumn<QList<LinkRecord>>("links");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("url"); // empty: none

    const QList<LinkRecord> one{box(4, 20, 0, 16, "a")};
    QTest::newRow("no records") << QList<LinkRecord>{} << QPoint(0, 0) << "";
    QTest::newRow("inside") << one << QPoint(10, 5) << "a";
    // Both edges are inclusive: X1/Y1 and X2/Y2 hit, while one point beyond misses.
    QTest::newRow("on X1 and Y1") << one << QPoint(4, 0) << "a";
    QTest::newRow("on X2 and Y2") << one << QPoint(20, 16) << "a";
    QTest::newRow("one right of X2") << one << QPoint(21, 5) << "";
    QTest::newRow("one below Y2") << one << QPoint(10, 17) << "";
    QTest::newRow("left of X1") << one << QPoint(3, 5) << "";
    // When boxes overlap, the earlier record in the list is returned.
    QTest::newRow("overlapping boxes: the first")
        << QList<LinkRecord>{box(0, 30, 0, 16, "first"), box(10, 20, 0, 16, "second")} << QPoint(15, 8)
        << "first";
    QTest::newRow("second row, press below it")
        << QList<LinkRecord>{box(0, 10, 0, 16, "row 0"), box(5, 50, 16, 32, "row 1", 1)} << QPoint(20, 40)
        << "";
    // A whole-number point to the left of a fractional X1 misses, since 4 is less than 4.5.
    QTest::newRow("fractional edges")
        << QList<LinkRecord>{box(4.5, 19.75, 0, 16, "a")} << QPoint(4, 5) << "";
}

void LinkRecordsTest::linkFromXY()
{
    QFETCH(QList<LinkRecord>, links);
    QFETCH(QPoint, at);
    QFETCH(QString, url);
    // Null when nothing matches; the expected empty URL stands for that case.
    const LinkRecord *found = LinkRecords::linkFromXY(links, at.x(), at.y());
    QCOMPARE(found ? found->URL : QString(), url);
    if (found) {
        // The record itself, not a copy.
        QVERIFY(found >= links.constData() && found < links.constData() + links.size());
    }
}

void LinkRecordsTest::shiftMovesOnlyItsRow()
{
    QList<LinkRecord> links{box(1.2, 9.6, 0, 0, "a", 0), box(2.5, 7.4, 0, 0, "b", 1),
                            box(10.0, 12.0, 0, 0, "c", 0)};
    LinkRecords::updateRowLinks(links, 5, 100); // no such row
    QCOMPARE(links.at(0).X1, 1.2);
    // The three-argument form shifts X1 and X2 of row 0 by 16, and the results come out whole: 1.2
    // gives 17, 9.6 gives 26 and 10 gives 26. The row 1 record keeps its fractional 2.5 and 7.4.
    LinkRecords::updateRowLinks(links, 0, 16);
    QCOMPARE(links.at(0).X1, 17.0);
    QCOMPARE(links.at(0).X2, 26.0);
    QCOMPARE(links.at(2).X1, 26.0);
    QCOMPARE(links.at(1).X1, 2.5);
    QCOMPARE(links.at(1).X2, 7.4);
}

void LinkRecordsTest::rowEdgesKeepFractionalX()
{
    QList<LinkRecord> links{box(1.25, 9.5, 0, 0, "a", 1), box(3, 4, 7, 9, "b", 0)};
    // With a fourth argument the row's top and bottom become 16 and 32, while X1 and X2 keep their
    // fractions and other rows are left untouched.
    LinkRecords::updateRowLinks(links, 1, 16, 32);
    QCOMPARE(links.at(0), box(1.25, 9.5, 16, 32, "a", 1));
    QCOMPARE(links.at(1), box(3, 4, 7, 9, "b", 0));
}

BRELLUM_TEST(LinkRecordsTest)
#include "tst_linkrecords.moc"
