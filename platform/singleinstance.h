#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// One running Brellum per user. The first start listens on a local socket;
// a later start hands its files (or, with none, a reopen request) to it and
// exits. The socket lives in the user's private runtime folder and only its
// owner may use it, so no other account can send us files.
//
// Plain local sockets watched by the event loop: every start goes through
// here, so it takes nothing from Qt's network module, which start-up
// otherwise does not need.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's name for the current user: a path, or a bare name that
    // stands for a socket of that name in the temporary folder.
    static QString defaultServerName();

    // Hands the files (absolute paths) or, when `files` is empty, a reopen
    // request to a running instance. True when one was there and took them.
    static bool handOver(const QString &serverName, const QStringList &files, int timeoutMs = 3000);

    // Becomes the running instance. A socket left behind by a crashed
    // instance is removed first. False when another instance answers on the
    // name, or when listening failed.
    bool listen();

    QString serverName() const { return m_serverName; }

signals:
    void filesOpened(const QStringList &files);
    void reopenRequested();

private:
    void acceptConnections();
    void readRequest(int connection, QSocketNotifier *notifier);

    QString m_serverName;
    QString m_socketPath; // set while listening: the file to remove at the end
    int m_listener = -1;
    QSocketNotifier *m_listenerNotifier = nullptr;
};
