#include "loan/loanschedule.h"

#include "loan/cents.h"

LoanSchedule LoanSchedule::generate(double instalment, qint64 payments, CarryDate start,
                                    double amount, double rate, int paymentsPerYear)
{
    LoanSchedule schedule;
    if (payments < 1 || payments > kMaxRows)
        return schedule;

    const size_t count = size_t(payments);
    schedule.m_principal.resize(count);
    schedule.m_interest.resize(count);
    schedule.m_balance.resize(count);
    schedule.m_day.resize(count);
    double *principalOut = schedule.m_principal.data();
    double *interestOut = schedule.m_interest.data();
    double *balanceOut = schedule.m_balance.data();
    qint32 *dayOut = schedule.m_day.data();

    CarryDate date = start;
    double balance = amount;
    for (size_t k = 0; k < count; ++k) {
        const double before = balance;
        const double interest = LoanMoney::roundToCents(balance * rate);
        double principal = instalment - interest;
        balance = before - principal;
        if (k + 1 == count && balance != 0) {
            // The last payment settles whatever is left, in either
            // direction; its interest stays as computed.
            principal = before;
            balance = 0;
        }
        advance(date, paymentsPerYear);

        principalOut[k] = principal;
        interestOut[k] = interest;
        balanceOut[k] = balance;
        dayOut[k] = qint32(date.toDate().toJulianDay());
    }
    return schedule;
}

void LoanSchedule::advance(CarryDate &date, int paymentsPerYear)
{
    switch (paymentsPerYear) {
    case 52: date.addDays(7); break;
    case 26: date.addDays(14); break;
    case 24: date.addDays(15); break;
    case 13: date.addDays(28); break;
    case 12: date.addMonths(1); break;
    case 6: date.addMonths(2); break;
    case 4: date.addMonths(3); break;
    case 3: date.addMonths(4); break;
    case 2: date.addMonths(6); break;
    case 1: date.addMonths(12); break;
    default: break;
    }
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
