/*
 * Sends one form through the support service and blocks until it answers, keeping the caller's
 * window marked busy meanwhile. It hands the reply back only when that window outlived the wait.
 */
#include "support/formsending.h"

#include "support/webforms.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace FormSending {

std::optional<ServiceReply> postAndWait(QWidget *window, bool &sending, QAbstractButton *submit,
                                        QAbstractButton *cancel, const QString &path, const QString &boundary,
                                        const QByteArray &body, int timeoutMs)
{
    sending = true;
    submit->setEnabled(false);
    cancel->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QWidget> guard(window);
    ServiceReply reply = supportService().post(WebForms::serviceAddress(path), body,
                                               WebForms::formContentType(boundary), timeoutMs);
    // The cursor is restored before the window check, so the wait cursor goes away even when the
    // window is gone.
    QGuiApplication::restoreOverrideCursor();
    if (!guard)
        return std::nullopt;
    sending = false;
    cancel->setEnabled(true);
    return reply;
}

} // namespace FormSending
