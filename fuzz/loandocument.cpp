// Feeds arbitrary bytes to the loan document reader. It may not crash or
// hang, what it gives must lie within the ranges the window relies on, and
// a window filled from it must save a sound document that reads back the
// same.
#include "documents/loandocument.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Fills a save the way a window would: missing members keep the window's defaults, the amount
// field starts as "0.00" while rate and years start empty, and values read are shown through
// fieldText().
LoanDocument windowFrom(const LoanDocumentContent &c)
{
    LoanDocument w;
    w.amountText = QStringLiteral("0.00");
    if (c.width)
        w.width = *c.width;
    if (c.height)
        w.height = *c.height;
    w.left = c.left;
    w.top = c.top;
    if (c.amount)
        w.amountText = LoanDocumentFormat::fieldText(*c.amount);
    if (c.interest)
        w.interestText = LoanDocumentFormat::fieldText(*c.interest);
    if (c.years)
        w.yearsText = LoanDocumentFormat::fieldText(*c.years);
    if (c.interestTypeRow)
        w.interestType = *c.interestTypeRow;
    if (c.termsYear)
        w.termsYear = *c.termsYear;
    if (c.compounding)
        w.compounding = *c.compounding;
    if (c.startDay)
        w.startDayText = *c.startDay;
    if (c.startMonthRow)
        w.startMonth = *c.startMonthRow;
    if (c.startYear)
        w.startYearText = *c.startYear;
    return w;
}

void checkRanges(const LoanDocumentContent &c)
{
    using namespace LoanDocumentFormat;
    // Sizes must lie in the ranges apply() clamps to; a stored width of 1, for one, reads as 540.
    check(!c.width || (*c.width >= kMinimumWidth && *c.width <= kMaximumSize));
    check(!c.height || (*c.height >= kMinimumHeight && *c.height <= kMaximumSize));
    check(c.left >= -kPositionLimit && c.left <= kPositionLimit);
    check(c.top >= -kPositionLimit && c.top <= kPositionLimit);
    for (const auto &amount : {c.amount, c.interest, c.years})
        check(!amount || std::isfinite(*amount));
    check(!c.interestTypeRow || (*c.interestTypeRow >= 0 && *c.interestTypeRow <= 2));
    check(!c.startMonthRow || (*c.startMonthRow >= 0 && *c.startMonthRow <= 11));
    // periodRowFor() never answers 6, so compoundingRowFor() never answers 7.
    check(!c.periodRow || (*c.periodRow >= 0 && *c.periodRow <= 10 && *c.periodRow != 6));
    check(!c.compoundingRow || (*c.compoundingRow >= 0 && *c.compoundingRow <= 11
                                && *c.compoundingRow != 7));
}

void checkSound(const QByteArray &bytes)
{
    // chopped(1) drops the last LF, so that split() gives exactly the written lines, each holding
    // one key TAB.
    check(bytes.endsWith('\n') && !bytes.contains('\r'));
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    check(lines.size() == 15);
    for (const QByteArray &line : lines)
        check(line.count('\t') == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LoanDocumentContent first = LoanDocumentFormat::read(bytes);
    checkRanges(first);

    const QByteArray saved = LoanDocumentFormat::write(windowFrom(first));
    checkSound(saved);
    const LoanDocumentContent second = LoanDocumentFormat::read(saved);
    checkRanges(second);
    // Whatever the input named, the saved document names version 2, and a payments count such as 7
    // survives a save even without a pop-up row.
    check(second.version == LoanDocumentFormat::kVersion);
    check(second.termsYear == windowFrom(first).termsYear);

    // Once a window has shown the document (empty texts become "0.00"),
    // saving and opening it changes nothing any more.
    const QByteArray shown = LoanDocumentFormat::write(windowFrom(second));
    // The second round must be a fixed point: fieldText() of a value read has to read back as that
    // same value, or third would differ from second.
    const LoanDocumentContent third = LoanDocumentFormat::read(shown);
    check(third == second);
    // Writing again from the third content must give the very same bytes.
    check(LoanDocumentFormat::write(windowFrom(third)) == shown);
    return 0;
}
