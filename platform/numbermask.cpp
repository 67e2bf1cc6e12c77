/*
 * Breaks a mask text into literal texts and digit counts once, in parse, then formats any double
 * by those settings. format takes the shortest fixed decimal form of the value from std::to_chars,
 * rounds it half away from zero in a string of digit bytes, and trims leading zeros and unneeded
 * decimals. It then writes the prefix, grouped integer digits, decimals and suffix, with the minus
 * sign at a mask "-" or in front. Both constructors run parse, and nothing changes the settings
 * afterwards.
 */
#include "platform/numbermask.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>

namespace {
constexpr QChar kSignMark = QChar(0x01);

enum class Area { Before, Integer, Fraction, After };
} // namespace

NumberMask::NumberMask(const QString &mask)
    : NumberMask(mask, QLocale())
{
}

NumberMask::NumberMask(const QString &mask, const QLocale &locale)
    : m_mask(mask)
    , m_decimalPoint(locale.decimalPoint())
    , m_groupSeparator(locale.groupSeparator())
{
    parse();
}

void NumberMask::parse()
{
    // The number's area runs from the first digit position or decimal point
    // to the last one; literals before it are the prefix, after it the suffix.
    qsizetype first = -1;
    qsizetype last = -1;
    bool pointSeen = false;
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        const bool isPoint = c == QLatin1Char('.') && !pointSeen;
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || isPoint) {
            if (first < 0)
                first = i;
            last = i;
            pointSeen = pointSeen || isPoint;
        }
    }
    // With no digit or point the whole mask becomes prefix, and format falls back to up to 15
    // decimals, none forced, and one integer digit.
    m_hasNumber = first >= 0;

    Area area = Area::Before;
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        QChar c = m_mask.at(i);
        bool literal = false;
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has no next character, so the backslash itself is kept
            // as a literal.
            if (i + 1 < m_mask.size())
                c = m_mask.at(++i);
            literal = true;
        }
        if (m_hasNumber && i == first && area == Area::Before)
            area = Area::Integer;

        QString *target = nullptr;
        switch (area) {
        case Area::Before: target = &m_prefix; break;
        case Area::Integer: target = &m_afterInteger; break;
        case Area::Fraction: target = &m_afterFraction; break;
        case Area::After: target = &m_suffix; break;
        }

        if (!literal) {
            if (c == QLatin1Char('-')) {
                m_hasSignMark = true;
                target->append(kSignMark);
            } else if (c == QLatin1Char('%')) {
                m_percent = true;
                target->append(c);
            } else if (area == Area::Integer && c == QLatin1Char('#')) {
            } else if (area == Area::Integer && c == QLatin1Char('0')) {
                // Each "0" before the point forces one integer digit; a "#" there adds nothing, as
                // the integer part is always shown whole.
                ++m_minIntegerDigits;
            } else if (area == Area::Integer && c == QLatin1Char(',')) {
                m_group = true;
            } else if (area == Area::Integer && c == QLatin1Char('.')) {
                // Only the first point switches to decimals; a later "." in the decimals falls
                // through to a literal.
                area = Area::Fraction;
            } else if (area == Area::Fraction && c == QLatin1Char('0')) {
                ++m_minDecimals;
                ++m_maxDecimals;
            } else if (area == Area::Fraction && c == QLatin1Char('#')) {
                ++m_maxDecimals;
            } else if (area == Area::Fraction && c == QLatin1Char(',')) {
            } else {
                // Any other character inside the number joins the current area's text, so a space
                // between digits is shown after the integer digits or after the decimals, not in
                // its place.
                target->append(c);
            }
        } else {
            target->append(c);
        }

        // Switching right after the last digit position sends everything that follows into the
        // suffix.
        if (m_hasNumber && i == last && (area == Area::Integer || area == Area::Fraction))
            area = Area::After;
    }
    // "#.##0" style masks: a "0" after a "#" in the decimals still counts.
    m_minDecimals = std::min(m_minDecimals, m_maxDecimals);
}

namespace {

// Appends `text`, putting a minus sign where the mask marked it.
void appendLiteral(QString &out, const QString &text, bool negative)
{
    for (const QChar c : text) {
        if (c == kSignMark) {
            if (negative)
                out.append(QLatin1Char('-'));
        } else {
            out.append(c);
        }
    }
}

} // namespace

QString NumberMask::format(double value) const
{
    // NaN and infinities ignore the mask, prefix and suffix included.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");

    // Scaling comes before rounding: "0%" on 0.125 works on 12.5, which rounds to "13%".
    if (m_percent)
        value *= 100.0;
    // signbit makes -0.0 negative until the all-zero check below clears it.
    bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The shortest decimal form that reads back as the same double.
    char buffer[400];
    // Fixed format without a precision gives the shortest form that reads back as the same double;
    // 400 bytes hold every double's fixed form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::fixed);
    const char *end = result.ptr;
    // A whole number has no '.', so point equals end and the fraction is empty.
    const char *point = std::find(static_cast<const char *>(buffer), end, '.');
    const char *intBegin = buffer;
    const char *intEnd = point;
    const char *fracBegin = point == end ? end : point + 1;
    const char *fracEnd = end;

    // Digits as plain bytes: integer digits, then the kept decimals.
    const int maxDecimals = m_hasNumber ? m_maxDecimals : 15;
    const int minDecimals = m_hasNumber ? m_minDecimals : 0;
    const qsizetype intLength = intEnd - intBegin;
    std::string digits;
    digits.reserve(size_t(intLength + maxDecimals + 1));
    digits.push_back('0'); // room for a carry
    digits.append(intBegin, intEnd);
    const qsizetype fracAvailable = fracEnd - fracBegin;
    for (int k = 0; k < maxDecimals; ++k)
        digits.push_back(k < fracAvailable ? fracBegin[k] : '0');

    // Half away from zero on the decimal digits.
    if (fracAvailable > maxDecimals && fracBegin[maxDecimals] >= '5') {
        // Only the first dropped digit decides, and the carry runs left through nines into the
        // spare leading '0': 9.995 with two decimals turns "0999" into "1000", shown as "10.00".
        for (qsizetype k = qsizetype(digits.size()) - 1; k >= 0; --k) {
            if (digits[size_t(k)] == '9') {
                digits[size_t(k)] = '0';
            } else {
                ++digits[size_t(k)];
                break;
            }
        }
    }

    const qsizetype intDigitsEnd = qsizetype(digits.size()) - maxDecimals;
    // Leading zeros, the spare carry digit included, are skipped; a value under one has no integer
    // digits left unless the mask forces some.
    qsizetype intStart = 0;
    while (intStart < intDigitsEnd && digits[size_t(intStart)] == '0')
        ++intStart;

    qsizetype fracShown = maxDecimals;
    // Trailing zero decimals are dropped down to the forced count, so "0.##" on 3 shows "3" with
    // no point at all.
    while (fracShown > minDecimals && digits[size_t(intDigitsEnd + fracShown - 1)] == '0')
        --fracShown;

    bool allZero = true;
    for (char d : digits) {
        if (d != '0') {
            allZero = false;
            break;
        }
    }
    // Checked after rounding: -0.004 with "0.00" shows "0.00" without a sign.
    if (allZero)
        negative = false;

    const int minInteger = m_hasNumber ? m_minIntegerDigits : 1;
    qsizetype intCount = intDigitsEnd - intStart;
    const qsizetype padding = std::max<qsizetype>(0, minInteger - intCount);

    QString out;
    out.reserve(m_prefix.size() + intCount + padding + 8 + fracShown + m_suffix.size()
                + m_afterInteger.size() + m_afterFraction.size());
    // Without a "-" in the mask the minus goes before the prefix: "$0" on -3 gives "-$3".
    if (negative && !m_hasSignMark)
        out.append(QLatin1Char('-'));
    appendLiteral(out, m_prefix, negative);

    const qsizetype totalInt = intCount + padding;
    for (qsizetype k = 0; k < totalInt; ++k) {
        // A separator goes before each digit that has a multiple of three digits to its right:
        // 1234567 gets them at k = 1 and k = 4, giving "1,234,567"; padding zeros are grouped too.
        if (m_group && k > 0 && (totalInt - k) % 3 == 0)
            out.append(m_groupSeparator);
        out.append(k < padding ? QLatin1Char('0')
                               : QLatin1Char(digits[size_t(intStart + k - padding)]));
    }
    appendLiteral(out, m_afterInteger, negative);
    if (fracShown > 0) {
        out.append(m_decimalPoint);
        for (qsizetype k = 0; k < fracShown; ++k)
            out.append(QLatin1Char(digits[size_t(intDigitsEnd + k)]));
    }
    appendLiteral(out, m_afterFraction, negative);
    appendLiteral(out, m_suffix, negative);
    return out;
}

QString formatWithMask(double value, const QString &mask)
{
    // Builds and parses a new mask on every call, with QLocale() separators.
    return NumberMask(mask).format(value);
}
