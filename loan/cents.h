#pragma once

// Amounts are doubles; the loan's figures are fixed to whole cents in two
// places only: the instalment and each period's interest.
namespace LoanMoney {

// Rounds to whole cents, half a cent away from zero. "Half a cent" is read
// on the value's shortest decimal form, the same way the number masks round
// what they show: 1.005 rounds to 1.01 although the double closest to 1.005
// lies a hair below it, so the figure the loan uses always matches the
// figure the user sees. NaN and infinities come back unchanged.
double roundToCents(double value);

} // namespace LoanMoney
