#pragma once

#include <QString>

class QWidget;

// The review prompt's state: how often the program was started, whether a
// review was accepted, and the title and text of a review not yet sent.
// Stored in the preferences file by the application object.
namespace moReview {

extern qint64 LaunchCount;
extern bool Reviewed;
extern QString Review_Title;
extern QString Review_Text;

// Offers the rating window when it is due (the 15th launch and every 25th),
// modally, centred on `parent`.
void Ask_For_Review(QWidget *parent);

// Whether the rating window is due for the current launch count.
bool isReviewDue();

} // namespace moReview
