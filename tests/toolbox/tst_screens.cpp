/*
 * Tests how moToolbox maps a point to a screen and pulls a window position back onto a screen,
 * using screen records installed through Screens::setOverride in place of the real displays. Each
 * record pairs a screen's full geometry with its available area. Screen_Which answers an index,
 * with 0 whenever no screen's box holds the point, and Screen_ValidCoordinates adjusts the point
 * in place and says whether it ended up on a screen. cleanup removes the override after each test.
 */
#include "platform/screens.h"
#include "support/testmain.h"
#include "toolbox/motoolbox.h"

#include <QtTest>

namespace {

// A 1920 x 1080 main screen with a 25-point bar at the top and a 70-point
// dock at the bottom, and a 1440 x 900 screen to its right with a bar only.
QList<ScreenRecord> twoScreens()
{
    return {
        {QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 985)},
        {QRect(1920, 0, 1440, 900), QRect(1920, 25, 1440, 875)},
    };
}

} // namespace

class ScreenHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Screens::setOverride(std::nullopt); }

    void twoScreens_data();
    void twoScreens();
    void boxLimits_data();
    void boxLimits();
    void oneScreenAnswersZeroEverywhere();
    void screenLeftOfTheMainOne();
    void noScreenAtAll();
};

void ScreenHelpersTest::twoScreens_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<qint64>("screen");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QPoint>("after");

    QTest::newRow("main screen") << QPoint(100, 100) << qint64(0) << true << QPoint(100, 100);
    QTest::newRow("second screen") << QPoint(2000, 300) << qint64(1) << true << QPoint(2000, 300);
    // Raising moves a point only up to the available top-left, never down or left: (2,2) becomes
    // (2,25).
    QTest::newRow("under the bar") << QPoint(2, 2) << qint64(0) << true << QPoint(2, 25);
    QTest::newRow("left of everything") << QPoint(-50, 300) << qint64(0) << true << QPoint(0, 300);
    // The rows expect ValidCoordinates to raise the point to the available left and top of the
    // screen Which picks, then test the raised point: (2000,10) lies above the second screen's box
    // so Which answers 0, the main screen's available top lifts it to y 25, and (2000,25) then
    // falls in the second box, so it is valid.
    QTest::newRow("raised against main, found on second") << QPoint(2000, 10) << qint64(0) << true << QPoint(2000, 25);
    // The box is not the available area: the main area reaches y 1009, but y 990 is already
    // outside the box, so the point stays put and is invalid.
    QTest::newRow("below the box, in the area") << QPoint(100, 990) << qint64(0) << false << QPoint(100, 990);
    QTest::newRow("far right") << QPoint(4000, 300) << qint64(0) << false << QPoint(4000, 300);
    // Raising happens even when the result is invalid, so callers see x moved from -50 to 0 and
    // still get false.
    QTest::newRow("raised even when invalid") << QPoint(-50, 2000) << qint64(0) << false << QPoint(0, 2000);
}

void ScreenHelpersTest::twoScreens()
{
    QFETCH(QPoint, point);
    QFETCH(qint64, screen);
    QFETCH(bool, valid);
    QFETCH(QPoint, after);

    Screens::setOverride(::twoScreens());
    QCOMPARE(moToolbox::Screen_Which(point.x(), point.y()), screen);

    // The qint64 and int overloads each rewrite their arguments, so each gets fresh copies of the
    // point, and both must agree.
    qint64 left = point.x();
    qint64 top = point.y();
    QCOMPARE(moToolbox::Screen_ValidCoordinates(left, top), valid);
    QCOMPARE(QPoint(int(left), int(top)), after);

    int intLeft = point.x();
    int intTop = point.y();
    QCOMPARE(moToolbox::Screen_ValidCoordinates(intLeft, intTop), valid);
    QCOMPARE(QPoint(intLeft, intTop), after);
}

void ScreenHelpersTest::boxLimits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<qint64>("screen");

    // These rows pin the second screen's box: left 1920 and top 25 are inside, right 3360 is
    // outside, and the lower limit is 875 (the available height) rather than 900, the bottom of
    // both the geometry and the available area.
    QTest::newRow("second's left limit is in") << QPoint(1920, 25) << qint64(1);
    QTest::newRow("main's right limit is out") << QPoint(1919, 874) << qint64(0);
    QTest::newRow("second's right limit is out") << QPoint(3360, 100) << qint64(0);
    QTest::newRow("last point of second") << QPoint(3359, 874) << qint64(1);
    QTest::newRow("second's bottom limit is out") << QPoint(3000, 875) << qint64(0);
}

void ScreenHelpersTest::boxLimits()
{
    QFETCH(QPoint, point);
    QFETCH(qint64, screen);
    // This overload takes the screen list directly, so no override is needed.
    QCOMPARE(moToolbox::Screen_Which(::twoScreens(), point.x(), point.y()), screen);
}

void ScreenHelpersTest::oneScreenAnswersZeroEverywhere()
{
    Screens::setOverride(QList<ScreenRecord>{{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}});
    // With one screen every point answers 0, including points outside it, since 0 is also the
    // fallback.
    for (const QPoint &p : {QPoint(0, 0), QPoint(799, 599), QPoint(800, 600), QPoint(-1, -1), QPoint(5000, 5000)})
        QCOMPARE(moToolbox::Screen_Which(p.x(), p.y()), qint64(0));
}

void ScreenHelpersTest::screenLeftOfTheMainOne()
{
    Screens::setOverride(QList<ScreenRecord>{
        {QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)},
        {QRect(-1280, -200, 1280, 1024), QRect(-1280, -200, 1280, 1024)},
    });
    // Negative coordinates work: the left screen's box starts at x -1280 and holds (-1000,-100).
    QCOMPARE(moToolbox::Screen_Which(-1000, -100), qint64(1));
    qint64 left = -1300;
    qint64 top = -100;
    // Judged against the main screen (no box holds it), raised to its
    // available left, which lies on the main screen.
    QVERIFY(moToolbox::Screen_ValidCoordinates(left, top));
    QCOMPARE(left, qint64(0));
    QCOMPARE(top, qint64(25));
}

void ScreenHelpersTest::noScreenAtAll()
{
    // An empty list still answers 0 for Which, but ValidCoordinates leaves the point untouched and
    // reports false, since there is no area to raise it to.
    Screens::setOverride(QList<ScreenRecord>{});
    QCOMPARE(moToolbox::Screen_Which(10, 10), qint64(0));
    qint64 left = -10;
    qint64 top = -10;
    QVERIFY(!moToolbox::Screen_ValidCoordinates(left, top));
    QCOMPARE(left, qint64(-10));
    QCOMPARE(top, qint64(-10));
}

BRELLUM_TEST(ScreenHelpersTest)
#include "tst_screens.moc"
