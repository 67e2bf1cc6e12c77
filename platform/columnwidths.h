#pragma once

#include <QList>
#include <QString>

// Column widths written as a list such as "10%,15%,*,15%": a percentage of
// the width on offer, a plain number of pixels, or "*" for a share of what
// the others leave (several "*" share it equally). Lists hold as many
// entries as the view has columns; missing entries count as "*".
namespace ColumnWidths {

// The widths in pixels for `available` pixels. Percentages are rounded
// down; the last "*" column also takes what the rounding left over, so that
// with at least one "*" the widths add up to `available` whenever the
// fixed parts fit. A width never goes below 0.
QList<int> compute(const QString &widths, int columns, int available);

} // namespace ColumnWidths
