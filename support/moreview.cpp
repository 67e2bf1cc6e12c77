/*
 * Keeps the review prompt's shared state in namespace globals and decides from the launch count
 * when to show the review dialog. Show_Dialog places the window with centredPosition. It then
 * shows it, runs a QDialog's own loop, or pumps events until a plain widget is hidden or
 * destroyed.
 */
#include "support/moreview.h"

#include "platform/exceptions.h"
#include "support/dlg_review.h"

#include <QApplication>
#include <QPointer>

#include <cmath>

namespace moReview {

qint64 LaunchCount = 0;
bool Reviewed = false;
QString Review_Title;
QString Review_Text;

bool isReviewDue()
{
    if (Reviewed)
        return false;
    // Example: 15 is due by the first test and 50 as a multiple of 25, while 30 is not.
    return LaunchCount == 15 || LaunchCount % 25 == 0;
}

QPoint centredPosition(const QRect &parent, const QSize &dialog)
{
    const double top = std::trunc(double(parent.top()) + parent.height() / 2.0 - dialog.height() / 2.0);
    const double left = std::trunc(double(parent.left()) + parent.width() / 2.0 - dialog.width() / 2.0);
    return QPoint(int(left), int(top));
}

void Ask_For_Review(QWidget *parent)
{
    if (!isReviewDue())
        return;
    Show_Dialog(Dlg_Review::instance(), parent, true);
}

void Show_Dialog(QWidget *dialog, QWidget *parent, bool modal)
{
    QWidget *window = Exceptions::nonNull(dialog);
    // The parent only serves for centring: the dialog is a window of its
    // own, never a sheet of the parent. Positions are those of the content
    // areas.
    if (parent)
        window->setGeometry(QRect(centredPosition(parent->geometry(), window->size()), window->size()));
    if (!modal) {
        window->show();
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    if (auto *asDialog = qobject_cast<QDialog *>(window)) {
        asDialog->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    window->show();
    // The QPointer ends the loop when the widget is destroyed during the wait, not only when it is
    // hidden.
    while (guard && guard->isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace moReview
