#pragma once

#include <QLocale>
#include <QString>

// Formats a double by a mask text:
//   "#"  a digit shown only when the value needs it
//   "0"  a digit always shown
//   ","  in the integer part: group it in threes with the locale's separator
//   "."  the locale's decimal separator; the value is rounded to as many
//        decimals as there are "0" and "#" after it ("#" ones are dropped
//        when they would be trailing zeros)
//   "%"  multiplies the value by 100 and shows a percent sign in its place
//   "\"  shows the next character itself
//   "-"  a minus sign in its place when the value is negative
//   anything else is shown as it stands.
// The integer part is always shown whole. A mask without "0" before the
// decimal point shows no leading zero (0.8 with "#.0" gives ".8").
// Rounding is half away from zero on the value's shortest decimal form, so
// what the user would read as 2.675 shows as 2.68. A value that rounds to
// zero never shows a minus sign. NaN and infinities show as plain words.
//
// The separators are taken from the locale given at construction (by
// default QLocale(), never the system locale); build the mask once and
// format many values with it.
class NumberMask
{
public:
    explicit NumberMask(const QString &mask = QString());
    NumberMask(const QString &mask, const QLocale &locale);

    QString format(double value) const;
    const QString &mask() const { return m_mask; }

private:
    void parse();

    QString m_mask;
    QString m_decimalPoint;
    QString m_groupSeparator;

    // The mask broken into what stands before the number, inside it (after
    // the integer digits, after the decimals) and after it. A '\x01' in a
    // literal text marks where the minus sign goes.
    QString m_prefix;
    QString m_afterInteger;
    QString m_afterFraction;
    QString m_suffix;
    bool m_hasSignMark = false;
    bool m_percent = false;
    bool m_group = false;
    int m_minIntegerDigits = 0;
    int m_minDecimals = 0;
    int m_maxDecimals = 0;
    bool m_hasNumber = false;
};

// Convenience for a single value: builds the mask with QLocale() and formats.
QString formatWithMask(double value, const QString &mask);
