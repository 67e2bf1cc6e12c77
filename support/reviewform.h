#pragma once

#include "support/webforms.h"

#include <QList>
#include <QString>
#include <QStringView>

struct ServiceReply;

// The rules of the rate-and-review window that need no widgets: the
// remaining-characters counter, the places of the two bottom buttons, the
// row of five stars, the fields a review sends and how the service's answer
// is taken.
namespace ReviewForm {

// ---- Title -------------------------------------------------------------------

// The localised title text without the line breaks it ends with.
QString windowTitle(const QString &localised);

// ---- Remaining-characters counter ----------------------------------------------

// The review length the counter counts down from.
constexpr qint64 kReviewLength = 1024;

// Characters as the user sees them: code points, so a character outside
// the Basic Multilingual Plane (an emoji) counts once.
qint64 characterCount(QStringView text);

// The counter's mark-up for `remaining` characters left, from the localised
// text with its "%1": the words before and after the number in grey, the
// number in blue while above 0, else in red; 11-point Arial. Only the
// first "%1" is filled: words after a second one are left out; a text
// without "%1" shows whole before the number.
QString counterMarkup(qint64 remaining, const QString &localised);

// ---- Bottom buttons -------------------------------------------------------------

struct ButtonPlaces
{
    int submitLeft = 0;
    int submitWidth = 0;
    int cancelLeft = 0;
    int cancelWidth = 0;
};

// Each button as wide as its caption's measure plus 20, at least 100;
// Submit ends 20 points inside the window's right edge, Cancel stands 21
// points to its left.
ButtonPlaces bottomButtons(int windowWidth, qint64 submitCaptionWidth, qint64 cancelCaptionWidth);

// ---- Stars -----------------------------------------------------------------------

// The row of five stars: the rating clicked (0 none yet) and, while none is,
// the star the mouse last entered (0 none yet). Nothing sets either back.
struct StarRow
{
    enum class Picture { Off, Blue, On };

    qint64 finalRating = 0;
    qint64 preSelected = 0;

    // The mouse entered star k: previews it while no rating is chosen.
    // Answers whether anything changed, i.e. whether the stars need drawing.
    bool enter(qint64 k);
    // A press on star k chooses it, also when it was chosen already.
    void press(qint64 k);
    // What star k shows.
    Picture picture(qint64 k) const;
    // The name of that picture among the program's pictures.
    QString pictureName(qint64 k) const;
};

// ---- Submission -------------------------------------------------------------------

// What the user entered, read from the window.
struct Entry
{
    qint64 score = 0;
    QString title;
    QString review;
    QString language;
    QString name;
    QString email;
    bool anonymous = false;
};

// The nine fields of a review in the order the service expects: sku "2",
// score, title, review, language, name, email, source "Brellum", public
// ("0" anonymous, "1" not). Name and e-mail go as typed either way.
QList<WebForms::FormField> fields(const Entry &entry);

// The review-submission address on the service.
QString submissionPath();
// The rating-summary address template and its placeholder.
QString summaryPathTemplate();
QString summaryPlaceholder();
// The product's number at the service.
QString productNumber();

enum class Outcome {
    Accepted, // the reply's body is exactly "1", whatever the status
    Refused,  // a complete reply with any other body
    Failed,   // no complete reply: no connection, certificate refused, time-out
};
Outcome outcomeOf(const ServiceReply &reply);

// The thank-you alert's message: the rating's stars, " - " and the title.
QString thankYouMessage(qint64 score, const QString &title);

} // namespace ReviewForm
