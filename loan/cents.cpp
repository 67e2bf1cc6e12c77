#include "loan/cents.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace LoanMoney {

namespace {

// The slow and exact way: round the shortest decimal text of the value.
// Only called for magnitudes below 2^52 cents, so the cents fit an integer.
double roundDecimalForm(double value)
{
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::round(value * 100.0) / 100.0;
    const char *end = result.ptr;
    const char *point = std::find(static_cast<const char *>(buffer), end, '.');

    long long cents = 0;
    for (const char *c = buffer; c != point; ++c)
        cents = cents * 10 + (*c - '0');
    const char *fraction = point == end ? end : point + 1;
    for (int k = 0; k < 2; ++k)
        cents = cents * 10 + (fraction + k < end ? fraction[k] - '0' : 0);
    if (fraction + 2 < end && fraction[2] >= '5')
        ++cents;

    const double rounded = double(cents) / 100.0;
    return std::signbit(value) ? -rounded : rounded;
}

} // namespace

double roundToCents(double value)
{
    const double scaled = value * 100.0;
    if (!std::isfinite(scaled))
        return value;
    const double magnitude = std::fabs(scaled);
    // From 2^52 cents on a double holds no fraction of a cent.
    if (magnitude >= 0x1p52)
        return scaled / 100.0;

    // The product by 100 and the value's decimal form lie within two units
    // in the last place of each other; away from a half cent by more than
    // that, both ways of rounding agree and the quick one will do.
    const double fraction = magnitude - std::floor(magnitude);
    const double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    if (std::fabs(fraction - 0.5) > 4.0 * ulp)
        return std::round(scaled) / 100.0;
    return roundDecimalForm(value);
}

} // namespace LoanMoney
