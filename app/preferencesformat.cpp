/*
 * Reads and writes the preferences file's line format. A load passes the bytes, first trimmed by
 * wholeLines when the read stopped at its limit, to parse and then picks each value by matching
 * its key field against a key name. A save builds every line with line. Texts that may hold line
 * breaks travel as Base64, and the cleaning helpers strip control characters so that a stored
 * value cannot break its line or start another key.
 */
#include "app/preferencesformat.h"

#include "platform/numberreading.h"

#include <algorithm>

namespace PreferencesFormat {

QList<Line> parse(const QByteArray &contents)
{
    const QString text = QString::fromUtf8(contents);
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The loop runs until a break on the last row: "a\r\nb" yields "a" and "b", and text that ends
    // in a line end stops there without an extra empty line.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        if (end > start) {
            const QStringView row = QStringView(text).mid(start, end - start);
            const qsizetype firstTab = row.indexOf(QLatin1Char('\t'));
            Line line;
            if (firstTab < 0) {
                line.keyField = row.toString();
            } else {
                line.keyField = row.left(firstTab).toString();
                const qsizetype secondTab = row.indexOf(QLatin1Char('\t'), firstTab + 1);
                // Anything after a second TAB is dropped, so "\Key=\tv\tmore" reads as the value
                // "v".
                line.value = (secondTab < 0 ? row.mid(firstTab + 1)
                                            : row.mid(firstTab + 1, secondTab - firstTab - 1))
                                 .toString();
            }
            lines.append(line);
        }
        if (end >= n)
            break;
        // CRLF is one line end.
        if (text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

QByteArray wholeLines(const QByteArray &bytes)
{
    // lastIndexOf gives -1 when there is neither LF nor CR, so left(0) returns nothing: a cut file
    // without a single line end keeps no line.
    const qsizetype end = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    return bytes.left(end + 1);
}

bool matches(const QString &keyField, const QString &key)
{
    // The key field must be the key plus exactly the backslash and the equals sign: "Reviewed" has
    // 8 characters and matches only a 10-character field such as "\Reviewed=".
    if (keyField.size() != key.size() + 2)
        return false;
    if (!keyField.startsWith(QLatin1Char('\\')) || !keyField.endsWith(QLatin1Char('=')))
        return false;
    return QStringView(keyField).mid(1, key.size()).compare(key, Qt::CaseInsensitive) == 0;
}

QByteArray line(const QString &key, const QString &value)
{
    return QStringLiteral("\\%1=\t%2\n").arg(key, value).toUtf8();
}

qint64 readInteger(const QString &value)
{
    return NumberReading::readLeadingInt64(value);
}

QString toBase64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QByteArray bytesFromBase64(const QString &value)
{
    // Surrounding spaces are trimmed first; with AbortOnBase64DecodingErrors, any invalid
    // character makes the result empty.
    const auto result = QByteArray::fromBase64Encoding(value.trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    return result ? result.decoded : QByteArray();
}

QString fromBase64(const QString &value)
{
    return QString::fromUtf8(bytesFromBase64(value));
}

QString singleLine(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('\t'));
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

QString withoutControls(const QString &text, bool keepLineBreaks)
{
    QString result = text;
    result.removeIf([keepLineBreaks](QChar c) {
        if (keepLineBreaks && (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            return false;
        return c.category() == QChar::Other_Control;
    });
    return result;
}

QString currencySymbol(const QString &text)
{
    const QString clean = withoutControls(text, false);
    qsizetype end = 0;
    // Each pass counts one character and advances over a whole surrogate pair, so a 20-letter
    // symbol keeps 16 letters, and a pair in the 16th place still comes through with both of its
    // halves.
    for (int characters = 0; end < clean.size() && characters < kCurrencySymbolLength; ++characters) {
        const bool pair = clean.at(end).isHighSurrogate() && end + 1 < clean.size()
            && clean.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return clean.left(end);
}

} // namespace PreferencesFormat
