#include "platform/windowplacement.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

using ScreenList = QList<ScreenRecord>;

// What openbox on Xvfb gives: nothing reserved on a 1600 x 1000 screen.
ScreenList bareScreen()
{
    return {{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000)}};
}

// A panel across the top (25) and a dock at the bottom (75).
ScreenList panelScreen()
{
    return {{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 800)}};
}

// The main screen and a second one to its right with a panel of its own.
ScreenList twoScreens()
{
    return {{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000)},
            {QRect(1600, 0, 1280, 1024), QRect(1600, 30, 1280, 994)}};
}

// Openbox's own frame: a one-pixel border, a 20-pixel title bar and a
// handle of 4 at the bottom.
const QMargins kOpenbox(1, 20, 1, 4);
const QSize kMinimum(540, 560);

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void frameStaysOnScreen_data();
    void frameStaysOnScreen();
    void noScreens();
};

void WindowPlacementTest::frameStaysOnScreen_data()
{
    QTest::addColumn<ScreenList>("screens");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("placed");

    // The first window of a run goes to (2, 2): its title bar would stand
    // above the screen. The left edge fits and stays.
    QTest::newRow("first window, title bar pushed down")
        << bareScreen() << kOpenbox << QRect(2, 2, 700, 833) << QRect(2, 20, 700, 833);
    QTest::newRow("where it fits it stays")
        << bareScreen() << kOpenbox << QRect(100, 300, 700, 600) << QRect(100, 300, 700, 600);
    QTest::newRow("below a panel")
        << panelScreen() << QMargins(4, 28, 4, 4) << QRect(2, 25, 700, 500) << QRect(4, 53, 700, 500);
    // A document whose form stood just below the window's own toolbar.
    QTest::newRow("document at y 0")
        << bareScreen() << kOpenbox << QRect(300, 0, 540, 613) << QRect(300, 20, 540, 613);
    QTest::newRow("left of the screen")
        << bareScreen() << kOpenbox << QRect(-200, 100, 540, 613) << QRect(1, 100, 540, 613);
    // A cascade that reached the bottom goes on along it.
    QTest::newRow("past the bottom moves up")
        << bareScreen() << kOpenbox << QRect(300, 400, 700, 833) << QRect(300, 163, 700, 833);
    QTest::newRow("past the right edge moves left")
        << bareScreen() << kOpenbox << QRect(1200, 100, 700, 600) << QRect(899, 100, 700, 600);
    // Taller than the available area: the frame gets the whole height.
    QTest::newRow("too tall shrinks")
        << panelScreen() << kOpenbox << QRect(2, 25, 700, 792) << QRect(2, 45, 700, 776);
    QTest::newRow("too wide shrinks")
        << panelScreen() << kOpenbox << QRect(0, 200, 1500, 600) << QRect(1, 200, 1438, 600);
    // Never below the window's smallest size; then the title bar wins.
    QTest::newRow("screen smaller than the window")
        << ScreenList{{QRect(0, 0, 800, 500), QRect(0, 0, 800, 500)}} << kOpenbox << QRect(100, 100, 600, 600)
        << QRect(100, 20, 600, 560);
    // No window manager (or none that has told its frame): the client area
    // alone has to be on the available area.
    QTest::newRow("no frame known")
        << panelScreen() << QMargins() << QRect(2, 2, 700, 500) << QRect(2, 25, 700, 500);
    QTest::newRow("second screen, below its panel")
        << twoScreens() << kOpenbox << QRect(1700, 10, 700, 600) << QRect(1700, 50, 700, 600);
    QTest::newRow("second screen, past its right edge")
        << twoScreens() << kOpenbox << QRect(2600, 100, 700, 600) << QRect(2179, 100, 700, 600);
    // The corner on no screen: the screen the frame overlaps most.
    QTest::newRow("corner above the second screen")
        << twoScreens() << kOpenbox << QRect(1700, -300, 700, 600) << QRect(1700, 50, 700, 600);
    QTest::newRow("nowhere near a screen: the main one")
        << twoScreens() << kOpenbox << QRect(9000, 9000, 700, 600) << QRect(899, 396, 700, 600);
}

void WindowPlacementTest::frameStaysOnScreen()
{
    QFETCH(ScreenList, screens);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    QFETCH(QRect, placed);

    const QRect fitted = WindowPlacement::fitOnScreen(client, frame, kMinimum, screens);
    QCOMPARE(fitted, placed);
    // Whatever the case, the title bar can be taken hold of.
    const QRect outer = fitted.marginsAdded(frame);
    bool titleBarOnAScreen = false;
    for (const ScreenRecord &screen : screens)
        titleBarOnAScreen = titleBarOnAScreen || screen.available.contains(outer.topLeft());
    QVERIFY(titleBarOnAScreen);
}

void WindowPlacementTest::noScreens()
{
    const QRect client(-50, -50, 700, 600);
    QCOMPARE(WindowPlacement::fitOnScreen(client, kOpenbox, kMinimum, {}), client);
}

BRELLUM_TEST(WindowPlacementTest)
#include "tst_windowplacement.moc"
