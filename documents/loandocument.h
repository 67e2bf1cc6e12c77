#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A loan document (".loan") is the saved form of one loan window: its
// inputs and its size and position, as UTF-8 text of "key TAB value" lines.
// This file is the whole format for both directions, without widgets: the
// window fills a LoanDocument to save and applies a LoanDocumentContent after
// opening.

// What a save writes: the window's values as they stand.
struct LoanDocument
{
    // The content area of the window, in global coordinates.
    int width = 540;
    int height = 529;
    int left = 0;
    int top = 0;

    // The texts of the amount, rate and years fields exactly as they show
    // them (grouped when not focused, plain while being edited).
    QString amountText;
    QString interestText;
    QString yearsText;

    int interestType = 0;   // row of the interest-type pop-up: 0 Nominal, 1 Effective, 2 Compounded
    int termsYear = 12;     // payments per year (the window's TermsYear)
    int compounding = 12;   // compounding periods per year, 365 for continuous
    QString startDayText;   // the day field's text as typed
    int startMonth = 0;     // row of the month pop-up, 0 January .. 11 December
    QString startYearText;  // the year field's text as typed
};

// What an opened document asks of the new window. Every member that is
// empty (std::nullopt) stands for a line the file did not hold (or held with
// an unusable row): the window keeps what it had for it, its new-window
// defaults. Where a key occurs more than once the lines are applied in file
// order, so the content is what the last of them leaves.
struct LoanDocumentContent
{
    // The format version; 0 when the file names none.
    qint64 version = 0;

    // The size, already raised to the window's minimum (540 x 500) and held
    // to its maximum (32000 x 32000).
    std::optional<int> width;
    std::optional<int> height;

    // The stored position, 0 for a missing line, held to +/-16,777,216 (far
    // beyond any screen, so the screen check answers as it would for the
    // stored value). The window hands both to moToolbox::Screen_ValidCoordinates
    // and, when that passes, takes the (raised) left, and the (raised) top
    // only when topMayApply() and it is 100 or more.
    int left = 0;
    int top = 0;
    bool topMayApply() const { return version >= 2; }

    // The amount, rate and years, read leniently (any locale's grouping and
    // decimal characters); 0 for an empty or unreadable value or one too
    // large for a double. The field shows fieldText() of it.
    std::optional<double> amount;
    std::optional<double> interest;
    std::optional<double> years;

    // Rows to select in the interest-type (0..2) and month (0..11) pop-ups.
    // A stored row that the pop-up does not have is dropped here, so the
    // pop-up keeps the row it had, as it does for a frequency it does not
    // offer.
    std::optional<int> interestTypeRow;
    std::optional<int> startMonthRow;

    // Payments and compounding periods per year. termsYear / compounding is
    // the value the window's property takes, whatever it is (7 is kept as 7;
    // 0 makes the silent recomputation find the input incomplete); it is
    // held to the int range. periodRow / compoundingRow is the pop-up row of
    // the last stored value that has one (see periodRowFor()). The window
    // selects the row first (its selection handling sets the property from
    // the row) and then sets the property, so that a value without a row
    // leaves the pop-up where it was while the property takes the value.
    std::optional<int> termsYear;
    std::optional<int> periodRow;
    std::optional<int> compounding;
    std::optional<int> compoundingRow;

    // The start day and year texts, copied unchanged (the fields cut them to
    // their lengths of 2 and 4 characters).
    std::optional<QString> startDay;
    std::optional<QString> startYear;

    bool operator==(const LoanDocumentContent &other) const = default;
};

namespace LoanDocumentFormat {

inline constexpr int kVersion = 2;
inline constexpr int kMinimumWidth = 540;
inline constexpr int kMinimumHeight = 500;
inline constexpr int kMaximumSize = 32000;
inline constexpr int kPositionLimit = 1 << 24;
// Reading stops after this many bytes: a document is a few hundred bytes,
// and a huge file picked by mistake must not stall the program.
inline constexpr qint64 kMaximumReadBytes = 1 << 20;

// The 15 lines of a document, in their fixed order, each "key TAB value"
// ended by a line feed, UTF-8 without a byte-order mark. A TAB, CR or LF
// inside a text is written as a blank, so that no value can end early or
// add a line of its own.
QByteArray write(const LoanDocument &document);

// Reads a document's bytes. Never fails: lines with unknown keys, empty
// lines, text without a TAB and damaged bytes are passed over; an empty
// input gives an empty content (version 0). Lines end at LF, CR or CRLF; the
// key is the text before the first TAB and matches without regard to letter
// case (blanks are part of it, so " FileVersion" matches nothing); the value
// ends at the second TAB. A leading byte-order mark is skipped. Only the
// first kMaximumReadBytes are looked at.
LoanDocumentContent read(QByteArrayView bytes);

// The payment pop-up row for a number of payments per year, and the
// compounding pop-up row for a number of compounding periods; -1 when the
// pop-up offers no such frequency (continuous compounding, 365, has only a
// compounding row).
int periodRowFor(qint64 termsYear);
int compoundingRowFor(qint64 compounding);

// The text the amount, rate and years fields show for an opened value: the
// fields' unfocused mask "###,###,###,##0.00#" in the default locale, with
// as many more decimals as the value has when three would change it. So a
// term solved to 241 monthly payments, saved as 20.0833333, opens as
// 20.0833333 and not as 20.083 (240 payments).
QString fieldText(double value);

} // namespace LoanDocumentFormat
