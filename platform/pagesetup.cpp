/*
 * Turns a PageSetup into a line-based text and back. encode writes a fixed header line followed by
 * key=value lines, with sizes and margins in millimetres. decode checks the header and gathers the
 * key lines into a hash. It then rebuilds a QPageLayout from size, orientation and margins, and
 * returns nothing when the header, size or margins cannot be read.
 */
#include "platform/pagesetup.h"

#include <QHash>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

namespace {
constexpr auto kHeader = "BrellumPageSetup 1";

QString number(qreal value)
{
    return QString::number(value, 'g', 10);
}

std::optional<qreal> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // always "." as decimal point
    // Negative values, non-finite values and anything above 100000 mm are refused, so a margin of
    // 0 passes here while a width of 0 is refused later by decode.
    if (!ok || !qIsFinite(value) || value < 0 || value > 100000)
        return std::nullopt;
    return value;
}
} // namespace

PageSetup PageSetup::defaults()
{
    return {QString(), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter)};
}

namespace PageSetupText {

QString encode(const PageSetup &setup)
{
    const QPageLayout &layout = setup.layout;
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QStringList lines;
    lines << QString::fromLatin1(kHeader);
    QString printer = setup.printerName;
    // Line breaks are removed so the printer name cannot split into further key lines.
    printer.remove(QLatin1Char('\n'));
    printer.remove(QLatin1Char('\r'));
    lines << QStringLiteral("printer=") + printer;
    lines << QStringLiteral("paper=") + layout.pageSize().key();
    lines << QStringLiteral("size=%1x%2").arg(number(size.width()), number(size.height()));
    lines << QStringLiteral("orientation=")
                 + (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                   : QStringLiteral("portrait"));
    lines << QStringLiteral("margins=%1,%2,%3,%4")
                 .arg(number(margins.left()), number(margins.top()), number(margins.right()),
                      number(margins.bottom()));
    return lines.join(QLatin1Char('\n'));
}

std::optional<PageSetup> decode(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != QLatin1String(kHeader))
        return std::nullopt;
    QHash<QString, QString> values;
    for (const QString &line : lines.mid(1)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without "=" or starting with it are ignored; a repeated key keeps its last value,
        // since insert replaces the earlier one.
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }

    const QStringList size = values.value(QStringLiteral("size")).split(QLatin1Char('x'));
    const QStringList margins = values.value(QStringLiteral("margins")).split(QLatin1Char(','));
    // A missing key yields an empty string that splits into one part, so a text without size or
    // margins fails here; "210x297" gives two parts.
    if (size.size() != 2 || margins.size() != 4)
        return std::nullopt;
    const auto width = readNumber(size.at(0));
    const auto height = readNumber(size.at(1));
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    qreal m[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = readNumber(margins.at(i));
        if (!value)
            return std::nullopt;
        m[i] = *value;
    }

    // FuzzyMatch lets a size close to a standard paper be taken as that paper. An orientation
    // other than exactly "landscape" gives portrait.
    QPageSize pageSize(QSizeF(*width, *height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QString orientation = values.value(QStringLiteral("orientation"));
    PageSetup setup;
    setup.printerName = values.value(QStringLiteral("printer"));
    setup.layout = QPageLayout(pageSize,
                               orientation == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                               QMarginsF(), QPageLayout::Millimeter);
    // Margins that do not fit the paper are left at none rather than refused.
    setup.layout.setMinimumMargins(QMarginsF());
    setup.layout.setMargins(QMarginsF(m[0], m[1], m[2], m[3]));
    return setup;
}

} // namespace PageSetupText
