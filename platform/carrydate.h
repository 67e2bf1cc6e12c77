#pragma once

#include <QDate>
#include <QtGlobal>

// Calendar arithmetic on whole day numbers, with no date object: the day
// number is the one QDate::toJulianDay() gives (1 January 1970 is
// 2,440,588), and the calendar is the Gregorian one carried on without end,
// so years past 9999 work as well as any other. Valid for years from 1 on
// (QDate has no year 0, so earlier years would not match it).
namespace DayNumbers {

// The day number of 1 January 1970.
inline constexpr qint64 kUnixEpoch = 2440588;

struct Civil
{
    qint64 year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

constexpr bool isLeapYear(qint64 year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(qint64 year, int month)
{
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The day number of a valid date. The year is counted from March, so that
// the leap day falls at the end of it, in cycles of 400 years (146,097
// days); the cycle and the day of the cycle are whole-number divisions.
constexpr qint64 fromCivil(qint64 year, int month, int day)
{
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;                              // 0 to 399
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1; // 0 to 365
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + kUnixEpoch;
}

// The date of a day number: fromCivil() the other way round.
constexpr Civil toCivil(qint64 dayNumber)
{
    const qint64 z = dayNumber - kUnixEpoch + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;                                             // 0 to 146096
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365; // 0 to 399
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100); // 0 to 365
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;                                 // 0 = March
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace DayNumbers

// A calendar date whose components can be set beyond their range: a day
// past the month's end carries into the following month(s), a month past
// December into the following year(s), and values below the range borrow
// from the previous ones. Day 35 of January is 4 February; month 13 of 2024
// is January 2025. The date always stays valid, between the years 1 and
// 9999 (the years a start date can be typed in).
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

    // The component is set to its old value plus `count`, carrying as
    // above (31 January plus one month is 3 March, or 2 March in a leap
    // year). Payment dates do not step this way: they keep the start's day
    // of the month and fall on a short month's last day.
    void addDays(int count) { setDay(day() + count); }
    void addMonths(int count) { setMonth(month() + count); }

    friend bool operator==(const CarryDate &a, const CarryDate &b) { return a.m_date == b.m_date; }

private:
    void set(qint64 year, qint64 month, qint64 day);

    QDate m_date;
};
