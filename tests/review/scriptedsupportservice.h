#pragma once

#include "support/supportservice.h"

#include <QList>
#include <QObject>
#include <QPointer>

// A scripted stand-in for the web service: it records every request, keeps
// GETs pending until the test answers them, and answers each POST with the
// next queued reply (by default: unreachable). It installs itself on
// construction and puts the previous service back when destroyed.
class ScriptedSupportService : public SupportService
{
public:
    struct Get
    {
        QUrl address;
        int timeoutMs = 0;
        QPointer<QObject> context;
        ReplyHandler onReply;
        FailureHandler onFailure;
    };
    struct Post
    {
        QUrl address;
        QByteArray body;
        QByteArray contentType;
        int timeoutMs = 0;
    };

    ScriptedSupportService();
    ~ScriptedSupportService() override;
    ScriptedSupportService(const ScriptedSupportService &) = delete;
    ScriptedSupportService &operator=(const ScriptedSupportService &) = delete;

    static ServiceReply complete(const QByteArray &body, int status = 200);
    static ServiceReply failure(const QString &error);

    // Runs inside each POST before it answers, as events that arrive while
    // a real service waits would.
    std::function<void()> duringPost;

    // The answer to the next POST.
    void queuePostReply(const ServiceReply &reply) { m_postReplies.append(reply); }

    // Answers the pending GET at `index` as the real service would: only
    // while its context lives. Answers whether the handler ran.
    bool answerGet(int index, const ServiceReply &reply);
    // Makes the pending GET at `index` fail as the real service would: its
    // failure handler runs only while its context lives. Answers whether it
    // ran.
    bool failGet(int index, const QString &error = QStringLiteral("unreachable"));

    const QList<Get> &gets() const { return m_gets; }
    const QList<Post> &posts() const { return m_posts; }

    void get(const QUrl &address, int timeoutMs, QObject *context, ReplyHandler onReply,
             FailureHandler onFailure = {}) override;
    ServiceReply post(const QUrl &address, const QByteArray &body, const QByteArray &contentType,
                      int timeoutMs) override;

private:
    SupportService *m_previous = nullptr;
    QList<Get> m_gets;
    QList<Post> m_posts;
    QList<ServiceReply> m_postReplies;
};
