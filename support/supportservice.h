#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// What came back from one request to the maker's web service.
struct ServiceReply
{
    // True when a complete reply arrived, whatever its HTTP status.
    bool complete = false;
    int status = 0;        // the HTTP status of a complete reply
    QByteArray body;       // the body of a complete reply
    QString error;         // why no complete reply came (no connection,
                           // certificate refused, time-out); empty otherwise
};

// The two ways the review and support windows talk to the maker's web
// service: an asynchronous GET whose reply comes back later on the event
// loop, and a synchronous POST whose caller waits for the reply. Windows
// build the addresses and bodies (support/webforms.h) and read only the
// body of a reply; the service only carries them, over HTTPS with the
// certificate checked.
//
// The program uses one service at a time (supportService()); tests install
// a scripted one with setSupportService().
class SupportService
{
public:
    using ReplyHandler = std::function<void(const ServiceReply &reply)>;
    // Told why a GET brought no complete reply (no connection, certificate
    // refused, time-out).
    using FailureHandler = std::function<void(const QString &error)>;

    virtual ~SupportService() = default;

    // Sends a GET of `address` and returns at once. When a complete reply
    // arrives within `timeoutMs`, `onReply` runs later on the event loop
    // with it, whatever its status, unless `context` has been destroyed by
    // then. A request that fails or times out calls `onFailure` instead,
    // when one is given, on the same terms; else nothing. Exactly one of
    // the two runs for a request whose context lives to its end. Destroying
    // the context stops its requests: nothing of them is delivered.
    virtual void get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply,
                     FailureHandler onFailure = {}) = 0;

    // Posts `body` with the content type given and waits at most
    // `timeoutMs` for the reply. The answer holds the complete reply, or
    // complete false and the reason. The wait may run the event loop, so
    // the caller must be ready for other events meanwhile.
    virtual ServiceReply post(const QUrl &address, const QByteArray &body, const QByteArray &contentType,
                              int timeoutMs) = 0;
};

// The service in use: the program's own (HttpSupportService, over HTTPS to
// the host of WebService) unless another was installed.
SupportService &supportService();

// Installs `service` (not owned) and returns the one it replaces (nullptr
// for the program's own); nullptr puts the program's own back.
SupportService *setSupportService(SupportService *service);
