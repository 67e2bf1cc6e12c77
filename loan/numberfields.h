#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// How the loan window's four number fields treat their text, without the
// widgets: the separator key, and the plain and grouped forms a field shows
// while it has the keyboard focus and after it lost it.
namespace NumberFields {

// While a field is being edited it shows a plain number...
inline const QString kFocusedMask = QStringLiteral("0.00#");
// ...and once left, the amount, term and rate show it grouped,
inline const QString kGroupedMask = QStringLiteral("###,###,###,##0.00#");
// the instalment with exactly two decimals.
inline const QString kInstalmentMask = QStringLiteral("###,###,###,##0.00");

// The locale's decimal separator, as the masks write it.
QString decimalSeparator(const QLocale &locale = QLocale());

// Whether a typed key is one of the two keys that stand for the decimal
// separator, "." and ",", whatever the locale.
bool isSeparatorKey(const QString &keyText);

// What a separator key inserts in place of the selection: the locale's
// separator, or nothing when `remaining` (the field's text once the
// selection is gone) already holds one.
QString separatorInsertion(const QString &remaining, const QString &separator);

// The field's text read as a number (the locale's separators; empty reads
// as 0) and written back through `mask`.
QString reformat(const QString &text, const QString &mask, const QLocale &locale = QLocale());

// What a number field keeps of `text`, its whole text after a key or a
// paste: ASCII digits, a minus sign in front, the locale's decimal
// separator once and the locale's grouping before it, which is what the
// field's masks show; everything else is dropped ("$ 1,234.50" keeps
// "1,234.50"). Grouping with no decimal separator after it goes too, since
// a document would read "1,234" as 1.234. std::nullopt refuses the change,
// and the field keeps the text it had: a number written with an exponent
// ("1e300", "1.5E+06"), or one too large for a double. Whatever it keeps
// reads back from a document as the same number. `cursor`, when given, is
// moved along with the characters before it.
std::optional<QString> cleanInput(const QString &text, const QLocale &locale = QLocale(),
                                  int *cursor = nullptr);

} // namespace NumberFields
