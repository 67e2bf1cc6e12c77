#include "support/moreview.h"

namespace moReview {

qint64 LaunchCount = 0;
bool Reviewed = false;
QString Review_Title;
QString Review_Text;

bool isReviewDue()
{
    return !Reviewed && (LaunchCount == 15 || (LaunchCount > 0 && LaunchCount % 25 == 0));
}

void Ask_For_Review(QWidget *parent)
{
    Q_UNUSED(parent);
    // The rating window arrives with the support centre; until then the
    // prompt is never shown.
}

} // namespace moReview
