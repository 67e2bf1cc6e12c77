/*
 * Tests the update check's progress window, a single shared window made on demand: instance()
 * makes it or returns the one already open, existing() only reports it, and closeIfOpen() drops it
 * so the next instance() builds a fresh one. UpdateStatus with a total and a done count sets the
 * bar in hundredths of a percent, or shows a busy bar when the total is unknown. The Cancel button
 * only raises a flag and the cancelled signal. cleanup runs after each test, so every test starts
 * without a window.
 */
#include "support/testmain.h"
#include "updates/dlg_progress.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

// The progress window of the update check.
class ProgressWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void formAsCreated();
    void cancelButtonComesIntoView();
    void statusAndBar_data();
    void statusAndBar();
    void unknownTotalShowsABusyBar();
    void oneArgumentStatusAdvancesTheBar();
    void cancelOnlySetsTheFlag();
    void escapePressesCancel();
    void closingDiscardsTheWindow();
    void statusStaysReadableUnderADarkTheme();
};

void ProgressWindowTest::cleanup()
{
    Dlg_Progress::closeIfOpen();
    // closeIfOpen only schedules the deletion, as closingDiscardsTheWindow shows. Sending the
    // posted DeferredDelete events destroys the old window before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgressWindowTest::formAsCreated()
{
    // Nothing exists before the first instance() call, and asking again returns the same window
    // rather than a second one.
    QVERIFY(!Dlg_Progress::existing());
    Dlg_Progress *w = Dlg_Progress::instance();
    QCOMPARE(Dlg_Progress::instance(), w);
    QCOMPARE(Dlg_Progress::existing(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Progress"));
    QCOMPARE(w->size(), QSize(400, 64));
    // Equal minimum and maximum sizes keep the 400 by 64 form from being resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    // Only the minimize button is offered, so the frame can't close or maximize the window. The
    // window doesn't block other windows.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!w->isModal());
    QVERIFY(!w->isCancelled());

    QCOMPARE(w->ProgressBar1()->geometry(), QRect(16, 14, 364, 18));
    QCOMPARE(w->ST_Status()->geometry(), QRect(16, 39, 364, 16));
    QCOMPARE(w->ST_Status()->text(), QStringLiteral(" "));
    QCOMPARE(w->ST_Status()->palette().color(QPalette::WindowText), QColor(76, 76, 76));
    QCOMPARE(w->PB_Cancel()->text(), QStringLiteral("Cancel"));
    // Parked beyond the right edge until it is asked for.
    QCOMPARE(w->PB_Cancel()->geometry(), QRect(422, 13, 90, 20));
    // With a maximum of 0 the bar starts busy, before any status arrives.
    QCOMPARE(w->barMaximum(), 0);
    QVERIFY(w->isBusy());
}

void ProgressWindowTest::cancelButtonComesIntoView()
{
    Dlg_Progress *w = Dlg_Progress::instance();
    // Showing the button moves it from x 422 to 290 and narrows the bar from 364 to 260. That
    // leaves 14 pixels between the bar's right edge at 276 and the button.
    w->ShowCancelButton(true);
    QCOMPARE(w->PB_Cancel()->geometry(), QRect(290, 13, 90, 20));
    QVERIFY(w->PB_Cancel()->isVisible());
    QCOMPARE(w->ProgressBar1()->geometry(), QRect(16, 14, 260, 18));
    // A second call changes nothing, so the layout doesn't shrink twice.
    w->ShowCancelButton(true);
    QCOMPARE(w->PB_Cancel()->geometry(), QRect(290, 13, 90, 20));
    QCOMPARE(w->ProgressBar1()->width(), 260);

    // Hiding keeps the button at x 290 but widens the bar to 380. The bar then reaches the
    // button's right edge instead of the 364 the form started with.
    w->ShowCancelButton(false);
    QVERIFY(!w->PB_Cancel()->isVisible());
    QCOMPARE(w->PB_Cancel()->x(), 290);
    QCOMPARE(w->ProgressBar1()->width(), 380);
}

void ProgressWindowTest::statusAndBar_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<double>("value");
    // value is the percent expected: 50 of 200 gives 25.0 and 1 of 200 gives 0.5. A done count
    // beyond the total stops at 100, and one below zero stops at 0.
    QTest::newRow("a quarter") << qint64(200) << qint64(50) << 25.0;
    QTest::newRow("half a percent") << qint64(200) << qint64(1) << 0.5;
    QTest::newRow("all") << qint64(1000) << qint64(1000) << 100.0;
    QTest::newRow("more than announced") << qint64(100) << qint64(150) << 100.0;
    QTest::newRow("nothing yet") << qint64(100) << qint64(0) << 0.0;
    QTest::newRow("below nothing") << qint64(100) << qint64(-5) << 0.0;
    // done times 100 would overflow qint64 for this row, yet the percent must still come out as
    // 25.0.
    QTest::newRow("huge") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() / 4 << 25.0;
}

void ProgressWindowTest::statusAndBar()
{
    QFETCH(qint64, total);
    QFETCH(qint64, done);
    QFETCH(double, value);
    Dlg_Progress *w = Dlg_Progress::instance();
    w->setBarMaximum(100);
    w->UpdateStatus(QStringLiteral("Downloading new version..."), total, done);
    QCOMPARE(w->ST_Status()->text(), QStringLiteral("Downloading new version..."));
    QCOMPARE(w->barValue(), value);
    QVERIFY(!w->isBusy());
    // The bar shows it in hundredths of a percent.
    QCOMPARE(w->ProgressBar1()->maximum(), 10000);
    // A value of 25.0 becomes 2500 of 10000 on the bar, and 0.5 becomes 50.
    QCOMPARE(w->ProgressBar1()->value(), qRound(value * 100));
}

void ProgressWindowTest::unknownTotalShowsABusyBar()
{
    Dlg_Progress *w = Dlg_Progress::instance();
    w->setBarMaximum(100);
    // 100 of 200 leaves the bar at 50 before the unknown totals come.
    w->UpdateStatus(QStringLiteral("half"), 200, 100);
    for (qint64 total : {qint64(0), qint64(-1)}) {
        // A total of 0 or below gives the bar a 0 to 0 range, which QProgressBar draws as a busy
        // bar. barValue keeps the last known 50 although done is 300.
        w->UpdateStatus(QStringLiteral("unknown"), total, 300);
        QVERIFY(w->isBusy());
        QCOMPARE(w->ProgressBar1()->minimum(), 0);
        QCOMPARE(w->ProgressBar1()->maximum(), 0);
        QCOMPARE(w->barValue(), 50.0);
    }
    // A known total again brings the bar back.
    w->UpdateStatus(QStringLiteral("known"), 400, 300);
    QVERIFY(!w->isBusy());
    // 300 of 400 gives 75, shown as 7500.
    QCOMPARE(w->barValue(), 75.0);
    QCOMPARE(w->ProgressBar1()->value(), 7500);
}

void ProgressWindowTest::oneArgumentStatusAdvancesTheBar()
{
    Dlg_Progress *w = Dlg_Progress::instance();
    // Without counts, each call moves the bar on by one from the 0 a new window starts with.
    w->UpdateStatus(QStringLiteral("one"));
    QCOMPARE(w->barValue(), 1.0);
    QCOMPARE(w->ST_Status()->text(), QStringLiteral("one"));
    w->UpdateStatus(QStringLiteral("two"));
    QCOMPARE(w->barValue(), 2.0);
}

void ProgressWindowTest::cancelOnlySetsTheFlag()
{
    Dlg_Progress *w = Dlg_Progress::instance();
    w->ShowCancelButton(true);
    w->setBarMaximum(100);
    w->UpdateStatus(QStringLiteral("busy"), 4, 1);
    // The spy is made after the set-up, so it counts only the two clicks.
    QSignalSpy spy(w, &Dlg_Progress::cancelled);
    w->PB_Cancel()->click();
    // Each click emits cancelled again. The window stays open, and the status and the 25 percent
    // from 1 of 4 are left as they were.
    w->PB_Cancel()->click();
    QVERIFY(w->isCancelled());
    QCOMPARE(spy.count(), 2);
    QVERIFY(w->isVisible());
    QCOMPARE(w->barValue(), 25.0);
    QCOMPARE(w->ST_Status()->text(), QStringLiteral("busy"));
}

void ProgressWindowTest::escapePressesCancel()
{
    Dlg_Progress *w = Dlg_Progress::instance();
    w->ShowCancelButton(true);
    QSignalSpy spy(w, &Dlg_Progress::cancelled);
    // Escape acts as the Cancel button: it emits once and sets the flag without closing the
    // window.
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    QVERIFY(w->isCancelled());
    QVERIFY(w->isVisible());
}

void ProgressWindowTest::closingDiscardsTheWindow()
{
    // A QPointer shows when the old window is really destroyed.
    QPointer<Dlg_Progress> first = Dlg_Progress::instance();
    first->PB_Cancel()->click();
    QVERIFY(first->isCancelled());
    Dlg_Progress::closeIfOpen();
    // Gone at once for the next use, even before it is deleted.
    QVERIFY(!Dlg_Progress::existing());
    Dlg_Progress *second = Dlg_Progress::instance();
    QVERIFY(second != first.data());
    // The new window starts uncancelled; the flag doesn't carry over from the first.
    QVERIFY(!second->isCancelled());
    // The first window is gone only once the deferred deletion runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

void ProgressWindowTest::statusStaysReadableUnderADarkTheme()
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    // The palette is set before the window is made, so the window is built under it.
    QApplication::setPalette(dark);
    Dlg_Progress *w = Dlg_Progress::instance();
    w->setStatusText(QStringLiteral("Checking for updates..."));
    // The status is a fixed dark grey; what it stands on must stay light.
    const QImage form = w->grab().toImage();
    // The palette is restored before the check, since a failing QVERIFY2 returns at once and would
    // leave the dark palette for the next test.
    QApplication::setPalette(before);
    // The pixel 3 in from the bottom-right corner lies on the window's background. Its lightness
    // must exceed 180 of 255, and the colour's name is shown on failure.
    const QColor ground = form.pixelColor(form.width() - 3, form.height() - 3);
    QVERIFY2(ground.lightness() > 180, qPrintable(ground.name()));
}

BRELLUM_TEST(ProgressWindowTest)
#include "tst_progresswindow.moc"
