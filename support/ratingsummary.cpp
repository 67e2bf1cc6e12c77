/*
 * Reads the service's "average;count" rating reply into numbers and turns them into the two label
 * texts. readNumber checks each field against a strict decimal pattern before converting it, and
 * parse then clamps the count. labels picks the star row and count wording from the figures, and
 * labelsForReply chains the two steps.
 */
#include "support/ratingsummary.h"

#include "platform/numbermask.h"
#include "texts/texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace RatingSummary {

namespace {

// A plain decimal number with "." as the point, as the service writes it.
std::optional<double> readNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = field.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Far above any count of reviews, and still a whole number that a signed
// 64-bit integer holds exactly.
constexpr double kLargestCount = 1e18;

} // namespace

QString starString(qint64 lit)
{
    const qint64 n = std::clamp<qint64>(lit, 0, 5);
    return QString(qsizetype(n), QChar(0x2605)) + QString(qsizetype(5 - n), QChar(0x2606));
}

int starsForAverage(double average)
{
    if (average < 1.5)
        return 1;
    if (average < 2.5)
        return 2;
    if (average < 3.5)
        return 3;
    if (average < 4.5)
        return 4;
    // Averages above 5 also land here.
    return 5;
}

std::optional<Figures> parse(const QString &body)
{
    const QStringList fields = body.split(QLatin1Char(';'));
    // A body without ";" is a single field and is refused.
    if (fields.size() < 2)
        return std::nullopt;
    const std::optional<double> average = readNumber(fields.at(0));
    const std::optional<double> count = readNumber(fields.at(1));
    if (!average || !count || *average < 0.0)
        return std::nullopt;
    Figures figures;
    figures.average = *average;
    // Example: "2.9" becomes 2 and "-3" becomes 0.
    figures.count = qint64(std::trunc(std::clamp(*count, 0.0, kLargestCount)));
    return figures;
}

Labels labels(const Figures &figures)
{
    Labels result;
    // A zero count is checked first, so no average is shown, whatever value came with it.
    if (figures.count == 0) {
        result.rating = starString(0);
        result.count = GenericStrings::kNoReviews();
        return result;
    }
    result.rating = NumberMask(QStringLiteral("#.0")).format(figures.average) + QLatin1Char(' ')
        + starString(starsForAverage(figures.average));
    if (figures.count == 1) {
        result.count = GenericStrings::kOneReview();
    } else {
        const QString number = NumberMask(QStringLiteral("###,###,###")).format(double(figures.count));
        // Only the first "%1" in the localised text is replaced by the grouped number.
        result.count = Texts::replaceFirst(GenericStrings::kReviews(), QStringLiteral("%1"), number);
    }
    return result;
}

std::optional<Labels> labelsForReply(const QString &body)
{
    const std::optional<Figures> figures = parse(body);
    if (!figures)
        return std::nullopt;
    return labels(*figures);
}

} // namespace RatingSummary
