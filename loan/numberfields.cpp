#include "loan/numberfields.h"

#include "platform/numbermask.h"
#include "platform/numberreading.h"

namespace NumberFields {

QString decimalSeparator(const QLocale &locale)
{
    // The character between the two zeros of 0 written as "0.0".
    const QString zero = NumberMask(QStringLiteral("0.0"), locale).format(0);
    return zero.size() >= 3 ? zero.mid(1, zero.size() - 2) : QStringLiteral(".");
}

bool isSeparatorKey(const QString &keyText)
{
    return !keyText.isEmpty() && (keyText.at(0) == QLatin1Char('.') || keyText.at(0) == QLatin1Char(','));
}

QString separatorInsertion(const QString &remaining, const QString &separator)
{
    return remaining.contains(separator) ? QString() : separator;
}

QString reformat(const QString &text, const QString &mask, const QLocale &locale)
{
    return NumberMask(mask, locale).format(NumberReading::readLocale(text, locale));
}

} // namespace NumberFields
