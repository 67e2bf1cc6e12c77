/*
 * Turns a width list into pixel widths in two passes. First each percentage or pixel entry is
 * parsed and rounded down, then whatever remains of the available width is split among the "*"
 * columns.
 */
#include "platform/columnwidths.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ColumnWidths {

namespace {

struct Entry
{
    enum Kind { Percent, Pixels, Rest } kind = Rest;
    double value = 0;
};

// Empty text, "*" and any text that does not read as a finite number all become Rest entries, and
// negative numbers count as 0.
Entry parseEntry(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("*"))
        return {};
    bool ok = false;
    if (t.endsWith(QLatin1Char('%'))) {
        const double percent = t.chopped(1).trimmed().toDouble(&ok);
        if (ok && std::isfinite(percent))
            return {Entry::Percent, std::max(0.0, percent)};
        return {};
    }
    const double pixels = t.toDouble(&ok);
    if (ok && std::isfinite(pixels))
        return {Entry::Pixels, std::max(0.0, pixels)};
    return {};
}

} // namespace

QList<int> compute(const QString &widths, int columns, int available)
{
    columns = std::max(0, columns);
    available = std::max(0, available);
    const QStringList parts = widths.split(QLatin1Char(','));
    QList<Entry> entries;
    for (int c = 0; c < columns; ++c)
        entries.append(c < parts.size() ? parseEntry(parts.at(c)) : Entry());

    QList<int> result(columns, 0);
    qint64 used = 0;
    int restColumns = 0;
    int lastRest = -1;
    for (int c = 0; c < columns; ++c) {
        const Entry &e = entries.at(c);
        if (e.kind == Entry::Rest) {
            ++restColumns;
            lastRest = c;
            continue;
        }
        const double exact = e.kind == Entry::Percent ? available * e.value / 100.0 : e.value;
        // The cap at 1e9 keeps the conversion to int in range for huge entries.
        result[c] = int(std::min<double>(std::floor(exact), 1e9));
        used += result[c];
    }
    if (restColumns > 0) {
        // When the fixed widths exceed the available width, the rest is 0 and every "*" column
        // gets 0.
        const qint64 rest = std::max<qint64>(0, available - used);
        const int share = int(rest / restColumns);
        for (int c = 0; c < columns; ++c) {
            if (entries.at(c).kind == Entry::Rest)
                result[c] = share;
        }
        // The last Rest column takes the remainder. For example, 100 pixels over three "*" columns
        // gives a share of 33, and the last column gets 100 - 33*2 = 34.
        result[lastRest] = int(rest - qint64(share) * (restColumns - 1));
    }
    return result;
}

} // namespace ColumnWidths
