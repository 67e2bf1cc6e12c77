#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The review prompt and its state: how often the program was started, whether
// a review was accepted, and the title and text of a review not yet sent.
// The application object stores the state in the preferences file.
namespace moReview {

extern qint64 LaunchCount;
extern bool Reviewed;
extern QString Review_Title;
extern QString Review_Text;

// Whether the rating window is due: never once a review was accepted;
// otherwise at the 15th launch and whenever the count is a multiple of 25
// (0 and negative multiples included).
bool isReviewDue();

// Where a dialog of `dialog` size stands centred on a window at `parent`:
// top first, then left, each half worked out in floating point and the
// result truncated toward zero (-410.5 gives -410). Nothing keeps the result
// on a screen.
QPoint centredPosition(const QRect &parent, const QSize &dialog);

// Called once per launch with the first loan window: when the rating window
// is due, shows it application-modally centred on `parent` and returns once
// it has closed; otherwise does nothing.
void Ask_For_Review(QWidget *parent);

// Centres `dialog` on `parent` (when there is one; otherwise it keeps its
// place) and shows it without an owner window: modally, waiting until it
// closes, or not. A missing dialog is a nil-object failure for the caller.
void Show_Dialog(QWidget *dialog, QWidget *parent, bool modal);

} // namespace moReview
