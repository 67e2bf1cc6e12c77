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
};

void CarryDateTest::construct_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("plain") << 2024 << 3 << 15 << QDate(2024, 3, 15);
    QTest::newRow("day 35 of January") << 2025 << 1 << 35 << QDate(2025, 2, 4);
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

void CarryDateTest::steps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("times");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("weekly") << QDate(2024, 12, 20) << 7 << 0 << 2 << QDate(2025, 1, 3);
    QTest::newRow("four-weekly, 13 times") << QDate(2025, 1, 1) << 28 << 0 << 13 << QDate(2025, 12, 31);
    QTest::newRow("semimonthly") << QDate(2025, 1, 20) << 15 << 0 << 1 << QDate(2025, 2, 4);
    QTest::newRow("monthly from the 15th") << QDate(2025, 1, 15) << 0 << 1 << 1 << QDate(2025, 2, 15);
    QTest::newRow("monthly from the 31st") << QDate(2025, 1, 31) << 0 << 1 << 1 << QDate(2025, 3, 3);
    QTest::newRow("monthly from the 31st, twice") << QDate(2025, 1, 31) << 0 << 1 << 2 << QDate(2025, 4, 3);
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
        if (days)
            date.addDays(days);
        if (months)
            date.addMonths(months);
    }
    QCOMPARE(date.toDate(), expected);
}

BRELLUM_TEST(CarryDateTest)
#include "tst_carrydate.moc"
