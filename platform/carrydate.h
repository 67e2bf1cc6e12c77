#pragma once

#include <QDate>

// A calendar date whose components can be set beyond their range: a day
// past the month's end carries into the following month(s), a month past
// December into the following year(s), and values below the range borrow
// from the previous ones. Day 35 of January is 4 February; month 13 of 2024
// is January 2025. The date always stays valid.
class CarryDate
{
public:
    CarryDate(); // 1 January 2000
    CarryDate(int year, int month, int day);
    explicit CarryDate(QDate date);

    int year() const { return m_date.year(); }
    int month() const { return m_date.month(); }
    int day() const { return m_date.day(); }
    QDate toDate() const { return m_date; }

    void setYear(int year) { set(year, month(), day()); }
    void setMonth(int month) { set(year(), month, day()); }
    void setDay(int day) { set(year(), month(), day); }

    // The steps of a payment schedule: the component is set to its old
    // value plus `count`, carrying as above (31 January plus one month is
    // 3 March, or 2 March in a leap year).
    void addDays(int count) { setDay(day() + count); }
    void addMonths(int count) { setMonth(month() + count); }

    friend bool operator==(const CarryDate &a, const CarryDate &b) { return a.m_date == b.m_date; }

private:
    void set(qint64 year, qint64 month, qint64 day);

    QDate m_date;
};
