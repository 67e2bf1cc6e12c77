#include "support/supportservice.h"

namespace {

SupportService *&installed()
{
    static SupportService *service = nullptr;
    return service;
}

} // namespace

void OfflineSupportService::get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply)
{
    Q_UNUSED(address);
    Q_UNUSED(timeoutMs);
    Q_UNUSED(context);
    Q_UNUSED(onReply);
}

ServiceReply OfflineSupportService::post(const QUrl &address, const QByteArray &body,
                                         const QByteArray &contentType, int timeoutMs)
{
    Q_UNUSED(address);
    Q_UNUSED(body);
    Q_UNUSED(contentType);
    Q_UNUSED(timeoutMs);
    ServiceReply reply;
    reply.error = QStringLiteral("The web service cannot be reached.");
    return reply;
}

SupportService &supportService()
{
    static OfflineSupportService builtIn;
    return installed() ? *installed() : builtIn;
}

SupportService *setSupportService(SupportService *service)
{
    SupportService *previous = installed();
    installed() = service;
    return previous;
}
