/*
 * Tests how LoanSchedule::generate lays out a repayment plan row by row, and how
 * LoanSolver::compute feeds it. A 100,000 loan over 360 monthly payments is checked to the cent at
 * its first, second, second-last and last rows, followed by zero-rate and zero-payment loans and
 * the bounds on the row count. Payment dates are compared with plain QDate arithmetic from the
 * start date, for every start day of two years and for schedules that run past the year 9999.
 * Last, 600 seeded random inputs are solved, and every solved schedule must keep whole-cent
 * interest, a steady instalment, rising dates and principals that sum to the amount.
 */
#include "loan/loanschedule.h"
#include "loan/loansolver.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

// Per-period rate of the worked example: on the opening 100,000 it gives 100000 x 0.0051398... =
// 513.98 of first interest.
constexpr double kWorkedRate = 0.0051398176553748565;

LoanSchedule workedExample()
{
    // Instalment 610.38, 360 payments, start 15 January 2025, 100,000 borrowed, 12 payments a
    // year, as the rows below bear out.
    return LoanSchedule::generate(610.38, 360, CarryDate(2025, 1, 15), 100000, kWorkedRate, 12);
}

// Equal when less than half a cent apart, so 96.399999 matches 96.40 but 96.39 does not.
bool sameCents(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

} // namespace

class LoanScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void workedExampleRows_data();
    void workedExampleRows();
    void zeroRateHasNoInterest();
    void zeroPaymentHasZeroShare();
    void noRowsOutsideBounds();
    void dateSteps_data();
    void dateSteps();
    void datesFollowCalendar_data();
    void datesFollowCalendar();
    void datesNeverRunBackwards_data();
    void datesNeverRunBackwards();
    void invariantsOverManyLoans();
};

void LoanScheduleTest::workedExampleRows_data()
{
    QTest::addColumn<int>("payment");
    QTest::addColumn<double>("interest");
    QTest::addColumn<double>("principal");
    QTest::addColumn<double>("repayment");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QDate>("date");

    // First row: 610.38 - 513.98 interest leaves 96.40 of principal, and 100,000 - 96.40 =
    // 99,903.60 remains.
    QTest::newRow("first") << 1 << 513.98 << 96.40 << 610.38 << 99903.60 << QDate(2025, 2, 15);
    // Second row: 99,903.60 times the rate is about 513.486, rounded to 513.49, leaving 610.38 -
    // 513.49 = 96.89 of principal.
    QTest::newRow("second") << 2 << 513.49 << 96.89 << 610.38 << 99806.71 << QDate(2025, 3, 15);
    QTest::newRow("359th") << 359 << 6.23 << 604.15 << 610.38 << 607.00 << QDate(2054, 12, 15);
    // The last principal would be 607.26 and overshoot: it takes the 607.00
    // left, and the payment shrinks to match.
    QTest::newRow("last") << 360 << 3.12 << 607.00 << 610.12 << 0.0 << QDate(2055, 1, 15);
}

void LoanScheduleTest::workedExampleRows()
{
    QFETCH(int, payment);
    QFETCH(double, interest);
    QFETCH(double, principal);
    QFETCH(double, repayment);
    QFETCH(double, balance);
    QFETCH(QDate, date);

    const LoanSchedule s = workedExample();
    QCOMPARE(s.size(), qsizetype(360));
    // Rows count from 0, so payment n is row n - 1.
    const qsizetype k = payment - 1;
    QCOMPARE(s.interest(k), interest); // rounded to cents, so exact
    QVERIFY2(sameCents(s.principal(k), principal), QByteArray::number(s.principal(k), 'g', 17));
    QVERIFY(sameCents(s.repayment(k), repayment));
    QVERIFY(sameCents(s.balance(k), balance));
    QCOMPARE(s.date(k), date);
    // The interest share is interest over repayment: 513.98 / 610.38 is about 0.8420656.
    if (payment == 1)
        QVERIFY(std::fabs(s.interestShare(k) - 0.8420656) < 1e-7);
    // The last balance must be exactly zero, not merely within a cent.
    if (payment == 360)
        QCOMPARE(s.balance(k), 0.0);
}

void LoanScheduleTest::zeroRateHasNoInterest()
{
    // With no interest, every row's interest and its share are exactly 0; one year gives 12 rows
    // here.
    const LoanSolver::LoanSolution s = LoanSolver::compute(
        {.amount = 12000, .ratePercent = 0, .years = 1});
    QCOMPARE(s.schedule.size(), qsizetype(12));
    for (qsizetype k = 0; k < s.schedule.size(); ++k) {
        QCOMPARE(s.schedule.interest(k), 0.0);
        QCOMPARE(s.schedule.interestShare(k), 0.0);
    }
}

void LoanScheduleTest::zeroPaymentHasZeroShare()
{
    // A cent borrowed over 30 years: the instalment rounds to 0.00, so
    // every payment but the last is 0 and its interest share 0/0.
    const LoanSolver::LoanSolution s = LoanSolver::compute(
        {.amount = 0.01, .ratePercent = 6, .years = 30});
    QCOMPARE(s.pay, 0.0);
    QCOMPARE(s.schedule.size(), qsizetype(360));
    QCOMPARE(s.schedule.repayment(0), 0.0);
    // The share of a zero repayment is reported as 0, not as the result of dividing 0 by 0.
    QCOMPARE(s.schedule.interestShare(0), 0.0);
    // The whole cent is left for the last row, which repays it and brings the balance to 0.
    QCOMPARE(s.schedule.principal(359), 0.01);
    QCOMPARE(s.schedule.balance(359), 0.0);
}

void LoanScheduleTest::noRowsOutsideBounds()
{
    // Zero or fewer rows, or more than kMaxRows, give an empty schedule whatever the other
    // arguments.
    QVERIFY(LoanSchedule::generate(100, 0, CarryDate(), 1000, 0.01, 12).isEmpty());
    QVERIFY(LoanSchedule::generate(100, -5, CarryDate(), 1000, 0.01, 12).isEmpty());
    QVERIFY(LoanSchedule::generate(100, LoanSchedule::kMaxRows + 1, CarryDate(), 1000, 0.01, 12)
                .isEmpty());
}

void LoanScheduleTest::dateSteps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<int>("payment");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("monthly from the 15th") << QDate(2025, 1, 15) << 12 << 1 << QDate(2025, 2, 15);
    QTest::newRow("monthly from the 15th, a year on")
        << QDate(2025, 1, 15) << 12 << 12 << QDate(2026, 1, 15);
    // The start day is the anchor: a month too short for it pays on its
    // last day, and the next month is back on the anchor.
    QTest::newRow("monthly from 31 January") << QDate(2025, 1, 31) << 12 << 1 << QDate(2025, 2, 28);
    QTest::newRow("monthly from 31 January, leap year")
        << QDate(2024, 1, 31) << 12 << 1 << QDate(2024, 2, 29);
    // Each date counts from the anchor, not from the date before: 31 January, then 28 February,
    // then 31 March rather than 28 March.
    QTest::newRow("monthly from 31 January, March") << QDate(2025, 1, 31) << 12 << 2
                                                    << QDate(2025, 3, 31);
    QTest::newRow("monthly from 31 January, April") << QDate(2025, 1, 31) << 12 << 3
                                                    << QDate(2025, 4, 30);
    QTest::newRow("monthly from the 30th, February") << QDate(2025, 1, 30) << 12 << 1
                                                     << QDate(2025, 2, 28);
    QTest::newRow("monthly from the 30th, March") << QDate(2025, 1, 30) << 12 << 2
                                                  << QDate(2025, 3, 30);
    // From 29 February the 29th exists in March, so nothing is cut short.
    QTest::newRow("monthly from 29 February") << QDate(2024, 2, 29) << 12 << 1 << QDate(2024, 3, 29);
    QTest::newRow("weekly") << QDate(2025, 1, 15) << 52 << 1 << QDate(2025, 1, 22);
    QTest::newRow("weekly, over the year") << QDate(2024, 12, 20) << 52 << 2 << QDate(2025, 1, 3);
    QTest::newRow("weekly, 52nd") << QDate(2025, 1, 15) << 52 << 52 << QDate(2026, 1, 14);
    QTest::newRow("two-weekly") << QDate(2025, 1, 15) << 26 << 2 << QDate(2025, 2, 12);
    // Twenty-four a year steps 15 days: 20 January + 15 = 4 February.
    QTest::newRow("semimonthly") << QDate(2025, 1, 20) << 24 << 1 << QDate(2025, 2, 4);
    // Thirteen a year steps 28 days, so 13 payments cover 364 days and land on 31 December, a day
    // before the next 1 January.
    QTest::newRow("four-weekly, 13 cover 364 days") << QDate(2025, 1, 1) << 13 << 13
                                                    << QDate(2025, 12, 31);
    QTest::newRow("two-monthly") << QDate(2025, 1, 15) << 6 << 2 << QDate(2025, 5, 15);
    // Six a year steps two months: from 31 December to 28 February 2025, then 30 April.
    QTest::newRow("two-monthly from 31 December") << QDate(2024, 12, 31) << 6 << 1
                                                  << QDate(2025, 2, 28);
    QTest::newRow("two-monthly from 31 December, then") << QDate(2024, 12, 31) << 6 << 2
                                                        << QDate(2025, 4, 30);
    QTest::newRow("quarterly over the year") << QDate(2025, 11, 30) << 4 << 1 << QDate(2026, 2, 28);
    // Quarterly from 30 November: February has no 30th, so 28 February, then back to 30 May.
    QTest::newRow("quarterly over the year, then") << QDate(2025, 11, 30) << 4 << 2
                                                   << QDate(2026, 5, 30);
    QTest::newRow("quarterly from 31 August") << QDate(2025, 8, 31) << 4 << 1 << QDate(2025, 11, 30);
    QTest::newRow("four-monthly") << QDate(2025, 1, 15) << 3 << 3 << QDate(2026, 1, 15);
    QTest::newRow("half-yearly") << QDate(2025, 1, 15) << 2 << 1 << QDate(2025, 7, 15);
    QTest::newRow("half-yearly from 31 August") << QDate(2025, 8, 31) << 2 << 1 << QDate(2026, 2, 28);
    // A yearly leap-day start falls back to 28 February in common years and returns to the 29th in
    // 2028.
    QTest::newRow("yearly on 29 February") << QDate(2024, 2, 29) << 1 << 1 << QDate(2025, 2, 28);
    QTest::newRow("yearly on 29 February, next leap year")
        << QDate(2024, 2, 29) << 1 << 4 << QDate(2028, 2, 29);
    // Seven a year has no step, so every payment keeps the start date.
    QTest::newRow("unknown period: no step") << QDate(2025, 1, 15) << 7 << 5 << QDate(2025, 1, 15);
}

void LoanScheduleTest::dateSteps()
{
    QFETCH(QDate, start);
    QFETCH(int, perYear);
    QFETCH(int, payment);
    QFETCH(QDate, expected);

    // Only dates are checked; 60 rows reach the highest payment number in the table, the 52nd
    // weekly one.
    const LoanSchedule s = LoanSchedule::generate(100, 60, CarryDate(start), 5000, 0.001, perYear);
    QCOMPARE(s.date(payment - 1), expected);
}

namespace {

// Every number of payments a year the window offers, and one it does not.
const int kPeriods[] = {52, 26, 24, 13, 12, 6, 4, 3, 2, 1, 7};

// The date of payment `k` (from 1) as QDate steps it: whole days added to
// the start, or whole months added to the start (QDate keeps the day and
// falls back to the month's last day where it is missing).
QDate calendarDate(QDate start, int perYear, qint64 k)
{
    // Day steps are tried first, then month steps; a period with neither, such as 7, leaves every
    // date at the start.
    if (const int days = PaymentDates::dayStep(perYear))
        return start.addDays(k * days);
    // Months are added to the start in one call, k x months, never chained, which matches the
    // anchored dates above.
    if (const int months = PaymentDates::monthStep(perYear))
        return start.addMonths(int(k * months));
    return start;
}

} // namespace

void LoanScheduleTest::datesFollowCalendar_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("perYear");
    // 2024 is a leap year and 2025 is not, so both lengths of February are covered; each year runs
    // all 11 periods.
    for (const int year : {2024, 2025}) {
        for (const int perYear : kPeriods)
            QTest::addRow("%d, %d a year", year, perYear) << year << perYear;
    }
}

void LoanScheduleTest::datesFollowCalendar()
{
    // Every start day of the year, and enough payments that the yearly ones
    // pass the century years 2100 (no leap day) and 2400 (a leap day).
    QFETCH(int, year);
    QFETCH(int, perYear);
    // 410 yearly payments from 2024 or 2025 reach 2434 or 2435.
    constexpr qint64 kRows = 410;
    // One schedule for each start day: 366 in 2024, 365 in 2025.
    for (QDate start(year, 1, 1); start.year() == year; start = start.addDays(1)) {
        const LoanSchedule s = LoanSchedule::generate(100, kRows, CarryDate(start), 50000, 0.001, perYear);
        QCOMPARE(s.size(), qsizetype(kRows));
        for (qsizetype k = 0; k < s.size(); ++k) {
            const QDate expected = calendarDate(start, perYear, k + 1);
            // Julian day numbers are compared directly, and the readable message is built only on
            // a mismatch.
            if (s.julianDay(k) != expected.toJulianDay()) {
                QFAIL(qPrintable(QStringLiteral("from %1, payment %2: %3, expected %4")
                                     .arg(start.toString(Qt::ISODate))
                                     .arg(k + 1)
                                     .arg(s.date(k).toString(Qt::ISODate), expected.toString(Qt::ISODate))));
            }
        }
    }
}

void LoanScheduleTest::datesNeverRunBackwards_data()
{
    QTest::addColumn<int>("perYear");
    for (const int perYear : kPeriods) {
        // Seven a year is left out: with no step, every date equals the start and can never move
        // forward.
        if (perYear != 7)
            QTest::addRow("%d a year", perYear) << perYear;
    }
}

void LoanScheduleTest::datesNeverRunBackwards()
{
    // The longest schedule there is, from the latest start date that can be
    // typed: its dates go on past the year 9999, always forward.
    QFETCH(int, perYear);
    const QDate start(9999, 12, 31);
    const LoanSchedule s = LoanSchedule::generate(100, LoanSchedule::kMaxRows, CarryDate(start),
                                                  1e8, 1e-7, perYear);
    QCOMPARE(s.size(), qsizetype(LoanSchedule::kMaxRows));
    // The first payment must already fall after 31 December 9999.
    QVERIFY(s.julianDay(0) > start.toJulianDay());
    for (qsizetype k = 1; k < s.size(); ++k) {
        if (s.julianDay(k) <= s.julianDay(k - 1))
            QFAIL(qPrintable(QStringLiteral("payment %1 on %2 after %3").arg(k + 1).arg(
                s.date(k).toString(Qt::ISODate), s.date(k - 1).toString(Qt::ISODate))));
    }
    const qsizetype last = s.size() - 1;
    QVERIFY(s.date(last) > s.date(last - 1));
    // The last two dates must match QDate's own arithmetic, carried past the year 9999.
    QCOMPARE(s.date(last), calendarDate(start, perYear, LoanSchedule::kMaxRows));
    QCOMPARE(s.date(last - 1), calendarDate(start, perYear, LoanSchedule::kMaxRows - 1));
}

void LoanScheduleTest::invariantsOverManyLoans()
{
    // A fixed seed gives the same 600 loans on every run.
    QRandomGenerator random(3);
    const int periods[] = {52, 26, 24, 13, 12, 6, 4, 3, 2, 1};
    int solved = 0;
    for (int k = 0; k < 600; ++k) {
        LoanSolver::LoanInput in;
        // Amounts run from 100 to about 5,000,100, rounded to whole cents.
        in.amount = std::round((100 + random.generateDouble() * 5e6) * 100) / 100;
        // One loan in ten has no interest; the rest take 0 to 25 percent.
        in.ratePercent = random.bounded(10) == 0 ? 0 : random.generateDouble() * 25;
        in.interestType = random.bounded(3);
        in.paymentsPerYear = periods[random.bounded(int(std::size(periods)))];
        // One loan in five compounds 365 times a year; the rest use one of the offered periods.
        in.compounding = random.bounded(5) == 0 ? 365 : periods[random.bounded(int(std::size(periods)))];
        // Odd loans give a term of 0.5 to 40.5 years; even loans give an instalment instead.
        if (k % 2) {
            in.years = 0.5 + random.generateDouble() * 40;
        } else {
            const double rate = LoanSolver::effectiveAnnualRate(in.ratePercent / 100, in.interestType,
                                                                in.compounding)
                / in.paymentsPerYear;
            // From half the interest (the instalment is raised) to a few
            // payments in all.
            const double share = k % 3 ? rate * (0.5 + random.generateDouble() * 3)
                                       : random.generateDouble() * 0.3;
            // The extra cent keeps the instalment above zero even when the share rounds down to
            // nothing.
            in.instalment = std::round(in.amount * share * 100) / 100 + 0.01;
            // Only even loans reach here, so k % 4 is 0 or 2: loans 0, 4, 8 and so on use
            // Focus::Other, and loans 2, 6, 10 use Focus::Instalment.
            in.focus = k % 4 ? LoanSolver::Focus::Instalment : LoanSolver::Focus::Other;
        }
        // Day 1 to 31 with any month 1 to 12 and any year 1990 to 2029.
        in.startDay = 1 + random.bounded(31);
        in.startMonth = 1 + random.bounded(12);
        in.startYear = 1990 + random.bounded(40);

        const LoanSolver::LoanSolution s = LoanSolver::compute(in);
        // Loans the solver does not solve are skipped, but at least 501 of the 600 must be solved.
        if (s.outcome != LoanSolver::Outcome::Solved)
            continue;
        ++solved;
        const LoanSchedule &rows = s.schedule;
        QCOMPARE(rows.size(), s.payments);

        double principals = 0;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            principals += rows.principal(r);
            // Interest in whole cents.
            QVERIFY(std::fabs(rows.interest(r) * 100 - std::round(rows.interest(r) * 100)) < 1e-6);
            // The last row may be smaller, as in the worked example, so only the earlier rows must
            // repay exactly s.pay.
            if (r + 1 < rows.size())
                QVERIFY(std::fabs(rows.repayment(r) - s.pay) < 1e-6);
            if (r > 0)
                QVERIFY(rows.date(r) > rows.date(r - 1));
        }
        // Even the first payment falls strictly after the start date.
        QVERIFY(rows.date(0) > s.start);
        // Principals sum to the amount within a cent; the message gives the loan number and both
        // sums.
        QVERIFY2(std::fabs(principals - in.amount) < 0.01,
                 qPrintable(QStringLiteral("loan %1: principals %2 of %3")
                                .arg(k)
                                .arg(principals, 0, 'f', 4)
                                .arg(in.amount, 0, 'f', 2)));
        QCOMPARE(rows.balance(rows.size() - 1), 0.0);
    }
    QVERIFY(solved > 500);
}

BRELLUM_TEST(LoanScheduleTest)
#include "tst_loanschedule.moc"
