#pragma once

// The loan both loan benchmarks compute, and the reference they measure the
// schedule's generation against: the limit of the arithmetic alone.
#include "loan/cents.h"
#include "loan/loansolver.h"
#include "platform/carrydate.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

namespace LoanReference {

// A weekly loan that can run to a million payments: 100,000,000 at a
// small rate per week, so that interest and principal change every row.
inline constexpr double kAmount = 1e8;
inline constexpr double kRate = 2e-6;
inline constexpr int kPerYear = 52;
inline const CarryDate kStart(2025, 1, 15);

inline double payFor(qint64 payments)
{
    return LoanMoney::roundToCents(
        LoanSolver::Loan_GetTerm(kAmount, kRate, payments, LoanSolver::kPaymentAtEnd));
}

// The rows of the schedule computed the same way (each period's interest
// rounded to cents, the last row taking the balance), each written once
// into fresh memory, with no date at all.
struct BareRow
{
    double principal;
    double interest;
    double balance;
};

inline void bareLoop(benchmark::State &state)
{
    const qint64 payments = state.range(0);
    const double pay = payFor(payments);
    for (auto _ : state) {
        std::unique_ptr<BareRow[]> rows(new BareRow[size_t(payments)]);
        double balance = kAmount;
        for (qint64 k = 0; k < payments; ++k) {
            const double before = balance;
            const double interest = LoanMoney::roundToCents(balance * kRate);
            double principal = pay - interest;
            balance = before - principal;
            if (k + 1 == payments && balance != 0) {
                principal = before;
                balance = 0;
            }
            rows[size_t(k)] = {principal, interest, balance};
        }
        benchmark::DoNotOptimize(rows.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * payments);
}

} // namespace LoanReference
