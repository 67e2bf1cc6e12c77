#pragma once

#include <QString>

#include <optional>

// The product's average rating and number of reviews, as the web service
// answers them ("4.3;127") and as the review window shows them beside its
// stars. Plain code without widgets.
namespace RatingSummary {

// What the service answered, read.
struct Figures
{
    double average = 0.0;
    qint64 count = 0;
};

// The texts of the two labels.
struct Labels
{
    QString rating; // "4.3 ★★★★☆", or "☆☆☆☆☆" with no reviews
    QString count;  // "127 reviews", "1 review", "No Reviews"
};

// Five star characters, `lit` black stars (U+2605) and then white ones
// (U+2606); `lit` is taken within 0 to 5.
QString starString(qint64 lit);

// How many stars an average earns, in contiguous bands: below 1.5 one,
// below 2.5 two, below 3.5 three, below 4.5 four, else five.
int starsForAverage(double average);

// Reads a reply of the form "average;count" (further ";" fields are not
// read, blanks and line ends around a field are). Nothing when the reply
// is anything else (an error page, an empty body, garbage) or when the
// average is negative: then no rating is shown at all. The count may
// carry decimals, which are cut off (1.9 reviews is one); it is kept
// within 0 and a bound far above any real count before it becomes whole.
std::optional<Figures> parse(const QString &body);

// The label texts for the figures, in the running localisation and with
// the separators of the default locale: the average with one decimal and
// no leading zero below 1 (".8"), a blank and its stars; the count grouped
// by thousands. A count of 0 gives five white stars and "No Reviews".
Labels labels(const Figures &figures);

// parse() and then labels(): nothing when the labels are to stay hidden.
std::optional<Labels> labelsForReply(const QString &body);

} // namespace RatingSummary
