/*
 * Turns the preferences window's number controls into the stored number choice and its mask, and
 * turns stored values back into control values. numberChoice gathers the flags, the leading
 * decimal count and the cleaned symbol. maskFor passes that one choice to generateNumberFormat, so
 * the preview and Apply cannot get different masks. Each pop-up row function hands its pop-up's
 * row table and initial row to LoanPopups::usableRow, and the separator checks read the same
 * tables.
 */
#include "preferences/prefsvalues.h"

#include "app/preferencesformat.h"
#include "loan/loanpopups.h"
#include "platform/numberreading.h"

#include <algorithm>

namespace PrefsValues {

namespace {

// A row outside the table counts as no separator, so a negative or too-large row is never looked
// up in the list.
bool isSeparator(const QList<LoanPopups::Row> &rows, int row)
{
    return row >= 0 && row < rows.size() && rows.at(row).separator;
}

} // namespace

QString symbolOf(const QString &text)
{
    // Held to what the preferences file keeps, so that the preview and the
    // loan windows show now what they will show after the next start.
    return PreferencesFormat::currencySymbol(PreferencesFormat::singleLine(text).trimmed());
}

qint64 decimalsOf(const QString &text)
{
    return NumberReading::readLeadingInt64(text);
}

NumberFormatChoice numberChoice(const NumberControls &controls)
{
    NumberFormatChoice choice;
    // The choice holds 1 or 0 rather than a bool, as does displayCurrencySymbol below.
    choice.useThousandsSeparator = controls.thousands ? 1 : 0;
    choice.decimalPlaces = decimalsOf(controls.decimalsText);
    choice.displayCurrencySymbol = controls.currency ? 1 : 0;
    choice.currencySymbol = symbolOf(controls.symbolText);
    choice.symbolPosition = controls.positionRow;
    return choice;
}

QString maskFor(const NumberControls &controls)
{
    return generateNumberFormat(numberChoice(controls));
}

int periodRowFor(qint64 stored)
{
    return LoanPopups::usableRow(LoanPopups::periodRows(), stored, LoanPopups::kInitialPeriodRow);
}

int interestTypeRowFor(qint64 stored)
{
    return LoanPopups::usableRow(LoanPopups::interestTypeRows(), stored, LoanPopups::kInitialInterestTypeRow);
}

int compoundingRowFor(qint64 stored)
{
    return LoanPopups::usableRow(LoanPopups::compoundingRows(), stored, LoanPopups::kInitialCompoundingRow);
}

int symbolPositionRowFor(qint64 stored)
{
    // The symbol position has only rows 0 and 1, so a stored 2 or -1 loads as 0.
    return stored == 0 || stored == 1 ? int(stored) : 0;
}

QString decimalsTextFor(qint64 stored)
{
    // A stored 12 shows as "9" and a stored -3 as "0", which keeps the text within what the
    // one-digit field holds.
    return QString::number(std::clamp<qint64>(stored, 0, kMaxDecimals));
}

QString symbolTextFor(const QString &stored)
{
    return PreferencesFormat::singleLine(stored);
}

bool isPeriodSeparator(int row)
{
    return isSeparator(LoanPopups::periodRows(), row);
}

bool isCompoundingSeparator(int row)
{
    return isSeparator(LoanPopups::compoundingRows(), row);
}

} // namespace PrefsValues
