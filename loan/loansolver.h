#pragma once

#include "loan/loanschedule.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QtGlobal>

class NumberMask;

// The loan computation without any window: the annuity formulas, the rate
// conversion, the choice of what to solve, and the schedule. The loan
// window reads its controls into a LoanInput, calls compute(), writes the
// texts it gets back into its fields and hands the schedule to its model.
namespace LoanSolver {

// How the annual rate is quoted: the rows of the interest-type pop-up and
// the numbers the documents store.
enum InterestType : int { Nominal = 0, Effective = 1, Compounded = 2 };

// A compounding of 365 times a year stands for continuous compounding.
inline constexpr int kContinuousCompounding = 365;
// Payment timing: at the end of each period (what the window always uses)
// or at its beginning.
inline constexpr int kPaymentAtStart = 0;
inline constexpr int kPaymentAtEnd = 1;
// A rate that reads as exactly 0 % is computed as this fraction, an almost
// interest-free loan, so that the formulas never divide by zero.
inline constexpr double kZeroRate = 1e-10;
// The retry loop that raises a too-small instalment stops at a term below
// this many years.
inline constexpr double kMaxRetryYears = 90.0;

// Which of the two competing fields the user was last typing in; it
// decides what is solved when both the term and the instalment are given.
enum class Focus { Other, Term, Instalment };

struct LoanInput
{
    double amount = 0;      // the amount borrowed
    double ratePercent = 0; // the annual rate as typed, in percent
    int interestType = Nominal;
    int compounding = 12;     // compounding periods per year; 365 = continuous
    int paymentsPerYear = 12; // 52, 26, 24, 13, 12, 6, 4, 3, 2 or 1
    int timing = kPaymentAtEnd;
    double years = 0;      // the term as typed; 0 when empty
    double instalment = 0; // the instalment as typed; 0 when empty
    Focus focus = Focus::Other;
    // The start date as typed; a day past the month's end carries over.
    qint64 startDay = 1;
    qint64 startMonth = 1;
    qint64 startYear = 2000;
};

// The texts of the window's number and date fields, as typed.
struct InputTexts
{
    QString amount;
    QString ratePercent;
    QString years;
    QString instalment;
    QString startDay;
    QString startYear;
};

// Reads the field texts into `input`: the four number fields with the
// locale's own decimal and grouping separators (an empty field reads as 0,
// a grouped 1,234.56 as 1234.56), the start day and year as the whole
// number at the start of the text ("." as the decimal point, 0 when none).
void readInputTexts(const InputTexts &texts, LoanInput &input,
                    const QLocale &locale = QLocale());

enum class Outcome {
    Solved,
    // Not enough to work with: the window asks for the required data.
    Incomplete,
};

// Why a computation came back incomplete (the window shows one message for
// all of them; the reason is for tests and for whoever needs to know).
enum class IncompleteReason {
    None,
    MissingData,       // amount, rate, payments per year, or both term and instalment missing
    OutOfRange,        // a rate or amount too small or too large for the figures to exist
    BadCompounding,    // a compounding of 0 or less where the rate conversion needs it
    NegativeTerm,      // a negative term typed with a positive instalment
    TermTooShort,      // less than one payment period, or no payment at all
    TooManyPayments,   // more than LoanSchedule::kMaxRows payments
    NoInstalmentFound, // no instalment gives a term between 0 and 90 years
};

struct LoanSolution
{
    Outcome outcome = Outcome::Incomplete;
    IncompleteReason reason = IncompleteReason::None;

    // The focus rule empties the field that loses; the window empties it
    // also when the computation then turns out incomplete.
    bool termFieldCleared = false;
    bool instalmentFieldCleared = false;

    // True when the term was solved (it then goes into the term field as
    // termText); the instalment field always gets instalmentText.
    bool termSolved = false;
    QString termText;
    QString instalmentText;

    double annualRate = 0;    // r, a fraction, after the zero-rate rule
    double effectiveRate = 0; // e
    double periodicRate = 0;  // i = e / payments per year
    qint64 payments = 0;      // n
    double instalment = 0;    // unrounded
    double pay = 0;           // the instalment rounded to cents
    double years = 0;         // the term as typed, or as solved (n / payments per year)
    double totalPayments = 0; // n x pay
    double totalInterest = 0; // n x pay - amount
    double interestShare = 0; // total interest / amount
    double monthlyInterestShare = 0; // interestShare / (12 x years)
    qint64 retryPasses = 0;   // how often the too-small instalment was raised by 1
    QDate start;

    LoanSchedule schedule; // filled by compute(), empty from solve()
};

// The six figures of the results grid as text, amounts through the number
// format mask.
struct ResultTexts
{
    QString repayment;      // pay, mask
    QString totalPayments;  // n x pay, mask
    QString totalTerms;     // n, "###,###"
    QString interestShare;  // I / P, "##.00 %"
    QString monthlyInterest; // (I / P) / (12 x Y), "###,###.00 %"
    QString totalInterest;  // I, mask
};

// The instalment that repays `amount` in `payments` equal payments at
// `rate` per period (a fraction). Timing other than 0 or 1 gives 0.
double Loan_GetTerm(double amount, double rate, qint64 payments, qint64 timing);

// The number of payments of `instalment` that repay `amount` at `rate` per
// period, rounded up. When the instalment does not exceed one period's
// interest there is no such number and the result is the most negative
// 64-bit integer. Timing other than 0 or 1 gives 0.
qint64 Loan_getTerms(double amount, double rate, double instalment, qint64 timing);

// The effective annual rate e for the annual rate `rate` (a fraction)
// quoted as `interestType`, compounded `compounding` times a year.
double effectiveAnnualRate(double rate, int interestType, int compounding);

// Solves the loan without building its schedule.
LoanSolution solve(const LoanInput &input);
// Solves the loan and builds its schedule.
LoanSolution compute(const LoanInput &input);

// The text a solved term is written back as: enough decimals (at least 7)
// that reading it back gives the same number of payments, trailing zeros
// dropped, no grouping, ASCII digits and the locale's decimal separator.
QString termText(double years, int paymentsPerYear, const QLocale &locale = QLocale());

// The number of payments a term stands for: payments per year x years,
// truncated, with a margin of 1e-5 payment so that a term written by
// termText() gives back its own count.
qint64 paymentsForTerm(double years, int paymentsPerYear);

// The instalment after `passes` steps of adding 1 to it, exactly as that
// many double additions would leave it (from 2^53 on, adding 1 no longer
// changes a double, so the value stops there).
double instalmentAfterPasses(double instalment, quint64 passes);

ResultTexts resultTexts(const LoanSolution &solution, const NumberMask &amountMask);

} // namespace LoanSolver
