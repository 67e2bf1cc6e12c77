#include "loan/numberfields.h"

#include "platform/numbermask.h"
#include "platform/numberreading.h"

#include <cmath>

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


namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the text holds a number written with an exponent ("1e300",
// "1.5E+06"): a digit or the separator, "e", a sign perhaps, a digit.
bool holdsExponent(const QString &text, const QString &separator)
{
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E'))
            continue;
        const bool numberBefore = isAsciiDigit(text.at(i - 1)) || QStringView(text).left(i).endsWith(separator);
        qsizetype next = i + 1;
        if (text.at(next) == QLatin1Char('+') || text.at(next) == QLatin1Char('-'))
            ++next;
        if (numberBefore && next < text.size() && isAsciiDigit(text.at(next)))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> cleanInput(const QString &text, const QLocale &locale, int *cursor)
{
    const QString separator = decimalSeparator(locale);
    const QString group = locale.groupSeparator();

    // An exponent is refused whole, typed or pasted: without it the digits
    // would stand for another number ("1e300" is not 1300), and a document
    // reads no exponents.
    if (holdsExponent(text, separator))
        return std::nullopt;

    // Digits, the minus sign in front, the first decimal separator and the
    // grouping the field shows once left; nothing else.
    QString kept;
    kept.reserve(text.size());
    int keptBeforeCursor = 0;
    bool separatorSeen = false;
    bool groupAfterSeparator = false;
    bool grouped = false;
    const QString minus = locale.negativeSign();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype before = kept.size();
        qsizetype length = 1;
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(separator)) {
            length = separator.size();
            if (!separatorSeen)
                kept.append(separator);
            separatorSeen = true;
        } else if (!group.isEmpty() && rest.startsWith(group)) {
            length = group.size();
            kept.append(group);
            grouped = true;
            groupAfterSeparator = groupAfterSeparator || separatorSeen;
        } else if (isAsciiDigit(text.at(i))) {
            kept.append(text.at(i));
        } else if (text.at(i) == QLatin1Char('-') || (!minus.isEmpty() && rest.startsWith(minus))) {
            length = text.at(i) == QLatin1Char('-') ? 1 : minus.size();
            if (kept.isEmpty())
                kept.append(QLatin1Char('-'));
        }
        if (cursor && i < *cursor)
            keptBeforeCursor += int(kept.size() - before);
        i += length;
    }

    // Grouping only where a document reads it as grouping: before the
    // decimal separator. "1,234" alone would come back as 1.234.
    if (grouped && (!separatorSeen || groupAfterSeparator)) {
        if (cursor)
            keptBeforeCursor -= int(QStringView(kept).left(keptBeforeCursor).count(group));
        kept.remove(group);
    }
    if (!std::isfinite(NumberReading::readLocale(kept, locale)))
        return std::nullopt;
    if (cursor)
        *cursor = keptBeforeCursor;
    return kept;
}

} // namespace NumberFields
