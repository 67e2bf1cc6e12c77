#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The line format of the preferences file: "\Key=", a TAB and the value,
// UTF-8, one setting per line. Widget-free so that tests reach it directly.
namespace PreferencesFormat {

// The preferences file is read up to this size, as a document is: it holds
// a few hundred bytes, and a damaged one must not stall the start.
inline constexpr qint64 kMaximumReadBytes = 1 << 20;

struct Line
{
    QString keyField; // the text before the first TAB ("\Key="), or the whole line
    QString value;    // the text between the first and the second TAB
};

// The bytes up to and including the last line end (LF or CR): what is left
// of a file cut at the reading limit once its cut line is gone.
QByteArray wholeLines(const QByteArray &bytes);

// Splits the file into lines at LF, CR or CRLF and each line into its key
// field and value. Empty lines are dropped.
QList<Line> parse(const QByteArray &contents);

// Whether a key field names `key`: "\" + key + "=", letter case ignored,
// nothing trimmed.
bool matches(const QString &keyField, const QString &key);

// One line as written: "\" + key + "=" + TAB + value + LF.
QByteArray line(const QString &key, const QString &value);

// An integer value: the leading number, truncated toward zero and clamped
// to the 64-bit range; 0 when the value does not begin with a number.
qint64 readInteger(const QString &value);

// Base64 of a text's UTF-8 bytes, on one line, and back. A value that is
// not valid Base64 reads as an empty text.
QString toBase64(const QString &text);
QString fromBase64(const QString &value);
QByteArray bytesFromBase64(const QString &value);

// A value that must stay on its line: TAB, CR and LF are taken out so that
// a pasted control character cannot cut the value or start a new key.
QString singleLine(const QString &text);

// A stored text without control characters (NUL, the C0 and C1 controls,
// DEL); with `keepLineBreaks`, TAB, LF and CR stay, for the texts that keep
// several lines (the unsent review, the page setup).
QString withoutControls(const QString &text, bool keepLineBreaks);

// The currency symbol as it is kept: no control characters and at most
// kCurrencySymbolLength characters (whole ones: a character beyond the
// basic plane is not split). Every number the program shows carries it.
inline constexpr int kCurrencySymbolLength = 16;
QString currencySymbol(const QString &text);

} // namespace PreferencesFormat
