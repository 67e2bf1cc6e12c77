/*
 * Holds the review window's rules that need no widgets, each a free function or a small value type
 * that the window calls and draws from. The window title, the counter's mark-up and the button
 * places are computed from localised text and measured widths. StarRow keeps the hover and click
 * state that decides each star's picture. A submission becomes fields for WebForms, is posted to
 * submissionPath(), and outcomeOf() reads the reply; thankYouMessage() builds the alert text once
 * the review is accepted.
 */
#include "support/reviewform.h"

#include "support/ratingsummary.h"
#include "support/supportservice.h"

#include <algorithm>

namespace ReviewForm {

QString windowTitle(const QString &localised)
{
    // Only line breaks at the very end are dropped, so "Rate\r\n" gives "Rate", a break in the
    // middle stays, and an empty text stays empty.
    qsizetype end = localised.size();
    while (end > 0 && (localised.at(end - 1) == QLatin1Char('\n') || localised.at(end - 1) == QLatin1Char('\r')))
        --end;
    return localised.left(end);
}

qint64 characterCount(QStringView text)
{
    qint64 count = 0;
    // A pair counts once and a lone low surrogate counts once too, so "a" followed by one emoji
    // (three UTF-16 units) gives 2.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The second half of a surrogate pair belongs to the character its
        // first half began.
        if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
            continue;
        ++count;
    }
    return count;
}

QString counterMarkup(qint64 remaining, const QString &localised)
{
    const QString placeholder = QStringLiteral("%1");
    QString head = localised;
    QString tail;
    const qsizetype first = localised.indexOf(placeholder);
    // Worked case: "%1 left" gives an empty head and the tail " left"; "a %1 b %1 c" gives the
    // head "a " and the tail " b ", and " c" is never shown.
    if (first >= 0) {
        head = localised.left(first);
        const qsizetype from = first + placeholder.size();
        const qsizetype second = localised.indexOf(placeholder, from);
        tail = second < 0 ? localised.mid(from) : localised.mid(from, second - from);
    }

    auto tag = [](const char *colour) {
        return QStringLiteral("<font color=\"%1\" face=\"Arial, Helvetica, Verdana\" size=\"11\">")
            .arg(QLatin1String(colour));
    };
    const QString words = tag("#717980");
    // The number's colour depends only on the sign: 0 and any negative count take the second
    // colour.
    const QString number = tag(remaining > 0 ? "#003DB8" : "#C83400");
    const QString end = QStringLiteral("</font>");
    return words + head + end + number + QString::number(remaining) + end + words + tail + end;
}

ButtonPlaces bottomButtons(int windowWidth, qint64 submitCaptionWidth, qint64 cancelCaptionWidth)
{
    // 20 points of padding, held between 100 and 100000, so a narrow caption of 50 still gives a
    // 100-wide button and a huge or negative measure cannot overflow int.
    auto widthFor = [](qint64 measure) { return int(std::clamp<qint64>(measure + 20, 100, 100000)); };
    ButtonPlaces places;
    places.submitWidth = widthFor(submitCaptionWidth);
    // Submit is placed first because Cancel's left edge is measured from it: in a 600-wide window
    // a 50-point Submit caption gives width 100 at left 480, and a 120-point Cancel caption gives
    // width 140 at 480 - 140 - 21 = 319.
    places.submitLeft = windowWidth - places.submitWidth - 20;
    places.cancelWidth = widthFor(cancelCaptionWidth);
    places.cancelLeft = places.submitLeft - places.cancelWidth - 21;
    return places;
}

bool StarRow::enter(qint64 k)
{
    // Once a rating is chosen the preview is frozen; the false return tells the caller there is
    // nothing to redraw.
    if (finalRating != 0)
        return false;
    preSelected = k;
    return true;
}

void StarRow::press(qint64 k)
{
    // Pressing again, also on another star, simply overwrites the rating; nothing ever returns it
    // to 0.
    finalRating = k;
}

StarRow::Picture StarRow::picture(qint64 k) const
{
    // The chosen rating wins: with finalRating 3, stars 1 to 3 are On and preSelected is ignored,
    // so the Blue case is reached only while nothing is chosen.
    if (finalRating >= k)
        return Picture::On;
    if (preSelected >= k && finalRating == 0)
        return Picture::Blue;
    return Picture::Off;
}

QString StarRow::pictureName(qint64 k) const
{
    switch (picture(k)) {
    case Picture::On:
        return QStringLiteral("Icon_Star_Rating_on");
    case Picture::Blue:
        return QStringLiteral("Icon_Star_Rating_blue");
    case Picture::Off:
        break;
    }
    return QStringLiteral("Icon_Star_Rating_off");
}

QString productNumber()
{
    return QStringLiteral("2");
}

QList<WebForms::FormField> fields(const Entry &entry)
{
    return {
        {QStringLiteral("sku"), productNumber()},
        {QStringLiteral("score"), QString::number(entry.score)},
        {QStringLiteral("title"), entry.title},
        {QStringLiteral("review"), entry.review},
        {QStringLiteral("language"), entry.language},
        {QStringLiteral("name"), entry.name},
        {QStringLiteral("email"), entry.email},
        {QStringLiteral("source"), QStringLiteral("Brellum")},
        {QStringLiteral("public"), entry.anonymous ? QStringLiteral("0") : QStringLiteral("1")},
    };
}

QString submissionPath()
{
    return QStringLiteral("/store/add_rating_and_review.php");
}

QString summaryPathTemplate()
{
    return QStringLiteral("/store/get_rating_and_review_data.php?sku=[SKU]");
}

QString summaryPlaceholder()
{
    return QStringLiteral("[SKU]");
}

Outcome outcomeOf(const ServiceReply &reply)
{
    if (!reply.complete)
        return Outcome::Failed;
    // The body is decoded as UTF-8 and must equal "1" exactly, so "1\n" or " 1" counts as Refused;
    // the HTTP status is never looked at.
    return QString::fromUtf8(reply.body) == QLatin1String("1") ? Outcome::Accepted : Outcome::Refused;
}

QString thankYouMessage(qint64 score, const QString &title)
{
    return RatingSummary::starString(score) + QStringLiteral(" - ") + title;
}

} // namespace ReviewForm
