#pragma once

#include "platform/carrydate.h"

#include <QDate>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// The dates of a loan's payments, one period after another, as day numbers
// (see DayNumbers). Weekly (52 a year), two-weekly (26), semimonthly (24)
// and four-weekly (13) payments step whole days: 7, 14, 15 and 28. The
// others step whole months (12 a year: one month; 6: two; 4: three; 3:
// four; 2: six; 1: twelve) and keep the start's day of the month as their
// anchor: where a month is too short for it, the payment falls on that
// month's last day, and the next month has the anchor day again (31 January,
// 28 or 29 February, 31 March, 30 April, ...). Any other number of payments
// a year does not move the date. The calendar carries on past the year
// 9999, so the dates always move forward.
class PaymentDates
{
public:
    // `startDay` is the start date's day number.
    PaymentDates(qint64 startDay, int paymentsPerYear)
        : PaymentDates(startDay, DayNumbers::toCivil(startDay), paymentsPerYear)
    {
    }

    // Days a payment period lasts, or 0 when it is counted in months (or
    // the number of payments a year is not one we know).
    static constexpr int dayStep(int paymentsPerYear)
    {
        switch (paymentsPerYear) {
        case 52: return 7;
        case 26: return 14;
        case 24: return 15;
        case 13: return 28;
        default: return 0;
        }
    }

    // Months a payment period lasts, or 0 when it is counted in days (or
    // the number of payments a year is not one we know).
    static constexpr int monthStep(int paymentsPerYear)
    {
        switch (paymentsPerYear) {
        case 12: return 1;
        case 6: return 2;
        case 4: return 3;
        case 3: return 4;
        case 2: return 6;
        case 1: return 12;
        default: return 0;
        }
    }

    // Moves on by one period and gives the day number of that payment.
    qint64 next()
    {
        if (m_dayStep != 0) {
            m_day += m_dayStep;
        } else if (m_monthStep != 0) {
            m_months += m_monthStep;
            const qint64 year = m_months / 12;
            const int month = int(m_months - year * 12) + 1;
            m_day = DayNumbers::fromCivil(year, month,
                                          std::min(m_anchor, DayNumbers::daysInMonth(year, month)));
        }
        return m_day;
    }

private:
    PaymentDates(qint64 startDay, DayNumbers::Civil start, int paymentsPerYear)
        : m_day(startDay)
        , m_months(start.year * 12 + start.month - 1)
        , m_anchor(start.day)
        , m_dayStep(dayStep(paymentsPerYear))
        , m_monthStep(monthStep(paymentsPerYear))
    {
    }

    qint64 m_day;    // the last payment's day number
    qint64 m_months; // the last payment's year x 12 + month - 1
    int m_anchor;
    int m_dayStep;
    int m_monthStep;
};

// The amortisation schedule of one computation: one row per payment, in
// payment order. A row keeps only what cannot be derived: its principal,
// interest and balance as doubles and its date as a day number; the
// payment is principal + interest and the interest's share of it is
// worked out when asked, and a date becomes a QDate only when asked for.
// That keeps a row at 28 bytes, so a schedule of a million payments fits in
// under 30 MB.
class LoanSchedule
{
public:
    // No schedule is ever longer than this; longer loans are refused by the
    // solver as incomplete input before anything is allocated.
    static constexpr qint64 kMaxRows = 1'000'000;

    // Works out the rows for `payments` payments of `instalment` (already
    // rounded to cents) on `amount` at `rate` per period (a fraction). Each
    // period's interest is rounded to cents; the principal is what the
    // instalment leaves; the last row takes the remaining balance, so the
    // schedule ends at exactly 0. The first row falls one period after
    // `start`, the others follow as PaymentDates steps them. No rows when
    // `payments` is below 1 or above kMaxRows.
    static LoanSchedule generate(double instalment, qint64 payments, CarryDate start,
                                 double amount, double rate, int paymentsPerYear);

    qsizetype size() const { return qsizetype(m_principal.size()); }
    bool isEmpty() const { return m_principal.empty(); }

    double principal(qsizetype row) const { return m_principal[size_t(row)]; }
    double interest(qsizetype row) const { return m_interest[size_t(row)]; }
    double balance(qsizetype row) const { return m_balance[size_t(row)]; }
    double repayment(qsizetype row) const { return principal(row) + interest(row); }
    // Interest divided by the payment; a payment of 0 has a share of 0.
    double interestShare(qsizetype row) const;
    // The payment's day number, as QDate::toJulianDay() counts.
    qint64 julianDay(qsizetype row) const { return m_day[size_t(row)]; }
    QDate date(qsizetype row) const { return QDate::fromJulianDay(m_day[size_t(row)]); }

    // Bytes of row storage held (capacity, not just size).
    std::size_t bytesHeld() const;

private:
    // Leaves new elements uninitialised: every row is written once by
    // generate(), so filling the fresh memory with zeros first would only
    // cost a second pass over it.
    template<typename T>
    struct UninitialisedAllocator : std::allocator<T>
    {
        template<typename U>
        struct rebind
        {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template<typename U>
        UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
        {
        }
        template<typename U>
        void construct(U *place) noexcept
        {
            ::new (static_cast<void *>(place)) U;
        }
        template<typename U, typename... Args>
        void construct(U *place, Args &&...args)
        {
            ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
        }
    };
    template<typename T>
    using Column = std::vector<T, UninitialisedAllocator<T>>;

    Column<double> m_principal;
    Column<double> m_interest;
    Column<double> m_balance;
    // Day numbers. The latest start (31 December 9999) moved on by
    // kMaxRows years stays far below 2^31.
    Column<qint32> m_day;
    static_assert(5'373'484 + kMaxRows * 366 < 0x7fffffff);
};
