/*
 * Turns a loan window's state into the line format and back. write() emits the keys in kKeys
 * order, numbers as plain digits and texts with their line breaks blanked. read() cuts the bytes
 * into lines, and readLine() matches each key without regard to case and passes its value to
 * apply(). apply() fills one optional member, so a later line with the same key overwrites an
 * earlier one. periodRowFor(), compoundingRowFor() and fieldText() turn the values read into what
 * the window's pop-ups and fields show.
 */
#include "documents/loandocument.h"

#include "documents/documentnumbers.h"
#include "platform/numbermask.h"
#include "platform/numberreading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace LoanDocumentFormat {

namespace {

// Unknown is what keyOf() answers for text that names no key; WindowMaximized and LoanPane are
// recognised only so that their lines are passed over.
enum class Key {
    FileVersion,
    WindowMaximized,
    WindowWidth,
    WindowHeight,
    WindowLeft,
    WindowTop,
    LoanAmount,
    LoanInterest,
    LoanInterestType,
    LoanYears,
    LoanTimesYear,
    LoanCompounding,
    LoanStartDay,
    LoanStartMonth,
    LoanStartYear,
    LoanPane,
    Unknown,
};

struct KeyName
{
    Key key;
    QByteArrayView name;
};

// Every key the reader knows, in the order the writer writes them; the last
// one is recognised and ignored.
constexpr std::array<KeyName, 16> kKeys = {{
    {Key::FileVersion, "FileVersion"},
    {Key::WindowMaximized, "WindowMaximized"},
    {Key::WindowWidth, "WindowWidth"},
    {Key::WindowHeight, "WindowHeight"},
    {Key::WindowLeft, "WindowLeft"},
    {Key::WindowTop, "WindowTop"},
    {Key::LoanAmount, "Loan_Amount"},
    {Key::LoanInterest, "Loan_Interest"},
    {Key::LoanInterestType, "Loan_InterestType"},
    {Key::LoanYears, "Loan_Years"},
    {Key::LoanTimesYear, "Loan_TimesYear"},
    {Key::LoanCompounding, "Loan_Compounding"},
    {Key::LoanStartDay, "Loan_Start_Day"},
    {Key::LoanStartMonth, "Loan_Start_Month"},
    {Key::LoanStartYear, "Loan_Start_Year"},
    {Key::LoanPane, "Loan_Pane"},
}};

// Only A to Z are folded, whatever the locale, so a byte of a multi-byte UTF-8 character can never
// match a letter of an ASCII key.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Keys are ASCII; letter case does not count, nothing else is folded.
Key keyOf(QByteArrayView text)
{
    for (const KeyName &entry : kKeys) {
        if (entry.name.size() != text.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < text.size() && same; ++i)
            same = asciiLower(text[i]) == asciiLower(entry.name[i]);
        if (same)
            return entry.key;
    }
    return Key::Unknown;
}

// Holds a 64-bit count to the int range: 5000000000 becomes 2147483647, not a wrapped value.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

qint64 integerOf(const QString &value)
{
    return NumberReading::readLeadingInt64(value);
}

double amountOf(const QString &value)
{
    const double number = DocumentNumbers::readAmount(value);
    // A non-finite reading becomes 0, so no optional amount ever holds an infinity or NaN.
    return std::isfinite(number) ? number : 0.0;
}

// One value for a line: a TAB, CR or LF would cut it or start a new line.
QByteArray lineValue(const QString &text)
{
    // For example, "1 TAB 000" is written as "1 000".
    QString clean = text;
    clean.replace(QLatin1Char('\t'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean.toUtf8();
}

void appendLine(QByteArray &out, Key key, const QByteArray &value)
{
    for (const KeyName &entry : kKeys) {
        if (entry.key == key) {
            out.append(entry.name.data(), entry.name.size());
            break;
        }
    }
    out.append('\t');
    out.append(value);
    out.append('\n');
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

void apply(LoanDocumentContent &content, Key key, const QString &value)
{
    switch (key) {
    case Key::FileVersion:
        content.version = integerOf(value);
        break;
    case Key::WindowWidth:
        // Clamping in 64 bits before the int cast keeps huge values from wrapping: 100 becomes
        // 540, and 99999 becomes 32000.
        content.width = int(std::clamp<qint64>(integerOf(value), kMinimumWidth, kMaximumSize));
        break;
    case Key::WindowHeight:
        content.height = int(std::clamp<qint64>(integerOf(value), kMinimumHeight, kMaximumSize));
        break;
    case Key::WindowLeft:
        content.left = int(std::clamp<qint64>(integerOf(value), -kPositionLimit, kPositionLimit));
        break;
    case Key::WindowTop:
        content.top = int(std::clamp<qint64>(integerOf(value), -kPositionLimit, kPositionLimit));
        break;
    case Key::LoanAmount:
        content.amount = amountOf(value);
        break;
    case Key::LoanInterest:
        content.interest = amountOf(value);
        break;
    case Key::LoanYears:
        content.years = amountOf(value);
        break;
    case Key::LoanInterestType: {
        const qint64 row = integerOf(value);
        // A row outside 0..2 leaves the optional as it was (empty, or an earlier line's row), so
        // the pop-up keeps its selection; months outside 0..11 are dropped the same way.
        if (row >= 0 && row <= 2)
            content.interestTypeRow = int(row);
        break;
    }
    case Key::LoanTimesYear: {
        // The count is kept even when it has no pop-up row, while periodRow changes only when a
        // row exists: lines of 12 and then 7 leave termsYear at 7 and periodRow at 2.
        const qint64 frequency = integerOf(value);
        content.termsYear = clampToInt(frequency);
        const int row = periodRowFor(frequency);
        if (row >= 0)
            content.periodRow = row;
        break;
    }
    case Key::LoanCompounding: {
        const qint64 frequency = integerOf(value);
        // Likewise 365 gives compounding 365 and compoundingRow 0.
        content.compounding = clampToInt(frequency);
        const int row = compoundingRowFor(frequency);
        if (row >= 0)
            content.compoundingRow = row;
        break;
    }
    case Key::LoanStartDay:
        content.startDay = value;
        break;
    case Key::LoanStartMonth: {
        const qint64 row = integerOf(value);
        if (row >= 0 && row <= 11)
            content.startMonthRow = int(row);
        break;
    }
    case Key::LoanStartYear:
        content.startYear = value;
        break;
    case Key::WindowMaximized: // the window never opens maximised
    case Key::LoanPane:
    case Key::Unknown:
        break;
    }
}

void readLine(LoanDocumentContent &content, QByteArrayView line)
{
    const qsizetype tab = line.indexOf('\t');
    // With no TAB, the whole line is the key and the value stays empty; an empty line matches no
    // key.
    const QByteArrayView keyText = tab < 0 ? line : line.first(tab);
    const Key key = keyOf(keyText);
    // Ignored keys return before any UTF-8 conversion of the value.
    if (key == Key::Unknown || key == Key::LoanPane || key == Key::WindowMaximized)
        return;
    QByteArrayView valueText;
    if (tab >= 0) {
        valueText = line.sliced(tab + 1);
        const qsizetype second = valueText.indexOf('\t');
        // Text after a second TAB is dropped, so "Loan_Years TAB 30 TAB x" reads 30.
        if (second >= 0)
            valueText = valueText.first(second);
    }
    apply(content, key, QString::fromUtf8(valueText));
}

} // namespace

// WindowMaximized is always written as 0 and LoanPane never, so every document has the same 15
// lines in this order; texts go out as the fields showed them.
QByteArray write(const LoanDocument &document)
{
    QByteArray out;
    out.reserve(512);
    appendLine(out, Key::FileVersion, number(kVersion));
    appendLine(out, Key::WindowMaximized, "0");
    appendLine(out, Key::WindowWidth, number(document.width));
    appendLine(out, Key::WindowHeight, number(document.height));
    appendLine(out, Key::WindowLeft, number(document.left));
    appendLine(out, Key::WindowTop, number(document.top));
    appendLine(out, Key::LoanAmount, lineValue(document.amountText));
    appendLine(out, Key::LoanInterest, lineValue(document.interestText));
    appendLine(out, Key::LoanInterestType, number(document.interestType));
    appendLine(out, Key::LoanYears, lineValue(document.yearsText));
    appendLine(out, Key::LoanTimesYear, number(document.termsYear));
    appendLine(out, Key::LoanCompounding, number(document.compounding));
    appendLine(out, Key::LoanStartDay, lineValue(document.startDayText));
    appendLine(out, Key::LoanStartMonth, number(document.startMonth));
    appendLine(out, Key::LoanStartYear, lineValue(document.startYearText));
    return out;
}

LoanDocumentContent read(QByteArrayView bytes)
{
    LoanDocumentContent content;
    if (bytes.size() > kMaximumReadBytes)
        bytes = bytes.first(kMaximumReadBytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        // Each line ends at the first LF or CR; the last line of the input needs no ending.
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        readLine(content, bytes.sliced(start, end - start));
        // A final line ending leaves start equal to size, so no empty line is read after it.
        if (end >= size)
            break;
        start = end + 1;
        if (bytes[end] == '\r' && start < size && bytes[start] == '\n')
            ++start; // CR LF ends one line, not two
    }
    return content;
}

// Payment pop-up rows for the frequencies the pop-up offers; no frequency here maps to row 6, and
// 24 takes row 7.
int periodRowFor(qint64 termsYear)
{
    switch (termsYear) {
    case 52: return 0;
    case 26: return 1;
    case 12: return 2;
    case 4: return 3;
    case 2: return 4;
    case 1: return 5;
    case 24: return 7;
    case 13: return 8;
    case 6: return 9;
    case 3: return 10;
    default: return -1;
    }
}

// Continuous compounding takes row 0 and every payment row moves down by one: 12 gives 3, 3 gives
// 11, and 7 gives -1.
int compoundingRowFor(qint64 compounding)
{
    if (compounding == 365)
        return 0;
    const int row = periodRowFor(compounding);
    return row < 0 ? -1 : row + 1;
}

QString fieldText(double value)
{
    // The mask shows two or three decimals; when its text reads back as the value, that text is
    // enough.
    static const QString mask = QStringLiteral("###,###,###,##0.00#");
    const QString shown = formatWithMask(value, mask);
    if (!std::isfinite(value) || NumberReading::readLocale(shown) == value)
        return shown;
    // The decimals of the shortest text that reads back as this value.
    char buffer[400];
    // to_chars without a precision writes the shortest fixed text that reads back exactly; 400
    // bytes hold the fixed form of any finite double. fabs drops the sign, which does not count
    // toward the decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed);
    const std::string_view digits(buffer, size_t(result.ptr - buffer));
    const size_t point = digits.find('.');
    const qsizetype decimals = point == std::string_view::npos ? 0 : qsizetype(digits.size() - point - 1);
    // A failed conversion, or three decimals or fewer, keeps the mask's text, since that text
    // already shows three.
    if (result.ec != std::errc() || decimals <= 3)
        return shown;
    // Two fixed decimals plus decimals - 2 optional ones: for 20.0833333, decimals is 7 and the
    // mask ends in "0.00#####".
    return formatWithMask(value, QStringLiteral("###,###,###,##0.00") + QString(decimals - 2, QLatin1Char('#')));
}

} // namespace LoanDocumentFormat
