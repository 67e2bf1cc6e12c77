#pragma once

#include "support/supportservice.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QAbstractButton;
class QWidget;

namespace FormSending {

// Posts a form to the web service and waits for its answer. While the wait
// lasts the wait cursor is up, `sending` is true and both buttons are off,
// so that nothing closes the window or sends again meanwhile; afterwards
// `sending` is false and Cancel is on again (the window decides about its
// Submit button). No answer at all when the window went away during the
// wait: the caller must then touch nothing of it.
std::optional<ServiceReply> postAndWait(QWidget *window, bool &sending, QAbstractButton *submit,
                                        QAbstractButton *cancel, const QString &path, const QString &boundary,
                                        const QByteArray &body, int timeoutMs);

} // namespace FormSending
