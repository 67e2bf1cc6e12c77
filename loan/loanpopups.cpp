/*
 * Builds each option pop-up's rows as text, stored value and separator flag, and turns a row
 * number back into a value or a usable row. compoundingRows() puts a continuous row in front of
 * periodRows(), so every payment row sits one place lower there. valueOf() and usableRow() both
 * turn down a separator or a missing row: one gives nothing, the other the caller's fallback.
 */
#include "loan/loanpopups.h"

#include "texts/texts.h"

namespace LoanPopups {

namespace {

// A row with no text and value 0; only its flag matters, and valueOf() gives nothing for it.
Row separatorRow()
{
    Row row;
    row.separator = true;
    return row;
}

} // namespace

QList<Row> periodRows()
{
    return {
        {Dates::kDatePeriod_Weekly(), 52, false},
        {Dates::kDatePeriod_TwoWeekly(), 26, false},
        {Dates::kDatePeriod_Monthly(), 12, false},
        {Dates::kDatePeriod_Quarterly(), 4, false},
        {Dates::kDatePeriod_Semiannually(), 2, false},
        {Dates::kDatePeriod_Annually(), 1, false},
        separatorRow(),
        {Dates::kDatePeriod_Semimonthly(), 24, false},
        {Multilingua::kPeriod_FourWeeks(), 13, false},
        {Multilingua::kPeriod_TwoMonths(), 6, false},
        {Multilingua::kPeriod_FourMonths(), 3, false},
    };
}

QList<Row> compoundingRows()
{
    // "Continuous" is the same word in every localisation.
    QList<Row> rows{{QStringLiteral("Continuous"), 365, false}};
    rows += periodRows();
    return rows;
}

QList<Row> interestTypeRows()
{
    return {
        {Multilingua::kInterest_Nominal(), 0, false},
        {Multilingua::kInterest_Effective(), 1, false},
        {Multilingua::kInterest_Compounded(), 2, false},
    };
}

QList<Row> monthRows()
{
    const QString names[] = {
        Dates::kMonthJanuary(), Dates::kMonthFebruary(), Dates::kMonthMarch(),
        Dates::kMonthApril(),   Dates::kMonthMay(),      Dates::kMonthJune(),
        Dates::kMonthJuly(),    Dates::kMonthAugust(),   Dates::kMonthSeptember(),
        Dates::kMonthOctober(), Dates::kMonthNovember(), Dates::kMonthDecember(),
    };
    QList<Row> rows;
    // Row m holds month m + 1, so row 0 is January (1) and row 11 is December (12).
    for (int m = 0; m < 12; ++m)
        rows.append({names[m], m + 1, false});
    return rows;
}

QList<Row> timingRows()
{
    // Fixed words: the pop-up is never shown.
    return {{QStringLiteral("beginning"), 0, false}, {QStringLiteral("Ending"), 1, false}};
}

std::optional<int> valueOf(const QList<Row> &rows, int row)
{
    if (row < 0 || row >= rows.size() || rows.at(row).separator)
        return std::nullopt;
    return rows.at(row).value;
}

int usableRow(const QList<Row> &rows, qint64 stored, int fallback)
{
    // The stored number is checked as 64 bits before it is narrowed to int; in periodRows() a
    // stored 6 is the separator and gives the fallback.
    if (stored >= 0 && stored < rows.size() && !rows.at(int(stored)).separator)
        return int(stored);
    return fallback;
}

} // namespace LoanPopups
