#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrlQuery>

#include <utility>

// What the fake answers to one request, worked out from the rules.
struct ReplyPlan
{
    enum class Framing {
        Length,  // Content-Length announced, connection kept open
        Close,   // no Content-Length: the body ends when the connection closes
        Chunked, // Transfer-Encoding: chunked, no Content-Length
    };

    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers; // besides the framing headers
    QByteArray body;
    qint64 generatedSize = -1; // 0 or more: a generated body of this size instead of `body`
    int delayMs = 0;           // before the status line goes out
    qint64 stallAfter = -1;    // 0 or more: stop sending after this many body bytes
    Framing framing = Framing::Length;
    qint64 announcedLength = -1; // 0 or more: the Content-Length sent, whatever the body's size
    QString error;               // a rule that could not be carried out (answered as 500)

    qint64 bodySize() const { return generatedSize >= 0 ? generatedSize : body.size(); }
};

// The replies the fake knows: the canned ones of its data folder
// (replies.json) and the rules a test writes into the control file, which
// is read afresh for every request. A control rule overrides the fields of
// the canned rule for the same request; the README describes the fields.
class ReplyRules
{
public:
    ReplyRules(const QString &dataDir, const QString &controlFile);

    // False (with the reason) when the canned replies cannot be read.
    bool load(QString *error);

    // `expansions` replaces placeholders such as "{base}" in bodies, header
    // values and redirect addresses.
    ReplyPlan plan(const QString &method, const QString &path, const QUrlQuery &query,
                   const QMap<QString, QString> &expansions) const;

private:
    QJsonArray controlRules(QString *error) const;

    QString m_dataDir;
    QString m_controlFile;
    QJsonArray m_canned;
};
