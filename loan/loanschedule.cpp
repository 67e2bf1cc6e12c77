/*
 * Fills a LoanSchedule's four columns in one pass. generate() sizes them to the payment count,
 * chooses the date step once from the payments per year, and hands the column pointers to
 * fillRows(). fillRows() then works out each row's rounded interest, principal, balance and day.
 * The date step is a fixed day count, a PaymentDates walk by months, or the start date left as it
 * is.
 */
#include "loan/loanschedule.h"

#include "loan/cents.h"

namespace {

// The rows of a schedule, written straight into their columns. The date
// step is a separate function object so that each kind of period gets a
// loop of its own without a test per row.
template<typename NextDay>
void fillRows(double instalment, size_t count, double amount, double rate, NextDay nextDay,
              double *principalOut, double *interestOut, double *balanceOut, qint32 *dayOut)
{
    double balance = amount;
    for (size_t k = 0; k < count; ++k) {
        const double before = balance;
        // Interest is charged on the balance before this payment; a balance of 1000 at 0.005 gives
        // 5.00, so an instalment of 100 repays 95.00.
        const double interest = LoanMoney::roundToCents(balance * rate);
        double principal = instalment - interest;
        balance = before - principal;
        if (k + 1 == count && balance != 0) {
            // The last payment settles whatever is left, in either
            // direction; its interest stays as computed.
            principal = before;
            balance = 0;
        }
        principalOut[k] = principal;
        interestOut[k] = interest;
        balanceOut[k] = balance;
        // The day is stepped after the figures are worked out, so the first row falls one period
        // after the start.
        dayOut[k] = qint32(nextDay());
    }
}

} // namespace

LoanSchedule LoanSchedule::generate(double instalment, qint64 payments, CarryDate start,
                                    double amount, double rate, int paymentsPerYear)
{
    LoanSchedule schedule;
    // Out-of-range counts give an empty schedule before anything is allocated; the bound also
    // backs the static_assert on the day column.
    if (payments < 1 || payments > kMaxRows)
        return schedule;

    const size_t count = size_t(payments);
    schedule.m_principal.resize(count);
    schedule.m_interest.resize(count);
    schedule.m_balance.resize(count);
    schedule.m_day.resize(count);
    double *principal = schedule.m_principal.data();
    double *interest = schedule.m_interest.data();
    double *balance = schedule.m_balance.data();
    qint32 *day = schedule.m_day.data();

    const qint64 first = DayNumbers::fromCivil(start.year(), start.month(), start.day());
    if (const int step = PaymentDates::dayStep(paymentsPerYear)) {
        qint64 current = first;
        fillRows(instalment, count, amount, rate, [&current, step] { return current += step; },
                 principal, interest, balance, day);
    } else if (PaymentDates::monthStep(paymentsPerYear) != 0) {
        PaymentDates dates(first, paymentsPerYear);
        fillRows(instalment, count, amount, rate, [&dates] { return dates.next(); }, principal,
                 interest, balance, day);
    } else {
        // An unknown number of payments a year leaves every row on the start day itself.
        const qint64 unmoved = first;
        fillRows(instalment, count, amount, rate, [unmoved] { return unmoved; }, principal,
                 interest, balance, day);
    }
    return schedule;
}

double LoanSchedule::interestShare(qsizetype row) const
{
    const double payment = repayment(row);
    return payment == 0 ? 0.0 : interest(row) / payment;
}

std::size_t LoanSchedule::bytesHeld() const
{
    return m_principal.capacity() * sizeof(double) + m_interest.capacity() * sizeof(double)
        + m_balance.capacity() * sizeof(double) + m_day.capacity() * sizeof(qint32);
}
