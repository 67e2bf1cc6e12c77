#include "loan/loansolver.h"

#include "loan/cents.h"
#include "platform/numbermask.h"
#include "platform/numberreading.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace LoanSolver {

namespace {

constexpr qint64 kNoCount = std::numeric_limits<qint64>::min();

// The largest number of passes the raising of a too-small instalment may
// stand for; beyond it the loop it replaces would never have ended.
constexpr quint64 kMaxPasses = quint64(1) << 62;

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Where an instalment leaves the term while it is raised one unit at a
// time: not yet a term (it does not cover the interest, or the term is 90
// years or more), a term that fits, or so large an instalment that the
// count formula gives no payment at all. The three follow one another in
// this order as the instalment grows.
enum class Standing { Short, Fits, Past };

struct Attempt
{
    Standing standing;
    qint64 payments;
};

Attempt attempt(double amount, double rate, double instalment, int timing, int paymentsPerYear)
{
    const qint64 n = Loan_getTerms(amount, rate, instalment, timing);
    const double years = double(n) / paymentsPerYear;
    if (years > 0 && years < kMaxRetryYears)
        return {Standing::Fits, n};
    if (n >= 0 && years <= 0)
        return {Standing::Past, n};
    return {Standing::Short, n};
}

} // namespace

double Loan_GetTerm(double amount, double rate, qint64 payments, qint64 timing)
{
    const double growth = std::pow(1 + rate, double(payments));
    if (timing == kPaymentAtEnd)
        return amount * rate / (1 - 1 / growth);
    if (timing == kPaymentAtStart)
        return amount * rate / ((1 - 1 / growth) * (1 + rate));
    return 0;
}

qint64 Loan_getTerms(double amount, double rate, double instalment, qint64 timing)
{
    double x;
    if (timing == kPaymentAtEnd)
        x = amount * rate / instalment;
    else if (timing == kPaymentAtStart)
        x = amount * rate / (instalment * (1 + rate));
    else
        return 0;
    // An instalment that does not cover one period's interest never repays
    // the loan; the logarithm below has no real value then.
    if (!(x < 1))
        return kNoCount;
    double periods = std::log(-1 / (x - 1)) / std::log(1 + rate);
    // Payments at the start of the period must give back the count their
    // instalment was worked out for; a billionth of a payment over a whole
    // number is the formulas' rounding, not another payment.
    if (timing == kPaymentAtStart)
        periods -= 1e-9 * std::max(1.0, std::fabs(periods));
    const double count = std::ceil(periods);
    if (std::isnan(count))
        return kNoCount;
    return NumberReading::toInt64(count);
}

double effectiveAnnualRate(double rate, int interestType, int compounding)
{
    const double quoted = interestType == Effective ? std::log(1 + rate) : rate;
    if (compounding == kContinuousCompounding)
        return std::exp(quoted) - 1;
    if (interestType == Compounded)
        return quoted;
    return std::pow(1 + quoted / compounding, compounding) - 1;
}

qint64 paymentsForTerm(double years, int paymentsPerYear)
{
    return NumberReading::toInt64(std::trunc(double(paymentsPerYear) * years + 1e-5));
}

QString termText(double years, int paymentsPerYear, const QLocale &locale)
{
    // Rounding the term to `decimals` places moves the payment count by at
    // most paymentsPerYear / 2 x 10^-decimals, which has to stay inside the
    // margin that paymentsForTerm() adds.
    int decimals = 7;
    while (decimals < 17 && double(paymentsPerYear) * std::pow(10.0, -decimals) > 1e-5)
        ++decimals;

    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, years,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString();
    QByteArray digits(buffer, int(result.ptr - buffer));
    if (digits.contains('.')) {
        while (digits.endsWith('0'))
            digits.chop(1);
        if (digits.endsWith('.'))
            digits.chop(1);
    }
    QString text = QString::fromLatin1(digits);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

double instalmentAfterPasses(double instalment, quint64 passes)
{
    double a = instalment;
    while (passes > 0 && std::isfinite(a)) {
        const double magnitude = std::fabs(a);
        if (magnitude >= 0x1p53) {
            // Here a double can no longer hold every whole number: adding
            // 1 leaves the value as it is, or moves it once or twice to a
            // neighbour, and then leaves it.
            const double next = a + 1.0;
            if (next == a)
                return a;
            a = next;
            --passes;
            continue;
        }
        if (a < 0) {
            // Up to 0 every sum stays on the value's own grid of doubles
            // and is exact.
            const double room = std::floor(magnitude);
            if (double(passes) <= room)
                return a + double(passes);
            if (room > 0) {
                a += room;
                passes -= quint64(room);
                continue;
            }
            a += 1.0; // across 0, rounded like any single addition
            --passes;
            continue;
        }
        if (a < 1.0) {
            a += 1.0;
            --passes;
            continue;
        }
        // Within [2^(e-1), 2^e) adding whole numbers is exact; only the
        // step into the next power of two may round.
        int exponent = 0;
        std::frexp(a, &exponent);
        const double limit = std::ldexp(1.0, exponent);
        const double exactPasses = std::ceil(limit - a) - 1.0;
        if (double(passes) <= exactPasses)
            return a + double(passes);
        a += exactPasses;
        passes -= quint64(exactPasses);
        a += 1.0;
        --passes;
    }
    return a;
}

void readInputTexts(const InputTexts &texts, LoanInput &input, const QLocale &locale)
{
    input.amount = NumberReading::readLocale(texts.amount, locale);
    input.ratePercent = NumberReading::readLocale(texts.ratePercent, locale);
    input.years = NumberReading::readLocale(texts.years, locale);
    input.instalment = NumberReading::readLocale(texts.instalment, locale);
    input.startDay = NumberReading::readLeadingInt64(texts.startDay);
    input.startYear = NumberReading::readLeadingInt64(texts.startYear);
}

LoanSolution solve(const LoanInput &input)
{
    LoanSolution s;
    const double amount = input.amount;
    double rate = input.ratePercent / 100;
    if (rate == 0)
        rate = kZeroRate;
    double years = input.years;
    double typed = input.instalment;
    const int perYear = input.paymentsPerYear;
    const int timing = input.timing;

    // When both the term and the instalment are given, the field the user
    // was typing in wins; with neither focused the term wins below.
    if (typed > 0 && input.focus == Focus::Instalment) {
        years = 0;
        s.termFieldCleared = true;
    } else if (years > 0 && input.focus == Focus::Term) {
        typed = 0;
        s.instalmentFieldCleared = true;
    }
    s.annualRate = rate;

    auto incomplete = [&s](IncompleteReason why) {
        s.outcome = Outcome::Incomplete;
        s.reason = why;
        return s;
    };

    if (!std::isfinite(amount) || !std::isfinite(rate) || !std::isfinite(years)
        || !std::isfinite(typed))
        return incomplete(IncompleteReason::MissingData);
    if (!(amount > 0 && rate > 0 && perYear > 0 && (years > 0 || typed > 0)))
        return incomplete(IncompleteReason::MissingData);
    if (timing != kPaymentAtEnd && timing != kPaymentAtStart)
        return incomplete(IncompleteReason::MissingData);
    const bool usesCompounding = input.compounding != kContinuousCompounding
        && input.interestType != Compounded;
    if (usesCompounding && input.compounding <= 0)
        return incomplete(IncompleteReason::BadCompounding);

    s.effectiveRate = effectiveAnnualRate(rate, input.interestType, input.compounding);
    const double i = s.effectiveRate / perYear;
    s.periodicRate = i;
    if (!(i > 0) || !std::isfinite(i))
        return incomplete(IncompleteReason::OutOfRange);

    qint64 n = 0;
    double instalment = 0;
    if (years != 0) {
        // The term is given; the instalment is solved.
        if (years < 0)
            return incomplete(IncompleteReason::NegativeTerm);
        n = paymentsForTerm(years, perYear);
        if (n < 1)
            return incomplete(IncompleteReason::TermTooShort);
        if (n > LoanSchedule::kMaxRows)
            return incomplete(IncompleteReason::TooManyPayments);
        instalment = Loan_GetTerm(amount, i, n, timing);
    } else {
        // The instalment is given; the term is solved.
        n = Loan_getTerms(amount, i, typed, timing);
        if (input.focus == Focus::Instalment && typed > 0)
            instalment = typed;
        else
            instalment = Loan_GetTerm(amount, i, n, timing);
        years = double(n) / perYear;

        if (years < 0) {
            // The typed instalment does not even cover the interest. Find
            // the smallest whole number of units to add to it that gives a
            // term between 0 and 90 years: the first pass that fits is
            // bracketed by doubling and then pinned down by halving, since
            // raising the instalment only ever moves the term one way.
            quint64 below = 0; // passes known to fall short (none yet)
            quint64 above = 1;
            while (attempt(amount, i, instalmentAfterPasses(typed, above), timing, perYear).standing
                   == Standing::Short) {
                below = above;
                if (above >= kMaxPasses)
                    return incomplete(IncompleteReason::NoInstalmentFound);
                above *= 2;
            }
            while (above - below > 1) {
                const quint64 middle = below + (above - below) / 2;
                if (attempt(amount, i, instalmentAfterPasses(typed, middle), timing, perYear).standing
                    == Standing::Short)
                    below = middle;
                else
                    above = middle;
            }
            const Attempt found
                = attempt(amount, i, instalmentAfterPasses(typed, above), timing, perYear);
            if (found.standing != Standing::Fits)
                return incomplete(IncompleteReason::NoInstalmentFound);
            s.retryPasses = qint64(above);
            n = found.payments;
            instalment = Loan_GetTerm(amount, i, n, timing);
            years = double(n) / perYear;
        }
        if (n < 1)
            return incomplete(IncompleteReason::TermTooShort);
        if (n > LoanSchedule::kMaxRows)
            return incomplete(IncompleteReason::TooManyPayments);
        s.termSolved = true;
        s.termText = termText(years, perYear);
    }

    const double pay = LoanMoney::roundToCents(instalment);
    if (!std::isfinite(pay) || !std::isfinite(pay * double(n)))
        return incomplete(IncompleteReason::OutOfRange);

    s.outcome = Outcome::Solved;
    s.payments = n;
    s.instalment = instalment;
    s.instalmentText = formatWithMask(instalment, QStringLiteral("###,###,###,##0.00"));
    s.pay = pay;
    s.years = years;
    s.totalPayments = double(n) * pay;
    s.totalInterest = pay * double(n) - amount;
    s.interestShare = s.totalInterest / amount;
    s.monthlyInterestShare = s.interestShare / (12 * years);
    s.start = CarryDate(clampToInt(input.startYear), clampToInt(input.startMonth),
                        clampToInt(input.startDay))
                  .toDate();
    return s;
}

LoanSolution compute(const LoanInput &input)
{
    LoanSolution s = solve(input);
    if (s.outcome == Outcome::Solved)
        s.schedule = LoanSchedule::generate(s.pay, s.payments, CarryDate(s.start), input.amount,
                                            s.periodicRate, input.paymentsPerYear);
    return s;
}

ResultTexts resultTexts(const LoanSolution &s, const NumberMask &amountMask)
{
    ResultTexts texts;
    texts.repayment = amountMask.format(s.pay);
    texts.totalPayments = amountMask.format(double(s.payments) * s.pay);
    texts.totalTerms = formatWithMask(double(s.payments), QStringLiteral("###,###"));
    texts.interestShare = formatWithMask(s.interestShare, QStringLiteral("##.00 %"));
    texts.monthlyInterest = formatWithMask(s.monthlyInterestShare, QStringLiteral("###,###.00 %"));
    texts.totalInterest = amountMask.format(s.totalInterest);
    return texts;
}

} // namespace LoanSolver
