#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running Brellum per user. The first start listens on a local socket;
// a later start hands its files (or, with none, a reopen request) to it and
// exits. The socket lives in the user's private runtime folder (or is
// restricted to the user), so no other account can send us files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's name for the current user.
    static QString defaultServerName();

    // Hands the files (absolute paths) or, when `files` is empty, a reopen
    // request to a running instance. True when one was there and took them.
    static bool handOver(const QString &serverName, const QStringList &files, int timeoutMs = 3000);

    // Becomes the running instance. A socket left behind by a crashed
    // instance is removed first. False when listening failed.
    bool listen();

    QString serverName() const { return m_serverName; }

signals:
    void filesOpened(const QStringList &files);
    void reopenRequested();

private:
    void acceptConnection();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
