#pragma once

#include "platform/carrydate.h"

#include <QDate>
#include <QtGlobal>

#include <cstddef>
#include <vector>

// The amortisation schedule of one computation: one row per payment, in
// payment order. A row keeps only what cannot be derived: its principal,
// interest and balance as doubles and its date as a day number; the
// payment is principal + interest and the interest's share of it is
// worked out when asked. That keeps a row at 28 bytes, so a schedule of a
// million payments fits in under 30 MB.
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
    // `start`. No rows when `payments` is below 1 or above kMaxRows.
    static LoanSchedule generate(double instalment, qint64 payments, CarryDate start,
                                 double amount, double rate, int paymentsPerYear);

    // Moves `date` on by one payment period: whole days for weekly (7),
    // two-weekly (14), semimonthly (15) and four-weekly (28) payments,
    // whole months for the others; any other number of payments per year
    // leaves the date where it is.
    static void advance(CarryDate &date, int paymentsPerYear);

    qsizetype size() const { return qsizetype(m_principal.size()); }
    bool isEmpty() const { return m_principal.empty(); }

    double principal(qsizetype row) const { return m_principal[size_t(row)]; }
    double interest(qsizetype row) const { return m_interest[size_t(row)]; }
    double balance(qsizetype row) const { return m_balance[size_t(row)]; }
    double repayment(qsizetype row) const { return principal(row) + interest(row); }
    // Interest divided by the payment; a payment of 0 has a share of 0.
    double interestShare(qsizetype row) const;
    qint64 julianDay(qsizetype row) const { return m_day[size_t(row)]; }
    QDate date(qsizetype row) const { return QDate::fromJulianDay(m_day[size_t(row)]); }

    // Bytes of row storage held (capacity, not just size).
    std::size_t bytesHeld() const;

private:
    std::vector<double> m_principal;
    std::vector<double> m_interest;
    std::vector<double> m_balance;
    std::vector<qint32> m_day; // QDate::toJulianDay(); years 1 to 9999 fit easily
};
