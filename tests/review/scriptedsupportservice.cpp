/*
 * Records every GET and POST the program sends through the support service, holds each GET until
 * the test answers or fails it by index, and answers each POST at once from a queue of replies.
 */
#include "scriptedsupportservice.h"

ScriptedSupportService::ScriptedSupportService()
    : m_previous(setSupportService(this))
{
}

ScriptedSupportService::~ScriptedSupportService()
{
    setSupportService(m_previous);
}

ServiceReply ScriptedSupportService::complete(const QByteArray &body, int status)
{
    ServiceReply reply;
    reply.complete = true;
    reply.status = status;
    reply.body = body;
    return reply;
}

ServiceReply ScriptedSupportService::failure(const QString &error)
{
    ServiceReply reply;
    reply.error = error;
    return reply;
}

bool ScriptedSupportService::answerGet(int index, const ServiceReply &reply)
{
    const Get &request = m_gets.at(index);
    // A context that has been destroyed reads as null through its QPointer. In that case, or when
    // no handler was given, the GET stays unanswered and the result is false. The index must be
    // within gets().
    if (!request.context || !request.onReply)
        return false;
    request.onReply(reply);
    return true;
}

bool ScriptedSupportService::failGet(int index, const QString &error)
{
    const Get &request = m_gets.at(index);
    if (!request.context || !request.onFailure)
        return false;
    request.onFailure(error);
    return true;
}

void ScriptedSupportService::get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply,
                                 FailureHandler onFailure)
{
    m_gets.append({address, timeoutMs, context, std::move(onReply), std::move(onFailure)});
}

ServiceReply ScriptedSupportService::post(const QUrl &address, const QByteArray &body,
                                          const QByteArray &contentType, int timeoutMs)
{
    m_posts.append({address, body, contentType, timeoutMs});
    // The hook runs after the POST is recorded, so code inside it already sees this request in
    // posts().
    if (duringPost)
        duringPost();
    if (m_postReplies.isEmpty())
        return failure(QStringLiteral("unreachable"));
    return m_postReplies.takeFirst();
}
