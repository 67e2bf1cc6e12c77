// The loan window's form on screen: controls following their locks as the
// window is resized, column widths, figures lined up on their separator,
// and the schedule's row colours.
#include "windowfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "platform/anchors.h"
#include "platform/busywheel.h"
#include "platform/columnwidths.h"
#include "support/testmain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Checks the loan window's layout helpers and its drawn form. Anchors::place moves or stretches a
// control's design rectangle, by its locks, when the form leaves its 540×529 design size.
// ColumnWidths::compute turns a width list into pixel widths. DecimalAlignment finds where a
// figure's separator falls and where the text must start so that separators line up. The remaining
// slots open a window, compute a schedule and read back geometries, grabbed pixels or model texts.
// The registered Anchors::Locks type lets locks be a data column. The locale and the palette are
// changed in two slots and put back afterwards.
Q_DECLARE_METATYPE(Anchors::Locks)

class LoanWindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void anchorPlacement_data();
    void anchorPlacement();
    void formFollowsTheWindowSize();
    void columnWidths_data();
    void columnWidths();
    void decimalSplit_data();
    void decimalSplit();
    void decimalTextLeft_data();
    void decimalTextLeft();
    void scheduleRowColours();
    void scheduleFitsItsColumnsInTheCLocale();
    void sortMarkStandsBesideItsHeading_data();
    void sortMarkStandsBesideItsHeading();
    void scheduleModelStaysSound();
    void formStaysReadableUnderADarkTheme();
};

void LoanWindowLayoutTest::anchorPlacement_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<Anchors::Locks>("locks");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");

    // The wider size is 100 wider than the design, and the lower size is 29 lower.
    const QSize wider(640, 529);
    const QSize lower(540, 500);
    using namespace Anchors;
    QTest::newRow("left top stays") << QRect(14, 118, 512, 55) << Locks(LockLeft | LockTop) << wider
                                    << QRect(14, 118, 512, 55);
    // Locked on all four sides, the width grows by 100, from 512 to 612. At the lower size, the
    // height shrinks by 29, from 332 to 303.
    QTest::newRow("all four stretch") << QRect(14, 183, 512, 332)
                                      << Locks(LockLeft | LockTop | LockRight | LockBottom) << wider
                                      << QRect(14, 183, 612, 332);
    QTest::newRow("all four, lower") << QRect(14, 183, 512, 332)
                                     << Locks(LockLeft | LockTop | LockRight | LockBottom) << lower
                                     << QRect(14, 183, 512, 303);
    // Locked right but not left, the control moves by 100, from x 519 to 619, and keeps its width.
    QTest::newRow("right moves") << QRect(519, 4, 16, 16) << Locks(LockTop | LockRight) << wider
                                 << QRect(619, 4, 16, 16);
    QTest::newRow("left right stretch") << QRect(-1, 22, 542, 4) << Locks(LockLeft | LockTop | LockRight)
                                        << wider << QRect(-1, 22, 642, 4);
    // Locked bottom but not top, the control moves up by 29, from y 500 to 471.
    QTest::newRow("bottom only moves") << QRect(10, 500, 50, 20) << Locks(LockLeft | LockBottom) << lower
                                       << QRect(10, 471, 50, 20);
    // A height of 10 minus 129 would be -119, so it is clamped at 0.
    QTest::newRow("never below nothing") << QRect(14, 183, 512, 10)
                                         << Locks(LockLeft | LockTop | LockRight | LockBottom)
                                         << QSize(540, 400) << QRect(14, 183, 512, 0);
}

void LoanWindowLayoutTest::anchorPlacement()
{
    QFETCH(QRect, design);
    QFETCH(Anchors::Locks, locks);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    // The design size is always 540×529, and only the new size varies per row.
    QCOMPARE(Anchors::place(design, QSize(540, 529), size, locks), expected);
}

void LoanWindowLayoutTest::formFollowsTheWindowSize()
{
    WindowFixture fixture;
    // The window is built directly instead of through openWindow, so this slot closes and deletes
    // it at the end.
    auto *w = new Dlg_Loan();
    w->show();
    // Waiting for exposure lets the first layout settle before any geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The form gets exactly its design size below the menu bar and toolbar.
    QCOMPARE(w->contentArea()->size(), QSize(540, 529));
    QCOMPARE(w->contentSize(), QSize(540, 529));
    QCOMPARE(w->LB_Payments()->geometry(), QRect(14, 183, 512, 332));

    w->setContentSize(QSize(640, 529));
    // QTRY_COMPARE keeps processing events until the new content size has been applied.
    QTRY_COMPARE(w->contentArea()->size(), QSize(640, 529));
    QCOMPARE(w->LB_Payments()->geometry(), QRect(14, 183, 612, 332));
    QCOMPARE(w->findChild<QFrame *>(QStringLiteral("Separator1"))->geometry(), QRect(-1, 22, 642, 4));
    QCOMPARE(w->ProgressWheel1()->geometry(), QRect(619, 4, 16, 16));
    QCOMPARE(w->LB_Results()->geometry(), QRect(14, 118, 512, 55));
    // The instalment field keeps its design place when the form widens.
    QCOMPARE(w->ImportePlazoField()->geometry(), QRect(446, 90, 80, 20));

    // Never narrower than the design, never lower than 500.
    w->resize(100, 100);
    // A 100×100 request is held at 540×500, so the payments list is 29 lower than its design
    // height.
    QTRY_COMPARE(w->contentArea()->size(), QSize(540, 500));
    QCOMPARE(w->LB_Payments()->geometry(), QRect(14, 183, 512, 303));
    w->close();
    delete w;
}

void LoanWindowLayoutTest::columnWidths_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("expected");

    // The schedule's own width list is spread over 510 pixels for its seven columns.
    QTest::newRow("schedule") << ScheduleView::kColumnWidths << 7 << 510
                              << QList<int>{51, 76, 76, 76, 76, 79, 76};
    // 25% of 510 is 127.5, cut to 127. Three of those take 381, so the rest column gets 129.
    QTest::newRow("grid") << "25%,25%,25%,*" << 4 << 510 << QList<int>{127, 127, 127, 129};
    // 50% of 101 is cut to 50. The 51 left over is shared as 25 and 26, with the last rest column
    // taking the odd pixel.
    QTest::newRow("two rests share") << "50%,*,*" << 3 << 101 << QList<int>{50, 25, 26};
    // A plain number is a width in pixels.
    QTest::newRow("pixels") << "40,*" << 2 << 100 << QList<int>{40, 60};
    // Entries missing from the list count as rests: the 70 left over becomes 35 and 35.
    QTest::newRow("missing entries are rests") << "30%" << 3 << 100 << QList<int>{30, 35, 35};
    // 80% plus 40% already exceed the width, so the percentages stay as they are and the rest
    // column gets 0, not a negative width.
    QTest::newRow("overfull leaves the rest empty") << "80%,40%,*" << 3 << 100 << QList<int>{80, 40, 0};
    // Entries that cannot be read, "x" and "%", count as rests and share the 50 left over.
    QTest::newRow("garbage is a rest") << "x,%,50%" << 3 << 100 << QList<int>{25, 25, 50};
    // With a negative width on offer, every column gets 0.
    QTest::newRow("nothing on offer") << "10%,*" << 2 << -5 << QList<int>{0, 0};
}

void LoanWindowLayoutTest::columnWidths()
{
    QFETCH(QString, widths);
    QFETCH(int, columns);
    QFETCH(int, available);
    QFETCH(QList<int>, expected);
    QCOMPARE(ColumnWidths::compute(widths, columns, available), expected);
}

void LoanWindowLayoutTest::decimalSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("expected");
    // The result is the index of the separator, or, when there is none, the end of the leading
    // number. For example, "360" gives 3 and "12 %" gives 2.
    QTest::newRow("amount") << "219,736.80" << "." << 7;
    QTest::newRow("whole number") << "360" << "." << 3;
    QTest::newRow("share") << "119.74 %" << "." << 3;
    // A separator at the very start gives 0.
    QTest::newRow("no leading zero") << ".33 %" << "." << 0;
    // With "," as the separator, the grouping points are passed over: "1.234,56" gives 5.
    QTest::newRow("German grouping") << "1.234,56" << "," << 5;
    QTest::newRow("currency after") << "12.50 Fr." << "." << 2;
    QTest::newRow("whole with symbol") << "12 %" << "." << 2;
    QTest::newRow("empty") << "" << "." << 0;
}

void LoanWindowLayoutTest::decimalSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, expected);
    QCOMPARE(DecimalAlignment::splitIndex(text, separator), qsizetype(expected));
}

void LoanWindowLayoutTest::decimalTextLeft_data()
{
    QTest::addColumn<int>("widthBefore");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("expected");
    // A cell from 100 to 228: the separator stands at 198.
    QTest::newRow("fits") << 40 << 60 << 158;
    // Starting at 158, a text 90 wide would end at 248, past the padded right edge at 224. So it
    // moves left to 224 - 90 = 134.
    QTest::newRow("long fraction moves left") << 40 << 90 << 134;
    // A text wider than the cell starts at the left edge plus the padding of 4, which is 104.
    QTest::newRow("too wide starts at the padding") << 200 << 230 << 104;
}

void LoanWindowLayoutTest::decimalTextLeft()
{
    QFETCH(int, widthBefore);
    QFETCH(int, textWidth);
    QFETCH(int, expected);
    QCOMPARE(DecimalAlignment::textLeft(100, 228, -30, widthBefore, textWidth, 4), expected);
}

void LoanWindowLayoutTest::scheduleRowColours()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    w->ImportePrestadoField()->setText(QStringLiteral("1200"));
    // A quarter of a year, paid monthly, gives three rows.
    w->AnosField()->setText(QStringLiteral("0.25"));
    w->InteresField()->setText(QStringLiteral("5"));
    w->Compute(false);
    ScheduleView *view = w->LB_Payments();
    QCOMPARE(view->model()->rowCount(), 3);
    view->selectRow(1);

    const QImage image = view->viewport()->grab().toImage();
    // The grabbed image may have more pixels than logical units, so sample points are scaled by
    // its pixel ratio.
    const qreal scale = image.devicePixelRatio();
    auto colourAt = [&](int slot) {
        // Inside the first column, right of its lines, left of its text.
        const QPoint p(int(4 * scale), int((slot * ScheduleView::kRowHeight + 9) * scale));
        return QColor(image.pixel(p)).name();
    };
    // Even slots are #f5f5f5 and odd slots are white. Row 1, which is selected, shows the
    // selection colour instead.
    QCOMPARE(colourAt(0), QStringLiteral("#f5f5f5"));
    QCOMPARE(colourAt(1), QStringLiteral("#2e8af7"));
    QCOMPARE(colourAt(2), QStringLiteral("#f5f5f5"));
    // The empty slots below the last row keep the stripes.
    QCOMPARE(colourAt(3), QStringLiteral("#ffffff"));
    QCOMPARE(colourAt(4), QStringLiteral("#f5f5f5"));
}

void LoanWindowLayoutTest::scheduleFitsItsColumnsInTheCLocale()
{
    // The C locale's short date form spells the month ("10 May 2026"),
    // too wide for the date column of a window at the form's own width.
    QLocale::setDefault(QLocale::c());
    // The scope guard puts back en_US on every exit, including the early return a failed QCOMPARE
    // makes.
    const auto english = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // The content is set to exactly the form's design size, the narrowest case for the columns.
    w->setContentSize(QSize(Dlg_Loan::kFormWidth, Dlg_Loan::kFormHeight));
    w->ImportePrestadoField()->setText(QStringLiteral("100000"));
    w->AnosField()->setText(QStringLiteral("30"));
    w->InteresField()->setText(QStringLiteral("6"));
    w->ED_StartDay()->setText(QStringLiteral("28"));
    w->Compute(false);
    ScheduleView *view = w->LB_Payments();
    QCOMPARE(view->model()->rowCount(), 360);
    // The column widths are set after layout, so the wait lasts until the date column has one.
    QTRY_VERIFY(view->columnWidth(ScheduleModel::DateColumn) > 0);

    const QFontMetrics metrics(view->font());
    for (int column = 0; column < ScheduleModel::ColumnCount; ++column) {
        // Four pixels of each column are kept back for the cell's padding.
        const int room = view->columnWidth(column) - 4;
        for (int row = 0; row < 360; ++row) {
            const QString text = w->scheduleModel()->cellText(row, column);
            QVERIFY2(metrics.horizontalAdvance(text) <= room,
                     qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(room)));
        }
    }
    // The dates are still dates of the loan, in a form read the same way
    // everywhere.
    QCOMPARE(w->scheduleModel()->cellText(0, ScheduleModel::DateColumn),
             w->scheduleModel()->schedule().date(0).toString(Qt::ISODate));
}

void LoanWindowLayoutTest::sortMarkStandsBesideItsHeading_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("markRight");
    QTest::newRow("right-aligned heading") << int(Qt::AlignRight | Qt::AlignVCenter) << true;
    QTest::newRow("left-aligned heading") << int(Qt::AlignLeft | Qt::AlignVCenter) << false;
}

void LoanWindowLayoutTest::sortMarkStandsBesideItsHeading()
{
    QFETCH(int, alignment);
    QFETCH(bool, markRight);
    // The heading area is 70×18, starting at x 100.
    const QRect area(100, 0, 70, 18);
    const ScheduleView::HeadingLayout sorted
        = ScheduleView::headingLayout(area, Qt::Alignment(alignment), true);
    // When sorted, the mark and the text both stay inside the area and do not overlap.
    QVERIFY(area.contains(sorted.mark));
    QVERIFY(area.contains(sorted.text));
    QVERIFY(!sorted.text.intersects(sorted.mark));
    // On the side the text stands on: the right edge of a right-aligned
    // heading, not the left one beside the column before.
    if (markRight) {
        QCOMPARE(sorted.mark.right(), area.right());
        QVERIFY(sorted.text.right() < sorted.mark.left());
    } else {
        QCOMPARE(sorted.mark.left(), area.left());
        QVERIFY(sorted.text.left() > sorted.mark.right());
    }
    const ScheduleView::HeadingLayout unsorted
        = ScheduleView::headingLayout(area, Qt::Alignment(alignment), false);
    // When unsorted, no room is kept for a mark, and the text gets the whole area.
    QCOMPARE(unsorted.text, area);
}

void LoanWindowLayoutTest::scheduleModelStaysSound()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // The tester watches every signal the model emits and reports any inconsistency as a QtTest
    // failure, across the compute, the sort and the reset below.
    QAbstractItemModelTester tester(w->scheduleModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->ImportePrestadoField()->setText(QStringLiteral("1000"));
    w->AnosField()->setText(QStringLiteral("2"));
    w->InteresField()->setText(QStringLiteral("3"));
    w->Compute(false);
    w->LB_Payments()->sortByColumn(ScheduleModel::InterestColumn, Qt::DescendingOrder);
    w->Interface_ResetAll();
    // After the reset, the model must be empty.
    QCOMPARE(w->scheduleModel()->rowCount(), 0);
}

void LoanWindowLayoutTest::formStaysReadableUnderADarkTheme()
{
    // The current palette is saved so it can be put back once the window is gone.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    {
        WindowFixture fixture;
        Dlg_Loan *w = fixture.openWindow();
        // The captions are fixed black; what they stand on must stay light.
        const QImage form = w->centralWidget()->grab().toImage();
        // The pixel 3 in from the left and bottom edges lies on the form's background. Its
        // lightness, on a 0 to 255 scale, must stay above 180.
        const QColor ground = form.pixelColor(3, form.height() - 3);
        QVERIFY2(ground.lightness() > 180, qPrintable(ground.name()));
        auto *caption = w->findChild<QLabel *>(QStringLiteral("StaticText1"));
        QVERIFY(caption);
        // The caption's own palette must still give black text under the dark application palette.
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QApplication::setPalette(before);
}

BRELLUM_TEST(LoanWindowLayoutTest)
#include "tst_loanwindowlayout.moc"
