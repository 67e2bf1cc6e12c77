#include "support/httpsupportservice.h"

#include "platform/httpconnection.h"
#include "platform/networkaccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace {

using std::chrono::milliseconds;

// The POSTs of the program's network manager that are still under way.
// The manager owns the replies it makes, as its children.
QList<QPointer<QNetworkReply>> postsUnderWay()
{
    QList<QPointer<QNetworkReply>> posts;
    const QList<QNetworkReply *> replies =
        NetworkAccess::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (reply->operation() == QNetworkAccessManager::PostOperation && reply->isRunning())
            posts.append(reply);
    }
    return posts;
}

QString describe(const HttpError &error)
{
    return QStringLiteral("%1 (error %2)").arg(error.text).arg(error.number);
}

} // namespace

void HttpSupportService::get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply,
                             FailureHandler onFailure)
{
    if (!context || !onReply)
        return;
    const milliseconds limit = timeoutMs > 0 ? milliseconds(timeoutMs) : NetworkAccess::getTimeout();

    auto *connection = new HttpConnection(context);
    connection->setTimeout(limit);

    // The connection's own time-out counts silence only; a server that
    // trickles its reply is cut off when the whole request is over time.
    auto *clock = new QTimer(connection);
    clock->setSingleShot(true);
    QObject::connect(clock, &QTimer::timeout, connection, [connection, onFailure] {
        connection->abort();
        connection->deleteLater();
        if (onFailure) {
            const FailureHandler handler = onFailure;
            handler(QStringLiteral("No complete reply within the time allowed"));
        }
    });

    QObject::connect(connection, &HttpConnection::contentReceived, connection,
                     [connection, onReply](const QUrl &, int status, const QByteArray &body) {
                         connection->deleteLater();
                         ServiceReply reply;
                         reply.complete = true;
                         reply.status = status;
                         reply.body = body;
                         // The handler may well destroy the context, and this
                         // connection with it: nothing here is touched after it.
                         const ReplyHandler handler = onReply;
                         handler(reply);
                     });
    QObject::connect(connection, &HttpConnection::failed, connection,
                     [connection, onFailure](const HttpError &error) {
                         connection->deleteLater();
                         // As with a reply, the handler may destroy the context.
                         if (onFailure) {
                             const FailureHandler handler = onFailure;
                             handler(describe(error));
                         }
                     });

    clock->start(limit);
    connection->get(address);
}

ServiceReply HttpSupportService::post(const QUrl &address, const QByteArray &body, const QByteArray &contentType,
                                      int timeoutMs)
{
    // The connection waits the program's POST limit at most. A caller that
    // allows less has its request cut off when its own time is up, the way
    // the connection's limit does it: the reply is aborted, which ends the
    // wait with a time-out.
    QTimer callerLimit;
    callerLimit.setSingleShot(true);
    const QList<QPointer<QNetworkReply>> earlier = postsUnderWay();
    QObject::connect(&callerLimit, &QTimer::timeout, [&earlier] {
        for (const QPointer<QNetworkReply> &reply : postsUnderWay()) {
            if (reply && !earlier.contains(reply))
                reply->abort();
        }
    });
    if (timeoutMs > 0 && milliseconds(timeoutMs) < NetworkAccess::postTimeLimit())
        callerLimit.start(timeoutMs);

    HttpConnection connection;
    const HttpResponse response = connection.postAndWait(address, body, contentType);
    callerLimit.stop();

    ServiceReply reply;
    reply.complete = response.completed;
    if (response.completed) {
        reply.status = response.status;
        reply.body = response.body;
    } else {
        reply.error = describe(response.error);
    }
    return reply;
}
