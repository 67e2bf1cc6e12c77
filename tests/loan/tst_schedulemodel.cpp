/*
 * Tests how ScheduleModel shows a LoanSchedule: its cell texts, its raw values under ValueRole,
 * sorting and the signals it sends. Each test builds a fresh model and gives it a schedule from
 * LoanSchedule::generate; texts are read through data() and cellText(), and values through the
 * value() helper. Sorting changes only the order of the rows, so every check that moves rows also
 * checks that payment numbers, dates and balances stay together. init() sets en_US before each
 * test because the model's texts depend on the default locale.
 */
#include "loan/schedulemodel.h"
#include "support/testmain.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Shared by workedExample(), so the expected texts in cellTexts_data and followsNumberFormat all
// come from one rate.
constexpr double kWorkedRate = 0.0051398176553748565;

// 360 monthly payments of 610.38 on 100,000, starting 15 January 2025; the first payment falls a
// month later, on 2/15/25.
LoanSchedule workedExample()
{
    return LoanSchedule::generate(610.38, 360, CarryDate(2025, 1, 15), 100000, kWorkedRate, 12);
}

// A short loan whose balances run from above 1,000 to below 1,000, where
// text order and value order part ways, over a change of year.
LoanSchedule shortLoan()
{
    // Traced: 1,400 plus 1 % is 1,414, less 250 leaves 1,164.00; next 1,175.64 less 250 leaves
    // 925.64. As text "925.64" comes after "1,164.00", and the six monthly dates run from October
    // 2025 into 2026.
    return LoanSchedule::generate(250, 6, CarryDate(2025, 9, 10), 1400, 0.01, 12);
}

// Reads ValueRole, the raw number or date behind a cell, so that sort checks compare values rather
// than formatted text.
QVariant value(const ScheduleModel &model, int row, int column)
{
    return model.data(model.index(row, column), ScheduleModel::ValueRole);
}

} // namespace

class ScheduleModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // The tester is attached before any change, so every reset, layout change and data change that
    // follows is checked as it happens.
    void passesModelTester();
    void cellTexts_data();
    void cellTexts();
    void followsNumberFormat();
    void followsLocaleOnFormatChange();
    void zeroPaymentShowsZeroShare();
    void sortsByValue_data();
    void sortsByValue();
    void sortKeepsTiesInDisplayedOrder();
    void numbersTravelWithRows();
    void persistentIndexesFollowRows();
    void newScheduleComesInPaymentOrder();
    void headings();
};

void ScheduleModelTest::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ScheduleModelTest::passesModelTester()
{
    ScheduleModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSchedule(workedExample());
    for (int column = 0; column < ScheduleModel::ColumnCount; ++column) {
        model.sort(column, Qt::DescendingOrder);
        model.sort(column, Qt::AscendingOrder);
    }
    // Format changes and header edits also emit signals that the tester checks.
    model.setNumberFormat(QStringLiteral("\\$###,##0.00"));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Date"));
    // clear() and then a new schedule run through an empty model between two full ones.
    model.clear();
    model.setSchedule(shortLoan());
}

void ScheduleModelTest::cellTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");

    // First row: 100,000 × kWorkedRate gives 513.98 of interest, 610.38 − 513.98 leaves 96.40 of
    // principal, and 513.98 / 610.38 gives the 84.21 % share.
    QTest::newRow("first") << 0
                           << QStringList{"1", "2/15/25", "96.40", "513.98", "610.38",
                                          "99,903.60", "84.21 %"};
    // The last payment is 607.00 + 3.12 = 610.12 rather than 610.38, bringing the balance to
    // exactly 0.00; the share format drops the leading zero, as in ".51 %".
    QTest::newRow("last") << 359
                          << QStringList{"360", "1/15/55", "607.00", "3.12", "610.12", "0.00",
                                         ".51 %"};
}

void ScheduleModelTest::cellTexts()
{
    QFETCH(int, row);
    QFETCH(QStringList, cells);

    ScheduleModel model;
    model.setSchedule(workedExample());
    QCOMPARE(model.rowCount(), 360);
    QCOMPARE(model.columnCount(), 7);
    for (int column = 0; column < cells.size(); ++column) {
        QCOMPARE(model.data(model.index(row, column)).toString(), cells.at(column));
        QCOMPARE(model.cellText(row, column), cells.at(column));
    }
    // Checks the raw values as well as the texts, so rounding for display cannot hide a repayment
    // that differs from its two parts.
    QCOMPARE(value(model, row, ScheduleModel::RepaymentColumn).toDouble(),
             value(model, row, ScheduleModel::PrincipalColumn).toDouble()
                 + value(model, row, ScheduleModel::InterestColumn).toDouble());
}

void ScheduleModelTest::followsNumberFormat()
{
    ScheduleModel model;
    model.setSchedule(workedExample());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setNumberFormat(QStringLiteral("\\$###,##0.00"));
    // A format change must reach every formatted cell in one dataChanged signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.numberFormat(), QStringLiteral("\\$###,##0.00"));
    QCOMPARE(model.cellText(0, ScheduleModel::BalanceColumn), QStringLiteral("$99,903.60"));
    // The share has its own fixed format.
    QCOMPARE(model.cellText(0, ScheduleModel::InterestShareColumn), QStringLiteral("84.21 %"));
}

void ScheduleModelTest::followsLocaleOnFormatChange()
{
    ScheduleModel model;
    model.setSchedule(workedExample());
    // The locale is switched before the format is set; the next format change makes amounts, the
    // share and the dates use German separators and date order.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    model.setNumberFormat(QStringLiteral("###,###,##0.00"));
    QCOMPARE(model.cellText(0, ScheduleModel::BalanceColumn), QStringLiteral("99.903,60"));
    QCOMPARE(model.cellText(0, ScheduleModel::InterestShareColumn), QStringLiteral("84,21 %"));
    QCOMPARE(model.cellText(0, ScheduleModel::DateColumn), QStringLiteral("15.02.25"));
}

void ScheduleModelTest::zeroPaymentShowsZeroShare()
{
    ScheduleModel model;
    model.setSchedule(LoanSchedule::generate(0, 12, CarryDate(2025, 1, 1), 0.01, 0.004, 12));
    QCOMPARE(model.cellText(0, ScheduleModel::RepaymentColumn), QStringLiteral("0.00"));
    // A payment of zero gives a share of zero rather than a division by zero.
    QCOMPARE(model.cellText(0, ScheduleModel::InterestShareColumn), QStringLiteral(".00 %"));
}

void ScheduleModelTest::sortsByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int column = 0; column < ScheduleModel::ColumnCount; ++column) {
        QTest::addRow("column %d ascending", column) << column << int(Qt::AscendingOrder);
        QTest::addRow("column %d descending", column) << column << int(Qt::DescendingOrder);
    }
}

void ScheduleModelTest::sortsByValue()
{
    QFETCH(int, column);
    QFETCH(int, order);

    ScheduleModel model;
    model.setSchedule(shortLoan());
    // Start from another order so that every sort has work to do.
    model.sort(ScheduleModel::InterestShareColumn == column ? ScheduleModel::BalanceColumn
                                                            : ScheduleModel::InterestShareColumn,
               Qt::AscendingOrder);
    model.sort(column, Qt::SortOrder(order));
    QCOMPARE(model.sortColumn(), column);
    QCOMPARE(model.sortOrder(), Qt::SortOrder(order));

    for (int row = 1; row < model.rowCount(); ++row) {
        const QVariant a = value(model, row - 1, column);
        const QVariant b = value(model, row, column);
        // Dates are compared as QDate and every other column as a double; ties pass in either
        // order.
        const bool inOrder = column == ScheduleModel::DateColumn
            ? (order == Qt::AscendingOrder ? a.toDate() <= b.toDate() : a.toDate() >= b.toDate())
            : (order == Qt::AscendingOrder ? a.toDouble() <= b.toDouble()
                                           : a.toDouble() >= b.toDouble());
        QVERIFY2(inOrder, qPrintable(QStringLiteral("rows %1 and %2: %3, %4")
                                         .arg(row - 1)
                                         .arg(row)
                                         .arg(model.cellText(row - 1, column))
                                         .arg(model.cellText(row, column))));
    }
}

void ScheduleModelTest::sortKeepsTiesInDisplayedOrder()
{
    // No interest at all: sorting by it leaves the rows as they are shown.
    ScheduleModel model;
    // A rate of 0 makes every interest value 0.00, so sorting by interest compares only ties.
    model.setSchedule(LoanSchedule::generate(100, 10, CarryDate(2025, 1, 1), 1000, 0, 12));
    model.sort(ScheduleModel::NumberColumn, Qt::DescendingOrder);
    // The tie order must be the descending-by-number order already shown, for both directions of
    // this sort.
    model.sort(ScheduleModel::InterestColumn, Qt::AscendingOrder);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(model.paymentNumber(row), qint64(10 - row));
    model.sort(ScheduleModel::InterestColumn, Qt::DescendingOrder);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(model.paymentNumber(row), qint64(10 - row));
}

void ScheduleModelTest::numbersTravelWithRows()
{
    ScheduleModel model;
    model.setSchedule(shortLoan());
    const QString fourth = model.cellText(3, ScheduleModel::DateColumn);
    const QString fourthBalance = model.cellText(3, ScheduleModel::BalanceColumn);
    // With six rows in descending date order, payment 4 (schedule row 3) moves to row 6 − 1 − 3 =
    // 2, which scheduleRow(2) reports.
    model.sort(ScheduleModel::DateColumn, Qt::DescendingOrder);
    QCOMPARE(model.cellText(2, ScheduleModel::NumberColumn), QStringLiteral("4"));
    QCOMPARE(model.scheduleRow(2), qsizetype(3));
    QCOMPARE(model.cellText(2, ScheduleModel::DateColumn), fourth);
    QCOMPARE(model.cellText(2, ScheduleModel::BalanceColumn), fourthBalance);

    // Sorting by number puts them back in payment order.
    model.sort(ScheduleModel::NumberColumn, Qt::AscendingOrder);
    // Sorting by number in ascending order restores the order in which the schedule was generated.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.paymentNumber(row), qint64(row + 1));
}

void ScheduleModelTest::persistentIndexesFollowRows()
{
    ScheduleModel model;
    model.setSchedule(workedExample());
    const QPersistentModelIndex fifth(model.index(4, ScheduleModel::BalanceColumn));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    // Sorting sends one layoutChanged signal, and persistent indexes move with their rows: row 4
    // of 360 becomes row 359 − 4 = 355.
    model.sort(ScheduleModel::NumberColumn, Qt::DescendingOrder);
    QCOMPARE(layout.count(), 1);
    QCOMPARE(fifth.row(), 355);
    QCOMPARE(fifth.column(), int(ScheduleModel::BalanceColumn));
    QCOMPARE(model.paymentNumber(fifth.row()), qint64(5));
}

void ScheduleModelTest::newScheduleComesInPaymentOrder()
{
    ScheduleModel model;
    model.setSchedule(workedExample());
    model.sort(ScheduleModel::BalanceColumn, Qt::AscendingOrder);
    // Balance ascending puts the last payment first, since its balance is 0.00.
    QCOMPARE(model.paymentNumber(0), qint64(360));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setSchedule(shortLoan());
    QCOMPARE(reset.count(), 1);
    // A new schedule resets the model and drops the sort, shown by a sort column of -1.
    QCOMPARE(model.sortColumn(), -1);
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.paymentNumber(0), qint64(1));

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // Sorting an empty model must not fail.
    model.sort(ScheduleModel::DateColumn); // nothing to sort is no failure
}

void ScheduleModelTest::headings()
{
    ScheduleModel model;
    // Before any heading is set, column 0 shows "#/#".
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/#"));
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    QVERIFY(model.setHeaderData(0, Qt::Horizontal, ScheduleModel::paymentCountHeading(360)));
    QVERIFY(model.setHeaderData(5, Qt::Horizontal, QStringLiteral("Balance")));
    // Column 7 is past the last of the seven columns, so the call fails and emits nothing, which
    // keeps the signal count at 2.
    QVERIFY(!model.setHeaderData(7, Qt::Horizontal, QStringLiteral("none")));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/360"));
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Balance"));
    // The payment count is grouped for the en_US locale that init() sets.
    QCOMPARE(ScheduleModel::paymentCountHeading(1200), QStringLiteral("#/1,200"));
    QCOMPARE(ScheduleModel::paymentCountHeading(1000000), QStringLiteral("#/1,000,000"));
}

BRELLUM_TEST(ScheduleModelTest)
#include "tst_schedulemodel.moc"
