#pragma once

#include <QList>
#include <QString>

#include <optional>

// The rows of the loan window's option pop-ups and the value each row
// stands for, without the widgets. Row numbers are what the preferences
// and the documents store.
namespace LoanPopups {

struct Row
{
    QString text;
    int value = 0;           // payments or compounding periods per year
    bool separator = false;  // a dividing line, which stands for nothing
};

// Payments per year: Weekly (52) ... Annually (1), a separator,
// Semimonthly (24), 4 Weeks (13), 2 Months (6), 4 Months (3).
QList<Row> periodRows();
// Compounding: "Continuous" (365), then the payment rows one place down.
QList<Row> compoundingRows();
// Nominal, Effective, Compounded; the row is the interest type itself.
QList<Row> interestTypeRows();
// January to December; the row + 1 is the month.
QList<Row> monthRows();
// The hidden payment timing: "beginning" (0) and "Ending" (1).
QList<Row> timingRows();

// The rows a new window starts on, before the preferences are applied.
inline constexpr int kInitialPeriodRow = 2;      // Monthly
inline constexpr int kInitialCompoundingRow = 3; // Monthly
inline constexpr int kInitialInterestTypeRow = 0; // Nominal
inline constexpr int kEndingRow = 1;
// The row of the interest type whose rate is already compounded; the
// compounding pop-up has no say then.
inline constexpr int kCompoundedRow = 2;

// The value of a row; nothing for a separator or a row that is not there.
std::optional<int> valueOf(const QList<Row> &rows, int row);

// The row a stored preference names, when the pop-up has it as a row that
// can be chosen; otherwise `fallback`.
int usableRow(const QList<Row> &rows, qint64 stored, int fallback);

} // namespace LoanPopups
