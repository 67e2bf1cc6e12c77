#pragma once

#include <QLocale>
#include <QString>

// Two plain ways of reading a number from text.
namespace NumberReading {

// Reads the number as a user of `locale` writes it: the locale's decimal
// separator is the decimal point; its group separator and the blanks
// U+0020, U+00A0 and U+202F are skipped. Text that holds no number at its
// start (after skipping) reads as 0.
double readLocale(const QString &text, const QLocale &locale);
double readLocale(const QString &text); // with QLocale()

// Reads the number at the start of the text with "." as the decimal point:
// optional blanks, a sign, digits, a fraction and an exponent. 0 when there
// is none; "inf", "nan" and hexadecimal forms read as 0. A value too large
// for a double reads as an infinity of its sign.
double readLeading(const QString &text);

// Converts to a 64-bit integer, truncating toward zero and clamping to the
// type's range; NaN gives 0.
qint64 toInt64(double value);

// readLeading() then toInt64().
qint64 readLeadingInt64(const QString &text);

} // namespace NumberReading
