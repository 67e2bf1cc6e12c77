#include "documents/documentnumbers.h"

#include "toolbox/motoolbox.h"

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
    return moToolbox::Numbers_StringToDecimal(plain);
}

} // namespace DocumentNumbers
