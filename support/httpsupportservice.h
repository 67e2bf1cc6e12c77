#pragma once

#include "support/supportservice.h"

// The program's own way to the maker's web service, on the HTTPS connection
// of platform/httpconnection.h: only https addresses, the certificate
// checked on every request and every redirect, the HTTP status handed on
// and never judged.
//
// get(): each request has a connection object of its own, made a child of
// the caller's `context`, so that destroying the context (the window that
// asked) stops the request and nothing is delivered. The reply comes from
// the network's events, never from within get(). `timeoutMs` bounds the
// whole request, from sending to the last byte; 0 or less means the
// program's GET time-out (60 s). Without a context nothing is sent: there
// would be no one to deliver to.
//
// post(): sends the body with exactly the content type given, adding no
// request header of its own (Qt adds the usual Host, Content-Length and
// connection headers), and waits in a local event loop that lets network
// events and timers run but no user input in. The wait ends after
// `timeoutMs` or after the program's POST limit (10 s), whichever comes
// first; 0 or less means the program's limit alone.
class HttpSupportService : public SupportService
{
public:
    void get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply,
             FailureHandler onFailure = {}) override;
    ServiceReply post(const QUrl &address, const QByteArray &body, const QByteArray &contentType,
                      int timeoutMs) override;
};
