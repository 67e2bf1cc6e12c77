#pragma once

#include <QString>

// The number format mask for amounts, built from the number preferences:
// a sign mark, the currency symbol before the number (each character
// escaped), the integer part grouped or not, the decimals, the symbol after
// the number. Values other than the meaningful ones choose the plain form.
struct NumberFormatChoice
{
    qint64 useThousandsSeparator = 1;
    qint64 decimalPlaces = 2;
    qint64 displayCurrencySymbol = 0;
    QString currencySymbol;
    qint64 symbolPosition = 0;
};

QString generateNumberFormat(const NumberFormatChoice &choice);

// The most decimals a mask asks for; a damaged preferences file must not
// make the program build a mask of a billion zeros.
constexpr qint64 kMaxDecimalPlaces = 20;
