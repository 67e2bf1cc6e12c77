#pragma once

#include <QString>

class Dlg_Loan;

// The schedule caption: the sentence that heads the HTML page and the
// printout, "Repayment list (Monthly) for an amount of 150,000.00 in 30
// year(s) with an interest rate of 5.5% (nominal)".
namespace ScheduleCaption {

// What the caption is made of: the amount, years and rate fields' texts
// as they show, the texts of the selected payment period and interest
// type, and the number format mask for the amount.
struct Inputs
{
    QString amountText;
    QString yearsText;
    QString rateText;
    QString periodText;
    QString interestTypeText;
    QString numberMask;
};

// The caption: the localised template with "%1" the amount (read in the
// locale's way, formatted with the mask), "%2" the years and "%3" the rate
// (read the same way, written plainly: no grouping, a period, no trailing
// zeros), "%4" the period text; then " (", the interest type in lower case
// and ")". A value that holds a placeholder of its own is not filled again.
QString build(const Inputs &inputs);

// The inputs as `window` shows them now, with the program's current mask.
Inputs of(const Dlg_Loan &window);

// A number written plainly: "30", "2.5", "0".
QString plainNumber(double value);

} // namespace ScheduleCaption
