#pragma once

#include "replyrules.h"

#include <QFile>
#include <QObject>
#include <QSslServer>
#include <QString>

#include <memory>

class QSslSocket;

// The local stand-in for the maker's web service: HTTPS on the loopback
// interface only, two listeners (one with a certificate for "localhost",
// one with a valid certificate for another host name), replies from the
// rules, and a record of every request.
class FakeServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString dataDir;
        QString certDir;
        QString controlFile;
        QString logFile;
        quint16 port = 0;
        quint16 otherPort = 0;
        bool quiet = false;
    };

    explicit FakeServer(const Options &options, QObject *parent = nullptr);
    ~FakeServer() override;

    bool start(QString *error);
    quint16 port() const;
    quint16 otherPort() const;

    // For the sessions: the reply to a request, and its record.
    ReplyPlan plan(const QString &method, const QString &path, const QUrlQuery &query) const;
    void record(const QByteArray &jsonLine, const QString &summary);

private:
    bool listen(QSslServer &server, const QString &leaf, quint16 port, bool other, QString *error);

    Options m_options;
    ReplyRules m_rules;
    QSslServer m_main;
    QSslServer m_other;
    QFile m_log;
};
