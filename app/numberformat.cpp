/*
 * Builds the number format mask for amounts from a NumberFormatChoice: a leading sign mark, the
 * currency symbol before or after the number with each character behind a backslash, a grouped or
 * plain integer pattern, and at most kMaxDecimalPlaces zeros after a point.
 */
#include "app/numberformat.h"

#include <algorithm>

namespace {

QString escaped(const QString &symbol)
{
    QString result;
    result.reserve(symbol.size() * 2);
    // Characters, not UTF-16 units: a symbol outside the basic plane stays
    // whole behind its one backslash.
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        result.append(QLatin1Char('\\'));
        result.append(symbol.at(i));
        if (symbol.at(i).isHighSurrogate() && i + 1 < symbol.size() && symbol.at(i + 1).isLowSurrogate())
            result.append(symbol.at(++i));
    }
    return result;
}

} // namespace

QString generateNumberFormat(const NumberFormatChoice &choice)
{
    const bool symbolShown = choice.displayCurrencySymbol == 1 && !choice.currencySymbol.isEmpty();

    QString mask = QStringLiteral("-");
    if (symbolShown && choice.symbolPosition == 0)
        mask += escaped(choice.currencySymbol);
    mask += choice.useThousandsSeparator == 1 ? QStringLiteral("###,###,##0") : QStringLiteral("########0");
    const qint64 decimals = std::min(choice.decimalPlaces, kMaxDecimalPlaces);
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (symbolShown && choice.symbolPosition == 1)
        mask += QStringLiteral("\\ ") + escaped(choice.currencySymbol);
    return mask;
}
