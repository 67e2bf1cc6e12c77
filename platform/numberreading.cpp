/*
 * Turns text into doubles and clamped 64-bit integers. Every reader ends in parseLeading, which
 * copies the leading number's ASCII form into a std::string and hands it to std::from_chars.
 * Before that, readLocale rewrites locale-formatted text into the same plain form: the locale's
 * decimal point becomes '.', group separators and blanks are dropped, and any other unknown
 * character becomes 'x' so the scan stops there. readLeadingInt64 chains readLeading and toInt64.
 */
#include "platform/numberreading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace NumberReading {

namespace {

// Parses [sign] digits [. digits] [e [sign] digits] from `s` at `pos` into
// a plain ASCII buffer; returns the value or 0 when no digit was found.
double parseLeading(const QString &s, qsizetype pos)
{
    // Only spaces and tabs are skipped here; readLocale has already removed its other blanks
    // before calling.
    const qsizetype n = s.size();
    while (pos < n && (s.at(pos) == QLatin1Char(' ') || s.at(pos) == QLatin1Char('\t')))
        ++pos;

    bool negative = false;
    // The sign is kept apart from the buffer and applied at the end, so from_chars never sees a
    // sign and "-0" reads as negative zero.
    if (pos < n && (s.at(pos) == QLatin1Char('+') || s.at(pos) == QLatin1Char('-'))) {
        negative = s.at(pos) == QLatin1Char('-');
        ++pos;
    }

    std::string buffer;
    bool digitSeen = false;
    auto isDigit = [&](qsizetype i) { return i < n && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'); };
    while (isDigit(pos)) {
        buffer.push_back(char(s.at(pos++).unicode()));
        digitSeen = true;
    }
    // A lone dot with no digits on either side leaves digitSeen false, so ".", "-." and "e5" all
    // return 0.
    if (pos < n && s.at(pos) == QLatin1Char('.')) {
        ++pos;
        buffer.push_back('.');
        while (isDigit(pos)) {
            buffer.push_back(char(s.at(pos++).unicode()));
            digitSeen = true;
        }
    }
    if (!digitSeen)
        return 0.0;
    // The exponent is built in its own string and joins the buffer only when at least one digit
    // follows the "e" and its optional sign, so "2e" and "2e+" read as 2 and the trailing letters
    // are ignored.
    if (pos < n && (s.at(pos) == QLatin1Char('e') || s.at(pos) == QLatin1Char('E'))) {
        qsizetype look = pos + 1;
        std::string exponent = "e";
        if (look < n && (s.at(look) == QLatin1Char('+') || s.at(look) == QLatin1Char('-')))
            exponent.push_back(char(s.at(look++).unicode()));
        if (isDigit(look)) {
            while (isDigit(look))
                exponent.push_back(char(s.at(look++).unicode()));
            buffer += exponent;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::general);
    // from_chars leaves value untouched on out_of_range, so the result is chosen from the
    // exponent's sign: "1e400" gives infinity and "1e-400" gives 0, and the saved sign is applied
    // afterwards.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinity; too small becomes zero.
        const auto e = buffer.find('e');
        const bool tiny = e != std::string::npos && e + 1 < buffer.size() && buffer[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

// Blanks are checked first, then the locale's decimal point, then its group separator. For a
// locale with "." as group and "," as decimal, "1.234,5" becomes "1234.5". A character that
// matches no branch becomes "x", which ends the number there instead of being skipped.
double readLocale(const QString &text, const QLocale &locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();

    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QChar(0x20) || c == QChar(0xA0) || c == QChar(0x202F)) {
            ++i;
        } else if (!decimal.isEmpty() && QStringView(text).mid(i).startsWith(decimal)) {
            plain.append(QLatin1Char('.'));
            i += decimal.size();
        } else if (!group.isEmpty() && QStringView(text).mid(i).startsWith(group)) {
            i += group.size();
        } else if (!minus.isEmpty() && minus != QLatin1String("-")
                   && QStringView(text).mid(i).startsWith(minus)) {
            // Only locale signs other than plain "-" or "+" are rewritten to ASCII here; a plain
            // one falls through to the ASCII branch below.
            plain.append(QLatin1Char('-'));
            i += minus.size();
        } else if (!plus.isEmpty() && plus != QLatin1String("+")
                   && QStringView(text).mid(i).startsWith(plus)) {
            plain.append(QLatin1Char('+'));
            i += plus.size();
        } else if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')
                   || c == QLatin1Char('-') || c == QLatin1Char('+') || c.isDigit()) {
            // A '.' that is not this locale's decimal point must not act as one.
            plain.append(c == QLatin1Char('.') ? QChar(QLatin1Char('x')) : c);
            ++i;
        } else {
            plain.append(QLatin1Char('x'));
            ++i;
        }
    }
    return parseLeading(plain, 0);
}

double readLocale(const QString &text)
{
    return readLocale(text, QLocale());
}

double readLeading(const QString &text)
{
    return parseLeading(text, 0);
}

qint64 toInt64(double value)
{
    // NaN fails every comparison, so it is caught before the range checks.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it clamps.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    // -2^63 itself passes this test and truncates exactly to the minimum; infinities are caught by
    // one of the two bounds.
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

qint64 readLeadingInt64(const QString &text)
{
    return toInt64(readLeading(text));
}

} // namespace NumberReading
