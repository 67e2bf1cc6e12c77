/*
 * Checks CarryDate, which builds a date from a year, month and day that may overflow and carries
 * the excess into later months and years. It also checks the DayNumbers conversions between day
 * numbers and civil dates. The data-driven cases trace each carry by hand and compare the result
 * with QDate. A brute-force test then compares DayNumbers with QDate's Julian day numbers for
 * every day of twelve thousand years, and the far-ahead cases probe years past 9999.
 */
#include "platform/carrydate.h"
#include "support/testmain.h"

#include <QtTest>

class CarryDateTest : public QObject
{
    Q_OBJECT

private slots:
    void construct_data();
    void construct();
    void steps_data();
    void steps();
    void dayNumbersMatchQDate();
    void dayNumbersFarAhead_data();
    void dayNumbersFarAhead();
};

// Each expected date is the carry worked by hand. January 2025 has 31 days, so day 35 is 4
// February. 31 February 2023 runs 3 days past the 28th to 3 March, but only 2 days in leap 2024.
// Day 0 of March 2024 steps back to 29 February. Day 400 of January 2023 passes 2023's 365 days,
// leaving day 35 of January 2024, which is 4 February.
void CarryDateTest::construct_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("plain") << 2024 << 3 << 15 << QDate(2024, 3, 15);
    QTest::newRow("day 35 of January") << 2025 << 1 << 35 << QDate(2025, 2, 4);
    // Months past 12 carry whole years: month 13 is January of the next year, month 25 is January
    // two years on, and month 0 is December of the year before.
    QTest::newRow("month 13") << 2024 << 13 << 10 << QDate(2025, 1, 10);
    QTest::newRow("month 25") << 2024 << 25 << 1 << QDate(2026, 1, 1);
    QTest::newRow("31 February") << 2023 << 2 << 31 << QDate(2023, 3, 3);
    QTest::newRow("31 February, leap year") << 2024 << 2 << 31 << QDate(2024, 3, 2);
    QTest::newRow("day 0") << 2024 << 3 << 0 << QDate(2024, 2, 29);
    QTest::newRow("month 0") << 2024 << 0 << 1 << QDate(2023, 12, 1);
    QTest::newRow("day 400") << 2023 << 1 << 400 << QDate(2024, 2, 4);
}

void CarryDateTest::construct()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, expected);
    QCOMPARE(CarryDate(year, month, day).toDate(), expected);
}

// Each row applies the day step and then the month step, times times over. A month step starts
// from the already carried date, so a day clipped by a short month is not restored later.
void CarryDateTest::steps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("times");
    QTest::addColumn<QDate>("expected");

    // Two weekly steps from 20 December cross the year end: 14 days later is 3 January.
    QTest::newRow("weekly") << QDate(2024, 12, 20) << 7 << 0 << 2 << QDate(2025, 1, 3);
    // 13 steps of 28 days make 364 days, one short of 2025's 365, so the last step lands on 31
    // December.
    QTest::newRow("four-weekly, 13 times") << QDate(2025, 1, 1) << 28 << 0 << 13 << QDate(2025, 12, 31);
    QTest::newRow("semimonthly") << QDate(2025, 1, 20) << 15 << 0 << 1 << QDate(2025, 2, 4);
    QTest::newRow("monthly from the 15th") << QDate(2025, 1, 15) << 0 << 1 << 1 << QDate(2025, 2, 15);
    // 31 January plus one month is 31 February 2025, which carries to 3 March. A second month then
    // gives 3 April, not 30 April, because the 31st is already lost.
    QTest::newRow("monthly from the 31st") << QDate(2025, 1, 31) << 0 << 1 << 1 << QDate(2025, 3, 3);
    QTest::newRow("monthly from the 31st, twice") << QDate(2025, 1, 31) << 0 << 1 << 2 << QDate(2025, 4, 3);
    // 30 November plus three months is 30 February 2026, two days past the 28th, hence 2 March.
    // Likewise, 29 February 2024 plus twelve months is 29 February 2025, which carries to 1 March.
    QTest::newRow("quarterly over the year") << QDate(2025, 11, 30) << 0 << 3 << 1 << QDate(2026, 3, 2);
    QTest::newRow("yearly on 29 February") << QDate(2024, 2, 29) << 0 << 12 << 1 << QDate(2025, 3, 1);
}

void CarryDateTest::steps()
{
    QFETCH(QDate, start);
    QFETCH(int, days);
    QFETCH(int, months);
    QFETCH(int, times);
    QFETCH(QDate, expected);

    CarryDate date(start);
    for (int i = 0; i < times; ++i) {
        // Every row sets only one of the two steps, and the zero one is skipped rather than
        // applied.
        if (days)
            date.addDays(days);
        if (months)
            date.addMonths(months);
    }
    QCOMPARE(date.toDate(), expected);
}

void CarryDateTest::dayNumbersMatchQDate()
{
    // Every day from 1 January of the year 1 to the year 12000, both ways.
    const qint64 first = QDate(1, 1, 1).toJulianDay();
    // The range spans about 4.4 million days, so the loop fails once with the day number and ISO
    // date instead of running one QCOMPARE per day.
    const qint64 last = QDate(12000, 12, 31).toJulianDay();
    for (qint64 n = first; n <= last; ++n) {
        const QDate date = QDate::fromJulianDay(n);
        const DayNumbers::Civil civil = DayNumbers::toCivil(n);
        // One condition covers all three functions against QDate: civil date from the day number,
        // day number back from the civil date, and the month length.
        if (civil.year != date.year() || civil.month != date.month() || civil.day != date.day()
            || DayNumbers::fromCivil(date.year(), date.month(), date.day()) != n
            || DayNumbers::daysInMonth(date.year(), date.month()) != date.daysInMonth()) {
            QFAIL(qPrintable(QStringLiteral("day %1 (%2)").arg(n).arg(date.toString(Qt::ISODate))));
        }
    }
}

// These dates go past the brute-force range, up to just over a million years ahead, with QDate's
// own arithmetic as the reference.
void CarryDateTest::dayNumbersFarAhead_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("1 January 1970") << QDate(1970, 1, 1);
    QTest::newRow("31 December 9999") << QDate(9999, 12, 31);
    QTest::newRow("1 January 10000") << QDate(10000, 1, 1);
    QTest::newRow("29 February 10400") << QDate(10400, 2, 29);
    QTest::newRow("28 February 1000000") << QDate(1000000, 2, 28);
    QTest::newRow("31 December 1009999") << QDate(1009999, 12, 31);
}

void CarryDateTest::dayNumbersFarAhead()
{
    QFETCH(QDate, date);
    QCOMPARE(DayNumbers::fromCivil(date.year(), date.month(), date.day()), date.toJulianDay());
    const DayNumbers::Civil civil = DayNumbers::toCivil(date.toJulianDay());
    // civil.year is converted with int(...) for QDate's constructor, and the round trip must give
    // back the same date.
    QCOMPARE(QDate(int(civil.year), civil.month, civil.day), date);
}

BRELLUM_TEST(CarryDateTest)
#include "tst_carrydate.moc"
