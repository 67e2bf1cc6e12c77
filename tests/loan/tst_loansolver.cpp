/*
 * Checks the loan solver through Qt Test: it builds LoanInput values, runs compute or solve, and
 * compares the outcome, payment count, rounded instalment, field texts, schedule and the reason
 * given for an incomplete loan. Each data-driven slot has a matching _data slot that fills named
 * columns, one row per case, which the test reads back with QFETCH. The helper loan() fixes the
 * start date so schedule dates are repeatable, and linearRetry replays the one-unit-at-a-time
 * instalment raise as the reference for the solver's bounded search. Other slots check the
 * lower-level pieces on their own: the rate conversion, both count and instalment formulas for
 * each payment timing, cent rounding against the number mask, and term texts that read back to the
 * same count in several locales. recomputeGivesSameSchedule changes the process-wide default
 * locale and does not restore it.
 */
#include "loan/cents.h"
#include "loan/loansolver.h"
#include "platform/numbermask.h"
#include "platform/numberreading.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

// Registers the two types with Qt's metatype system, which QTest::addColumn and QFETCH need in
// order to store them in test rows.
Q_DECLARE_METATYPE(LoanSolver::LoanInput)
Q_DECLARE_METATYPE(LoanSolver::IncompleteReason)

using namespace LoanSolver;

namespace {

// Defaults give monthly payments, monthly compounding, a nominal rate and no focus on either
// field. The start date is fixed at 15 January 2025 so schedule dates stay the same from run to
// run. The timing field is left as LoanInput sets it.
LoanInput loan(double amount, double ratePercent, double years, double instalment,
               Focus focus = Focus::Other, int perYear = 12, int compounding = 12,
               int interestType = Nominal)
{
    LoanInput in;
    in.amount = amount;
    in.ratePercent = ratePercent;
    in.years = years;
    in.instalment = instalment;
    in.focus = focus;
    in.paymentsPerYear = perYear;
    in.compounding = compounding;
    in.interestType = interestType;
    in.startDay = 15;
    in.startMonth = 1;
    in.startYear = 2025;
    return in;
}

// Seventeen significant digits print any double distinctly, so failure messages show the exact
// value instead of a rounded one.
QByteArray exact(double value)
{
    return QByteArray::number(value, 'g', 17);
}

// The retry loop exactly as a user would see it run: one unit per pass
// until the term lies between 0 and 90 years. Gives up after `limit`
// passes (returns -1).
struct LinearRetry
{
    // Stays -1 when no pass within the limit gave a term in range.
    qint64 passes = -1;
    qint64 payments = 0;
    double instalment = 0;
};

// Each pass adds 1 to the instalment, asks Loan_getTerms for the end-of-period payment count,
// converts it to years and accepts the first pass whose term lies strictly between 0 and 90 years.
LinearRetry linearRetry(double amount, double rate, double typed, int perYear, qint64 limit)
{
    LinearRetry r;
    double a = typed;
    for (qint64 pass = 1; pass <= limit; ++pass) {
        a = a + 1;
        const qint64 n = Loan_getTerms(amount, rate, a, kPaymentAtEnd);
        // A count with no real value comes back as the qint64 minimum, so its years are negative
        // and the range test rejects it.
        const double years = double(n) / perYear;
        if (0 < years && years < 90) {
            r.passes = pass;
            r.payments = n;
            // The stored instalment is recomputed for the whole payment count, so it differs from
            // the raised typed value.
            r.instalment = Loan_GetTerm(amount, rate, n, kPaymentAtEnd);
            return r;
        }
    }
    return r;
}

} // namespace

// Each private slot runs as one test function, and a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class LoanSolverTest : public QObject
{
    Q_OBJECT

private slots:
    void solves_data();
    void solves();
    void resultGrid();
    void effectiveRate_data();
    void effectiveRate();
    void incomplete_data();
    void incomplete();
    void compoundingIgnoredWhenUnused();
    void readsFieldTexts();
    void startDateCarries();

    void countFormulaWithoutRealValue();
    void unknownTimingGivesZero();
    void paymentsAtStartRoundTrip();

    void passesMatchRepeatedAddition_data();
    void passesMatchRepeatedAddition();
    void retryMatchesLinearLoop();
    void retryEndsForHugeShortfall();

    void termText_data();
    void termText();
    void termReadsBackToSameCount_data();
    void termReadsBackToSameCount();
    void recomputeGivesSameSchedule_data();
    void recomputeGivesSameSchedule();

    void roundToCents_data();
    void roundToCents();
    void roundingAgreesWithMask();
};

// An empty termText means the term was not solved, because solves() compares termSolved with a
// non-empty text. passes is the number of one-unit raises of the instalment, and the two flags say
// which input field the focus rule emptied.
void LoanSolverTest::solves_data()
{
    QTest::addColumn<LoanInput>("input");
    QTest::addColumn<qint64>("payments");
    QTest::addColumn<double>("instalment");
    QTest::addColumn<double>("pay");
    QTest::addColumn<QString>("instalmentText");
    QTest::addColumn<QString>("termText");
    QTest::addColumn<double>("years");
    QTest::addColumn<qint64>("passes");
    QTest::addColumn<bool>("termCleared");
    QTest::addColumn<bool>("instalmentCleared");

    // 100,000 at 6 % nominal, monthly: the rate per period is the effective
    // annual rate divided by 12, not 6 % / 12 (which would give 599.55).
    QTest::newRow("30 years monthly at 6 %")
        << loan(100000, 6, 30, 0) << qint64(360) << 610.3798203417977 << 610.38
        << "610.38" << "" << 30.0 << qint64(0) << false << false;
    // 10.55 years times 12 gives 126.6 payments, cut down to 126, while years still reports the
    // typed 10.55.
    QTest::newRow("term 10.55 truncates to 126 payments")
        << loan(100000, 6, 10.55, 0) << qint64(126) << 1080.1565945985187 << 1080.16
        << "1,080.16" << "" << 10.55 << qint64(0) << false << false;
    // Worked example: 100 is below the monthly interest, so it is raised 331 times to 431. The
    // count at 431 is 1065 payments, 1065 / 12 = 88.75 years, and the instalment recomputed for
    // exactly 1065 payments is 430.99.
    QTest::newRow("instalment below the interest, raised 331 times")
        << loan(100000, 5, 0, 100) << qint64(1065) << 430.99103559085086 << 430.99
        << "430.99" << "88.75" << 88.75 << qint64(331) << false << false;
    // The term field is still cleared by the focus rule, yet the raise happens as in the row
    // above.
    QTest::newRow("raised even with the focus in the instalment")
        << loan(100000, 5, 0, 100, Focus::Instalment) << qint64(1065) << 430.99103559085086
        << 430.99 << "430.99" << "88.75" << 88.75 << qint64(331) << true << false;
    // 12,000 over 12 payments at a near-zero rate gives 1,000.00 once it is rounded to cents.
    QTest::newRow("rate 0 counts as 1e-10")
        << loan(12000, 0, 1, 0) << qint64(12) << 1000.0 << 1000.0 << "1,000.00" << ""
        << 1.0 << qint64(0) << false << false;
    QTest::newRow("weekly 20,000 at 7.5 %, five years")
        << loan(20000, 7.5, 5, 0, Focus::Other, 52, 52) << qint64(260) << 92.91463873669645
        << 92.91 << "92.91" << "" << 5.0 << qint64(0) << false << false;
    // With the focus in the instalment, the term field is cleared and solved from 1,400: 15 weekly
    // payments, shown as 15 / 52 = 0.2884615 years. The typed 1,400 is kept as the instalment.
    QTest::newRow("both given, focus in the instalment")
        << loan(20000, 7.5, 5, 1400, Focus::Instalment, 52, 52) << qint64(15) << 1400.0
        << 1400.0 << "1,400.00" << "0.2884615" << 15.0 / 52 << qint64(0) << true << false;
    // With the focus in the term, the instalment field is cleared and the five-year instalment is
    // computed, the same as the weekly row above.
    QTest::newRow("both given, focus in the term")
        << loan(20000, 7.5, 5, 1400, Focus::Term, 52, 52) << qint64(260) << 92.91463873669645
        << 92.91 << "92.91" << "" << 5.0 << qint64(0) << false << true;
    QTest::newRow("both given, focus in neither: the term wins")
        << loan(20000, 7.5, 5, 1400, Focus::Other, 52, 52) << qint64(260)
        << 92.91463873669645 << 92.91 << "92.91" << "" << 5.0 << qint64(0) << false << false;
    // 1,400 gives a count of 15, and the instalment is then recomputed for exactly 15 payments,
    // giving 1,349.35 instead of 1,400.
    QTest::newRow("instalment given, focus elsewhere: recomputed")
        << loan(20000, 7.5, 0, 1400, Focus::Other, 52, 52) << qint64(15) << 1349.3533306031704
        << 1349.35 << "1,349.35" << "0.2884615" << 15.0 / 52 << qint64(0) << false << false;
    // The field shows 1,234.57, so the loan must use 1,234.57 too.
    QTest::newRow("typed half cent rounds up as shown")
        << loan(100000, 6, 0, 1234.565, Focus::Instalment) << qint64(106) << 1234.565
        << 1234.57 << "1,234.57" << "8.8333333" << 106.0 / 12 << qint64(0) << true << false;
}

// Checks every field of a solved result against one row, including schedule length and total
// interest.
void LoanSolverTest::solves()
{
    QFETCH(LoanInput, input);
    QFETCH(qint64, payments);
    QFETCH(double, instalment);
    QFETCH(double, pay);
    QFETCH(QString, instalmentText);
    QFETCH(QString, termText);
    QFETCH(double, years);
    QFETCH(qint64, passes);
    QFETCH(bool, termCleared);
    QFETCH(bool, instalmentCleared);

    const LoanSolution s = compute(input);
    QCOMPARE(s.outcome, Outcome::Solved);
    QCOMPARE(s.payments, payments);
    // A relative tolerance of 1e-9 absorbs floating-point differences in the power formula, and
    // the message prints the value to 17 digits.
    QVERIFY2(std::fabs(s.instalment - instalment) <= 1e-9 * instalment, exact(s.instalment));
    // pay is compared exactly because it is the instalment after rounding to cents.
    QCOMPARE(s.pay, pay);
    QCOMPARE(s.instalmentText, instalmentText);
    QCOMPARE(s.termSolved, !termText.isEmpty());
    QCOMPARE(s.termText, termText);
    QCOMPARE(s.years, years);
    QCOMPARE(s.retryPasses, passes);
    QCOMPARE(s.termFieldCleared, termCleared);
    QCOMPARE(s.instalmentFieldCleared, instalmentCleared);
    QCOMPARE(s.schedule.size(), payments);
    // Total interest is the rounded payment times the count, minus the amount: 610.38 x 360 -
    // 100,000 = 119,736.80 for the first row.
    QCOMPARE(s.totalInterest, pay * double(payments) - input.amount);
}

// Checks the per-period rate, the interest share and the formatted result texts for the 30-year
// loan.
void LoanSolverTest::resultGrid()
{
    const LoanSolution s = compute(loan(100000, 6, 30, 0));
    QCOMPARE(s.periodicRate, 0.0051398176553748565);
    // The interest share is total interest over the amount: 119,736.80 / 100,000 = 1.197368.
    QVERIFY(std::fabs(s.interestShare - 1.197368) < 1e-12);

    // The mask groups thousands with commas and always shows two decimals, which gives the
    // "219,736.80" and "360" texts checked below.
    const ResultTexts texts = resultTexts(s, NumberMask(QStringLiteral("###,###,##0.00")));
    QCOMPARE(texts.repayment, QStringLiteral("610.38"));
    QCOMPARE(texts.totalPayments, QStringLiteral("219,736.80"));
    QCOMPARE(texts.totalTerms, QStringLiteral("360"));
    // The share prints as a percentage: 1.197368 becomes 119.74 %.
    QCOMPARE(texts.interestShare, QStringLiteral("119.74 %"));
    // Interest per month of term: 1.197368 / 360.
    QCOMPARE(texts.monthlyInterest, QStringLiteral(".33 %"));
    QCOMPARE(texts.totalInterest, QStringLiteral("119,736.80"));

    // The monthly figure divides by 12 whatever the payments per year, and
    // by the term as typed.
    const LoanSolution typed = solve(loan(100000, 6, 10.55, 0));
    QCOMPARE(typed.monthlyInterestShare, typed.interestShare / (12 * 10.55));
}

// The rates here are fractions, not percentages, and the row names treat compounding 365 as
// continuous compounding.
void LoanSolverTest::effectiveRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("interestType");
    QTest::addColumn<int>("compounding");
    QTest::addColumn<double>("expected");

    QTest::newRow("nominal, monthly") << 0.06 << int(Nominal) << 12 << std::pow(1.005, 12) - 1;
    QTest::newRow("nominal, continuous") << 0.05 << int(Nominal) << 365 << std::exp(0.05) - 1;
    QTest::newRow("compounded ignores the compounding") << 0.05 << int(Compounded) << 12 << 0.05;
    QTest::newRow("compounded, continuous") << 0.05 << int(Compounded) << 365 << std::exp(0.05) - 1;
    QTest::newRow("effective, continuous gives the rate back") << 0.05 << int(Effective) << 365 << 0.05;
    QTest::newRow("effective, quarterly")
        << 0.05 << int(Effective) << 4 << std::pow(1 + std::log(1.05) / 4, 4) - 1;
}

// An absolute tolerance of 1e-15 is used because the expected values are built with pow, exp and
// log.
void LoanSolverTest::effectiveRate()
{
    QFETCH(double, rate);
    QFETCH(int, interestType);
    QFETCH(int, compounding);
    QFETCH(double, expected);
    QVERIFY(std::fabs(effectiveAnnualRate(rate, interestType, compounding) - expected) < 1e-15);
}

// Rows are grouped by the reason expected. The two flags record whether the focus rule emptied a
// field before the input check failed.
void LoanSolverTest::incomplete_data()
{
    QTest::addColumn<LoanInput>("input");
    QTest::addColumn<IncompleteReason>("reason");
    QTest::addColumn<bool>("termCleared");
    QTest::addColumn<bool>("instalmentCleared");

    using R = IncompleteReason;
    // A negative rate is reported as missing data, the same as an empty field.
    QTest::newRow("negative rate") << loan(100000, -5, 30, 0) << R::MissingData << false << false;
    QTest::newRow("amount 0") << loan(0, 6, 30, 0) << R::MissingData << false << false;
    QTest::newRow("neither term nor instalment") << loan(100000, 6, 0, 0) << R::MissingData
                                                 << false << false;
    // The payments per year are set to 0 after the helper builds the input, because loan() always
    // sets a value.
    LoanInput noPeriods = loan(100000, 6, 30, 0);
    noPeriods.paymentsPerYear = 0;
    QTest::newRow("no payments per year") << noPeriods << R::MissingData << false << false;
    LoanInput timing = loan(100000, 6, 30, 0);
    // 2 is a timing value outside the two known constants, kPaymentAtEnd and kPaymentAtStart.
    timing.timing = 2;
    QTest::newRow("unknown payment timing") << timing << R::MissingData << false << false;
    // An infinite amount is also reported as missing data, not as out of range.
    QTest::newRow("amount too large to hold")
        << loan(std::numeric_limits<double>::infinity(), 6, 30, 0) << R::MissingData << false
        << false;
    // The focus rule has already emptied the losing field.
    QTest::newRow("focus rule before the check")
        << loan(0, 6, 30, 500, Focus::Instalment) << R::MissingData << true << false;
    // The mirror of the row above: with the focus in the term, the instalment field is the one
    // emptied.
    QTest::newRow("focus rule before the check, term")
        << loan(0, 6, 30, 500, Focus::Term) << R::MissingData << false << true;

    // A compounding of zero or below gets its own reason, BadCompounding, instead of MissingData.
    QTest::newRow("compounding 0 from a document")
        << loan(100000, 6, 30, 0, Focus::Other, 12, 0) << R::BadCompounding << false << false;
    QTest::newRow("negative compounding from a document")
        << loan(100000, 6, 30, 0, Focus::Other, 12, -4) << R::BadCompounding << false << false;
    // 1e-300 percent is lost in the conversion to a per-period rate, so the reason is OutOfRange.
    QTest::newRow("rate too small to survive the conversion")
        << loan(100000, 1e-300, 30, 0) << R::OutOfRange << false << false;

    // 0.05 years x 12 = 0.6 payments, which truncates to none.
    QTest::newRow("term shorter than one period") << loan(100000, 6, 0.05, 0) << R::TermTooShort
                                                  << false << false;
    // So large an instalment that the count formula gives no payment.
    QTest::newRow("count formula gives 0 payments") << loan(1000, 0, 0, 1e9) << R::TermTooShort
                                                    << false << false;
    QTest::newRow("negative term with an instalment")
        << loan(100000, 6, -5, 800) << R::NegativeTerm << false << false;

    // 100,000 years x 12 is 1.2 million payments.
    QTest::newRow("term with more payments than the bound")
        << loan(100000, 6, 100000, 0) << R::TooManyPayments << false << false;
    // 1e9 paid off at 0.01 a period would take about 1e11 payments.
    QTest::newRow("instalment giving more payments than the bound")
        << loan(1e9, 0, 0, 0.01) << R::TooManyPayments << false << false;
    // An infinite term counts as missing data, not as too many payments.
    QTest::newRow("infinite term") << loan(100000, 6, std::numeric_limits<double>::infinity(), 0)
                                   << R::MissingData << false << false;
}

// Every incomplete result must have an empty schedule and empty texts, even when a field was
// cleared.
void LoanSolverTest::incomplete()
{
    QFETCH(LoanInput, input);
    QFETCH(IncompleteReason, reason);
    QFETCH(bool, termCleared);
    QFETCH(bool, instalmentCleared);

    const LoanSolution s = compute(input);
    QCOMPARE(s.outcome, Outcome::Incomplete);
    QCOMPARE(s.reason, reason);
    QCOMPARE(s.termFieldCleared, termCleared);
    QCOMPARE(s.instalmentFieldCleared, instalmentCleared);
    QVERIFY(s.schedule.isEmpty());
    QVERIFY(s.termText.isEmpty());
    QVERIFY(s.instalmentText.isEmpty());
}

// With a Compounded rate and compounding 0, the loan is solved and the 6 % passes through
// unchanged as 0.06.
void LoanSolverTest::compoundingIgnoredWhenUnused()
{
    // A damaged compounding does not matter where the rate conversion does
    // not use it: compounded rates and continuous compounding.
    const LoanSolution compounded = compute(loan(100000, 6, 30, 0, Focus::Other, 12, 0, Compounded));
    QCOMPARE(compounded.outcome, Outcome::Solved);
    QCOMPARE(compounded.effectiveRate, 0.06);
}

// The asserts show the order of the six texts: amount, rate, term, instalment, start day, start
// year.
void LoanSolverTest::readsFieldTexts()
{
    // What the fields show after losing the focus reads back unchanged; an
    // empty field reads as 0; the date fields take the number at the start.
    LoanInput in;
    // "31x" and "2025.9" give 31 and 2025: only the leading whole number is taken.
    readInputTexts({"1,234,567.50", "", "10.5", "1,234.57", "31x", "2025.9"}, in,
                   QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(in.amount, 1234567.5);
    QCOMPARE(in.ratePercent, 0.0);
    QCOMPARE(in.years, 10.5);
    QCOMPARE(in.instalment, 1234.57);
    QCOMPARE(in.startDay, qint64(31));
    QCOMPARE(in.startYear, qint64(2025));

    // The same LoanInput is read again, so each field read here overwrites the earlier value. In
    // the German locale the dot groups digits and the comma is the decimal mark, and "1e3" is read
    // as 1000.
    readInputTexts({"1.234.567,50", "6,5", "", "", "", "1e3"}, in,
                   QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(in.amount, 1234567.5);
    QCOMPARE(in.ratePercent, 6.5);
    QCOMPARE(in.years, 0.0);
    QCOMPARE(in.startDay, qint64(0));
    QCOMPARE(in.startYear, qint64(1000));

    // An empty rate computes as an almost interest-free loan.
    in.startDay = 1;
    in.startMonth = 1;
    in.startYear = 2025;
    in.years = 1;
    in.amount = 12000;
    in.ratePercent = 0;
    // A rate of 0 becomes the same near-zero substitute seen in the "rate 0 counts as 1e-10" row.
    QCOMPARE(solve(in).annualRate, kZeroRate);
}

// 31 April does not exist, so the start moves on to 1 May and the first payment falls a month
// later, on 1 June.
void LoanSolverTest::startDateCarries()
{
    LoanInput in = loan(12000, 5, 1, 0);
    in.startDay = 31;
    in.startMonth = 4;
    in.startYear = 2025;
    const LoanSolution s = compute(in);
    QCOMPARE(s.start, QDate(2025, 5, 1));
    QCOMPARE(s.schedule.date(0), QDate(2025, 6, 1));

    in.startDay = std::numeric_limits<qint64>::max(); // a damaged document
    // An overflowing day from a damaged document must still give a valid start date.
    QVERIFY(compute(in).start.isValid());

    // The latest start that can be typed, and a long loan: its payments
    // run on into the years after 9999 instead of being refused.
    in.startDay = 31;
    in.startMonth = 12;
    in.startYear = 9999;
    in.years = 100;
    const LoanSolution late = compute(in);
    QCOMPARE(late.outcome, Outcome::Solved);
    QCOMPARE(late.schedule.size(), qsizetype(1200));
    QCOMPARE(late.schedule.date(0), QDate(10000, 1, 31));
    // The year 10000 is divisible by 400, so it is a leap year and the second payment is clamped
    // to 29 February. The last date is back on the 31st, so each date keeps the start day where
    // the month has one.
    QCOMPARE(late.schedule.date(1), QDate(10000, 2, 29));
    QCOMPARE(late.schedule.date(1199), QDate(10099, 12, 31));
}

// At 0.5 % the interest on 100,000 is 500 a period. An instalment at or below that, a zero or a
// NaN has no real count, and the function returns the qint64 minimum instead. One unit above the
// interest gives 1247 payments.
void LoanSolverTest::countFormulaWithoutRealValue()
{
    const double interest = 100000 * 0.005;
    QCOMPARE(Loan_getTerms(100000, 0.005, interest, kPaymentAtEnd),
             std::numeric_limits<qint64>::min());
    QCOMPARE(Loan_getTerms(100000, 0.005, interest - 1, kPaymentAtEnd),
             std::numeric_limits<qint64>::min());
    QCOMPARE(Loan_getTerms(100000, 0.005, 0, kPaymentAtEnd), std::numeric_limits<qint64>::min());
    QCOMPARE(Loan_getTerms(100000, 0.005, std::nan(""), kPaymentAtEnd),
             std::numeric_limits<qint64>::min());
    QCOMPARE(Loan_getTerms(100000, 0.005, interest + 1, kPaymentAtEnd), qint64(1247));
}

// An unknown timing gives 0 from both formulas, not the qint64-minimum sentinel.
void LoanSolverTest::unknownTimingGivesZero()
{
    QCOMPARE(Loan_GetTerm(100000, 0.005, 360, 2), 0.0);
    QCOMPARE(Loan_getTerms(100000, 0.005, 800, -1), qint64(0));
}

// A fixed seed keeps the 20,000 random loans the same on every run. The two smallest rates are the
// near-zero substitute divided by 52 and by 12.
void LoanSolverTest::paymentsAtStartRoundTrip()
{
    // Payments at the start of each period: the count formula gives back
    // the count that the instalment was worked out for, and such an
    // instalment is the end-of-period one discounted by one period.
    QRandomGenerator random(7);
    const double rates[] = {1e-10 / 52, 1e-10 / 12, 0.0001, 0.001, 0.005, 0.01};
    for (int k = 0; k < 20000; ++k) {
        const double amount = 100 + random.generateDouble() * 1e7;
        const double rate = rates[random.bounded(int(std::size(rates)))];
        const qint64 n = 1 + random.bounded(600);
        const double instalment = Loan_GetTerm(amount, rate, n, kPaymentAtStart);
        QCOMPARE(Loan_getTerms(amount, rate, instalment, kPaymentAtStart), n);
        // Checks that the end-of-period instalment equals the start-of-period one times (1 +
        // rate), within a relative tolerance of 1e-9.
        QVERIFY(std::fabs(instalment * (1 + rate) - Loan_GetTerm(amount, rate, n, kPaymentAtEnd))
                <= 1e-9 * instalment);
    }
}

// Each row gives a start value and how many passes to compare. The rows near 2^52 and 2^53 are
// where the spacing between doubles reaches 1 and then 2, so adding 1 starts to round.
void LoanSolverTest::passesMatchRepeatedAddition_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("passes");

    QTest::newRow("whole number") << 100.0 << 5000;
    QTest::newRow("cents across 128") << 127.37 << 3000;
    QTest::newRow("below 1") << 0.3 << 2000;
    QTest::newRow("tiny") << 1e-9 << 70;
    QTest::newRow("odd fraction across powers of two") << 1.0 / 3 << 100000;
    QTest::newRow("just below 2^52") << 0x1p52 - 3.5 << 10;
    QTest::newRow("just below 2^53") << 0x1p53 - 3.0 << 10;
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2, and ties round to the even mantissa, so the
    // value stays at 2^53.
    QTest::newRow("2^53 stops") << 0x1p53 << 10;
    QTest::newRow("odd step above 2^53") << 0x1p53 + 2 << 10;
    QTest::newRow("negative") << -5.25 << 20;
    QTest::newRow("negative, large") << -0x1p53 - 2 << 12;
}

// instalmentAfterPasses(start, k) must equal, bit for bit, k separate floating-point additions of
// 1, and this is checked after every pass.
void LoanSolverTest::passesMatchRepeatedAddition()
{
    QFETCH(double, start);
    QFETCH(int, passes);
    double a = start;
    for (int k = 1; k <= passes; ++k) {
        a = a + 1;
        const double jumped = instalmentAfterPasses(start, quint64(k));
        if (jumped != a)
            QFAIL(qPrintable(QStringLiteral("pass %1: %2 instead of %3")
                                 .arg(k)
                                 .arg(QString::fromLatin1(exact(jumped)))
                                 .arg(QString::fromLatin1(exact(a)))));
    }
    // Far beyond what a loop could run, the value has stopped moving.
    QCOMPARE(instalmentAfterPasses(0x1p53 + 2, quint64(1) << 62), 0x1p53 + 4);
}

// The fixed seed makes the 400 random loans repeatable, and ten payment frequencies are drawn.
void LoanSolverTest::retryMatchesLinearLoop()
{
    // Loans whose typed instalment falls short of the interest: the bounded
    // search must land on exactly the pass, the count and the instalment
    // of the loop that raises the instalment one unit at a time.
    QRandomGenerator random(11);
    const int periods[] = {52, 26, 24, 13, 12, 6, 4, 3, 2, 1};
    int checked = 0;
    for (int k = 0; k < 400; ++k) {
        LoanInput in;
        // Amounts are rounded to whole cents.
        in.amount = std::round((1000 + random.generateDouble() * 2e6) * 100) / 100;
        in.ratePercent = 0.5 + random.generateDouble() * 25;
        in.paymentsPerYear = periods[random.bounded(int(std::size(periods)))];
        // About one loan in four uses compounding 365, and the rest compound once per payment.
        in.compounding = random.bounded(4) == 0 ? 365 : in.paymentsPerYear;
        in.interestType = random.bounded(3);
        // The per-period rate is the effective annual rate divided by the payments per year, as in
        // the first solves row.
        const double rate = effectiveAnnualRate(in.ratePercent / 100, in.interestType,
                                                in.compounding)
            / in.paymentsPerYear;
        const double interest = in.amount * rate;
        // Whole units, cents, and odd fractions short of the interest.
        const double share = random.generateDouble();
        // Three kinds of shortfall: a whole number, a cents amount and an odd fraction, each kept
        // at least a little above zero.
        switch (k % 3) {
        case 0: in.instalment = std::floor(interest * share) + 1; break;
        case 1: in.instalment = std::round(interest * share * 100) / 100 + 0.01; break;
        default: in.instalment = interest * share + 1e-7; break;
        }
        // The focus alternates, since the raise happens whether or not the instalment holds the
        // focus.
        in.focus = k % 2 ? Focus::Instalment : Focus::Other;

        const LinearRetry expected = linearRetry(in.amount, rate, in.instalment,
                                                 in.paymentsPerYear, 200000);
        // Loans where the reference loop gave up after 200,000 passes, or whose count exceeds the
        // schedule's row limit, are skipped because the solver would not report them as solved.
        if (expected.passes < 0 || expected.payments > LoanSchedule::kMaxRows)
            continue;
        const LoanSolution s = solve(in);
        QCOMPARE(s.outcome, Outcome::Solved);
        QCOMPARE(s.retryPasses, expected.passes);
        QCOMPARE(s.payments, expected.payments);
        // Exact equality: the search must reach the same double as the loop, not just one close to
        // it.
        QVERIFY(s.instalment == expected.instalment);
        ++checked;
    }
    // Requiring more than 300 of the 400 loans keeps the skips from leaving too few cases tested.
    QVERIFY(checked > 300);
}

void LoanSolverTest::retryEndsForHugeShortfall()
{
    // The interest per period here is beyond 2^53, where adding 1 to the
    // instalment no longer changes it: the loop would never end.
    const LoanSolution s = solve(loan(1e20, 5, 0, 1));
    QCOMPARE(s.outcome, Outcome::Incomplete);
    QCOMPARE(s.reason, IncompleteReason::NoInstalmentFound);

    // A shortfall of many millions is still found, and quickly.
    const LoanSolution big = solve(loan(1e12, 5, 0, 1));
    QCOMPARE(big.outcome, Outcome::Solved);
    QVERIFY(big.retryPasses > 4'000'000'000);
    QVERIFY(big.years > 0 && big.years < 90);
    // One unit less would not have made it under 90 years.
    const double i = big.periodicRate;
    // Rebuilds the instalment from one pass fewer, starting from the typed 1, to show the pass
    // found is the first one that works.
    const qint64 before = Loan_getTerms(1e12, i, instalmentAfterPasses(1, quint64(big.retryPasses - 1)),
                                        kPaymentAtEnd);
    // A negative count is the no-real-value sentinel, which also counts as failing.
    QVERIFY(before < 0 || double(before) / 12 >= 90);
}

// Trailing zeros are dropped and thousands are not grouped. Monthly terms get up to seven
// decimals, while 1000 or 3000 payments a year need more.
void LoanSolverTest::termText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("years");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<QString>("expected");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("quarter year") << english << 88.75 << 12 << "88.75";
    QTest::newRow("whole years") << english << 30.0 << 12 << "30";
    QTest::newRow("a month past 20 years") << english << 241.0 / 12 << 12 << "20.0833333";
    QTest::newRow("fifteen weeks") << english << 15.0 / 52 << 52 << "0.2884615";
    QTest::newRow("no grouping") << english << 1234.5 << 12 << "1234.5";
    QTest::newRow("decimal comma") << german << 88.75 << 12 << "88,75";
    // Many payments a year need more decimals to read back.
    QTest::newRow("daily from a document") << english << 1.0 / 1000 << 1000 << "0.001";
    QTest::newRow("odd count, many a year") << english << 7.0 / 3000 << 3000 << "0.002333333";
}

void LoanSolverTest::termText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, years);
    QFETCH(int, perYear);
    QFETCH(QString, expected);
    QCOMPARE(LoanSolver::termText(years, perYear, locale), expected);
}

void LoanSolverTest::termReadsBackToSameCount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

// Reads every term text back and checks it gives the same payment count in each of four locales.
void LoanSolverTest::termReadsBackToSameCount()
{
    QFETCH(QLocale, locale);
    // Reading trunc(52 x 0.2884615) would give 14 of the 15 payments.
    QCOMPARE(paymentsForTerm(0.2884615, 52), qint64(15));

    const int periods[] = {52, 26, 24, 13, 12, 6, 4, 3, 2, 1, 365, 1000};
    for (int perYear : periods) {
        // Counts step by 1 up to 6000, then grow by about 30 % a step up to one million, for each
        // of twelve frequencies.
        for (qint64 n = 1; n <= 1'000'000; n = n < 6000 ? n + 1 : n * 13 / 10 + 7) {
            const QString text = LoanSolver::termText(double(n) / perYear, perYear, locale);
            const double read = NumberReading::readLocale(text, locale);
            if (paymentsForTerm(read, perYear) != n)
                QFAIL(qPrintable(QStringLiteral("%1 payments a year, %2 payments: \"%3\"")
                                     .arg(perYear)
                                     .arg(n)
                                     .arg(text)));
        }
    }
}

void LoanSolverTest::recomputeGivesSameSchedule_data()
{
    // Runs with the same four locale rows.
    termReadsBackToSameCount_data();
}

void LoanSolverTest::recomputeGivesSameSchedule()
{
    // Solve for the term, then compute again from what the fields show,
    // with the focus gone: the same loan comes out.
    QFETCH(QLocale, locale);
    // Sets the process-wide default locale for this row. It is not restored, so tests that run
    // later see the last row's locale.
    QLocale::setDefault(locale);
    const LoanInput first = loan(20000, 7.5, 0, 1400, Focus::Other, 52, 52);
    const LoanSolution a = compute(first);
    QCOMPARE(a.payments, qint64(15));

    LoanInput again = first;
    // With the focus gone and both fields filled, the term wins as in the "focus in neither" row.
    // The 15 payments come back from the term text, and the instalment is recomputed as 1,349.35.
    again.years = NumberReading::readLocale(a.termText);
    again.instalment = NumberReading::readLocale(a.instalmentText);
    const LoanSolution b = compute(again);
    QCOMPARE(b.payments, a.payments);
    QCOMPARE(b.pay, a.pay);
    QCOMPARE(b.schedule.size(), a.schedule.size());
    for (qsizetype k = 0; k < a.schedule.size(); ++k) {
        QCOMPARE(b.schedule.principal(k), a.schedule.principal(k));
        QCOMPARE(b.schedule.date(k), a.schedule.date(k));
    }
}

// Halves round away from zero, including 1.005, whose stored double lies a little below the half.
void LoanSolverTest::roundToCents_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("a 30-year instalment") << 610.3798203417977 << 610.38;
    QTest::newRow("below half") << 1.0049999 << 1.0;
    QTest::newRow("half, stored a hair below") << 1.005 << 1.01;
    QTest::newRow("half, stored exactly") << 0.125 << 0.13;
    QTest::newRow("half, stored a hair above") << 2.675 << 2.68;
    QTest::newRow("half, negative") << -1.005 << -1.01;
    QTest::newRow("half of a larger amount") << 1234.565 << 1234.57;
    // Values far too large for a cents step are returned unchanged.
    QTest::newRow("huge stays") << 1e300 << 1e300;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void LoanSolverTest::roundToCents()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(LoanMoney::roundToCents(value), expected);
}

// Checks that roundToCents rounds exactly as the instalment field displays, over 200,000 random
// values.
void LoanSolverTest::roundingAgreesWithMask()
{
    // Whatever the instalment field shows with two decimals is the figure
    // the loan is worked out with.
    QVERIFY(std::isnan(LoanMoney::roundToCents(std::nan(""))));
    // The "0.00" mask in the C locale has no grouping, so its output compares directly with
    // QString::number using 'f' and 2 decimals.
    const NumberMask mask(QStringLiteral("0.00"), QLocale::c());
    QRandomGenerator random(5);
    for (int k = 0; k < 200000; ++k) {
        // Values typed with three decimals, half of them ending in 5.
        qint64 mills = qint64(random.bounded(100000000));
        if (k % 2)
            mills = mills / 10 * 10 + 5;
        const double value = double(mills) / 1000 * (k % 7 ? 1 : -1);
        const double rounded = LoanMoney::roundToCents(value);
        const QString shown = mask.format(value);
        // Compares the two as text, so any disagreement in the second decimal fails.
        if (QString::number(rounded, 'f', 2) != shown)
            QFAIL(qPrintable(QStringLiteral("%1: %2 but shown %3")
                                 .arg(QString::fromLatin1(exact(value)))
                                 .arg(rounded, 0, 'f', 2)
                                 .arg(shown)));
    }
}

BRELLUM_TEST(LoanSolverTest)
#include "tst_loansolver.moc"
