#pragma once

#include "app/numberformat.h"

#include <QString>

// What the preferences window makes of its controls and of the stored
// values, without the widgets: the number format its preview shows and
// Apply stores, and the control values loading chooses for stored values,
// including those only a damaged or hand-edited preferences file can hold.
namespace PrefsValues {

// The five number controls as the window holds them.
struct NumberControls
{
    bool thousands = false;
    QString decimalsText;
    bool currency = false;
    QString symbolText;
    int positionRow = 0;
};

// The highest decimal count the one-digit decimals field can hold.
inline constexpr qint64 kMaxDecimals = 9;

// The symbol that counts: TAB, CR and LF taken out (a value must stay on
// its line of the preferences file), then the white space around it.
QString symbolOf(const QString &text);

// The decimal count of the decimals text: the whole part of the number at
// its head; 0 for an empty text or one without a number.
qint64 decimalsOf(const QString &text);

// The number preferences that Apply stores for these controls. The
// window's preview mask and the loan windows' mask are both
// generateNumberFormat() of these values, so they cannot differ.
NumberFormatChoice numberChoice(const NumberControls &controls);

// The mask for the controls.
QString maskFor(const NumberControls &controls);

// Loading: the row each pop-up shows for a stored row. A row the pop-up
// does not have, or its separator, gives the built-in default.
int periodRowFor(qint64 stored);       // default 2, Monthly
int interestTypeRowFor(qint64 stored); // default 0, Nominal
int compoundingRowFor(qint64 stored);  // default 3, Monthly
int symbolPositionRowFor(qint64 stored); // default 0, before the number
// The decimals field's text for a stored count, held to 0 ... 9.
QString decimalsTextFor(qint64 stored);
// The symbol text for a stored symbol: TAB, CR and LF taken out.
QString symbolTextFor(const QString &stored);

// Whether a row of the period or compounding pop-up is its separator.
bool isPeriodSeparator(int row);
bool isCompoundingSeparator(int row);

} // namespace PrefsValues
