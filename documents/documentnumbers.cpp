#include "documents/documentnumbers.h"

#include "platform/numberreading.h"

namespace DocumentNumbers {

namespace {

// The grouping characters of locales that use neither "." nor ",", and the
// blanks some locales group with (no-break and narrow no-break space). A
// field shows its number with them, so a document written in such a locale
// holds them; left in, the number would end at the first of them.
bool isForeignGroupMark(QChar c)
{
    return c.isSpace() || c == QChar(0x2019) || c == QLatin1Char('\'') || c == QChar(0x066C);
}

// Stands in for the toolbox's lenient reading until it is available: blanks
// and "+" dropped; when both "." and "," occur the first of them groups and
// the other is the decimal point; a lone "," is the decimal point.
double lenientRead(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('+'))
            continue;
        plain.append(c);
    }
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    if (point >= 0 && comma >= 0) {
        const QChar group = point < comma ? QLatin1Char('.') : QLatin1Char(',');
        plain.remove(group);
        const qsizetype decimal = plain.indexOf(QLatin1Char(','));
        if (decimal >= 0)
            plain[decimal] = QLatin1Char('.');
    } else if (comma >= 0) {
        plain[comma] = QLatin1Char('.');
    }
    return NumberReading::readLeading(plain);
}

} // namespace

double readAmount(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (isForeignGroupMark(c))
            continue;
        // The Arabic decimal separator.
        plain.append(c == QChar(0x066B) ? QChar(QLatin1Char('.')) : c);
    }
    return lenientRead(plain);
}

} // namespace DocumentNumbers
