/*
 * Runs an HTTPS server on the loopback address with two listeners, each with its own certificate
 * and key. Each accepted socket gets an HttpSession, which parses one HTTP/1.x request at a time
 * from its buffer and asks FakeServer::plan for a ReplyPlan; plan hands the request to ReplyRules
 * with {base} and {otherBase} filled in. The session then passes a JSON line and a summary to
 * record and writes the reply. m_responding stops parsing while a reply is delayed or being sent,
 * and endReply either resumes reading or closes the connection. start must succeed (rules loaded,
 * log opened, both ports bound) before any session can exist.
 */
#include "fakeserver.h"

#include "generatedbody.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// A request whose blank line has not arrived within this many buffered bytes is refused with 431.
constexpr qint64 kMaxHead = 64 * 1024;
// A Content-Length above 64 MiB is refused with 413 before any of the body is awaited.
constexpr qint64 kMaxRequestBody = 64 * 1024 * 1024;
// Largest piece pump writes per loop turn; in chunked framing it is also the largest chunk.
constexpr qint64 kSlice = 64 * 1024;
// pump stops while the socket's plain and encrypted write queues together hold more than this. It
// resumes on the next bytesWritten signal, so about 256 KiB plus one slice is queued at most.
constexpr qint64 kMaxPending = 256 * 1024;

// Gives the reason phrase for the status line and the body of refusals. An unlisted status gets
// the word "Status", so any integer still makes a well-formed status line.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// One client connection: reads requests one after the other (keep-alive)
// and answers each by its plan, writing the body in slices as the socket
// drains so that a large generated body never fills memory.
class HttpSession : public QObject
{
public:
    // The session is a child of the socket, and the socket deletes itself after it disconnects, so
    // the session goes with it. Either written signal can mean the queues shrank, so both drive
    // pump. The first readRequests call handles bytes that were already buffered.
    HttpSession(QSslSocket *socket, FakeServer *server, bool otherHost)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
        , m_otherHost(otherHost)
    {
        connect(socket, &QIODevice::readyRead, this, &HttpSession::readRequests);
        connect(socket, &QSslSocket::encryptedBytesWritten, this, &HttpSession::pump);
        connect(socket, &QIODevice::bytesWritten, this, &HttpSession::pump);
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        readRequests();
    }

private:
    // Parses at most one request per call. After a reply, endReply schedules the next call, so
    // pipelined requests are answered in order. Example: a 300-byte head with Content-Length 10
    // needs 300 + 4 + 10 = 314 buffered bytes; with fewer, the call returns and waits for the next
    // readyRead.
    void readRequests()
    {
        m_in += m_socket->readAll();
        // While a reply is delayed, sending or stalled, new bytes are only buffered.
        if (m_responding)
            return;
        const qsizetype headEnd = m_in.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_in.size() > kMaxHead)
                refuse(431);
            return;
        }
        // Lines are split on '\n' alone; trimmed later strips each line's trailing '\r'.
        const QList<QByteArray> lines = m_in.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // A double space yields empty fields from split, so it fails this check and gets 400 as
        // well.
        if (requestLine.size() != 3) {
            refuse(400);
            return;
        }
        QList<std::pair<QByteArray, QByteArray>> headers;
        qint64 bodyLength = 0;
        // HTTP/1.0 always closes after the reply; any request with Connection: close does too.
        bool close = requestLine.at(2) == "HTTP/1.0";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // A line without a name before the colon is skipped, not refused.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            headers.append({name, value});
            // A later Content-Length overrides an earlier one, and a non-numeric value reads as 0.
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                bodyLength = value.toLongLong();
            else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
                refuse(501); // the product never sends a chunked request
                return;
            } else if (name.compare("Connection", Qt::CaseInsensitive) == 0)
                close = close || value.compare("close", Qt::CaseInsensitive) == 0;
        }
        // toLongLong can yield a negative length, for example from "-5".
        if (bodyLength < 0 || bodyLength > kMaxRequestBody) {
            refuse(413);
            return;
        }
        // The 4 counts the "\r\n\r\n" that ends the head.
        const qint64 total = headEnd + 4 + bodyLength;
        if (m_in.size() < total)
            return;
        const QByteArray body = m_in.mid(headEnd + 4, bodyLength);
        // Only this request is removed; bytes of a following pipelined request stay for the next
        // call.
        m_in.remove(0, total);

        const QByteArray target = requestLine.at(1);
        const qsizetype mark = target.indexOf('?');
        // Only the path is percent-decoded; the query stays raw for the log and for QUrlQuery.
        const QString path = QUrl::fromPercentEncoding(mark < 0 ? target : target.left(mark));
        const QString rawQuery = mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
        const QString method = QString::fromLatin1(requestLine.at(0));

        // The plan is fixed here, before any delay, so a control-file change during the delay does
        // not alter this reply.
        m_plan = m_server->plan(method, path, QUrlQuery(rawQuery));
        m_closeAfter = close;

        // Headers are logged as [name, value] pairs in arrival order, duplicates kept. The body is
        // logged as Base64 so binary bytes survive JSON.
        QJsonArray headerList;
        for (const auto &[name, value] : headers)
            headerList.append(QJsonArray{QString::fromLatin1(name), QString::fromUtf8(value)});
        const QJsonObject entry{
            {QStringLiteral("method"), method},
            {QStringLiteral("path"), path},
            {QStringLiteral("query"), rawQuery},
            {QStringLiteral("headers"), headerList},
            {QStringLiteral("body"), QString::fromLatin1(body.toBase64())},
            {QStringLiteral("host"), m_otherHost ? QStringLiteral("other") : QStringLiteral("main")},
            {QStringLiteral("status"), m_plan.status},
            {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        };
        QString summary = method + QLatin1Char(' ') + QString::fromLatin1(target) + QStringLiteral(" -> ")
                          + QString::number(m_plan.status);
        if (!m_plan.error.isEmpty())
            summary += QStringLiteral(" (") + m_plan.error + QLatin1Char(')');
        // Only parsed requests reach record; refusals write no log line or summary.
        m_server->record(QJsonDocument(entry).toJson(QJsonDocument::Compact), summary);

        // Set before the delay starts, so bytes arriving during it are buffered but not parsed.
        m_responding = true;
        if (m_plan.delayMs > 0)
            QTimer::singleShot(m_plan.delayMs, this, &HttpSession::startReply);
        else
            startReply();
    }

    // Refusals always close the connection, so whatever is left in m_in is never parsed.
    // m_responding stays true until the socket goes away.
    void refuse(int status)
    {
        m_responding = true;
        m_closeAfter = true;
        m_plan = ReplyPlan();
        m_plan.status = status;
        m_plan.body = reason(status);
        startReply();
    }

    void startReply()
    {
        // The status line always says HTTP/1.1, whatever version the client sent.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_plan.status) + ' ' + reason(m_plan.status) + "\r\n";
        for (const auto &[name, value] : m_plan.headers)
            head += name + ": " + value + "\r\n";
        switch (m_plan.framing) {
        // announcedLength, when set, replaces the real size in the header. Example:
        // announcedLength 100 with a 40-byte body sends "Content-Length: 100" and 40 bytes. The
        // mismatch forces a close, because the next reply could not be found in the stream.
        case ReplyPlan::Framing::Length:
            head += "Content-Length: "
                    + QByteArray::number(m_plan.announcedLength >= 0 ? m_plan.announcedLength : m_plan.bodySize())
                    + "\r\n";
            if (m_plan.announcedLength >= 0 && m_plan.announcedLength != m_plan.bodySize())
                m_closeAfter = true;
            break;
        // With no length header, only the close marks where the body ends.
        case ReplyPlan::Framing::Close:
            m_closeAfter = true;
            break;
        case ReplyPlan::Framing::Chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
        }
        if (m_closeAfter)
            head += "Connection: close\r\n";
        head += "\r\n";
        // The head goes out in full before pump writes the first body byte.
        m_socket->write(head);
        m_sent = 0;
        m_sending = true;
        pump();
    }

    // Writes slices until the body, or its stall point, is reached, or until too much is queued.
    // Example: a 200 KiB body with stallAfter 100000 has limit 100000; it sends 65536 then 34464
    // bytes, then stops for good. An empty body reaches endReply at once.
    void pump()
    {
        while (m_sending) {
            if (m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() > kMaxPending)
                return;
            qint64 limit = m_plan.bodySize();
            // A stallAfter of -1 (no stall) or one at or past the size leaves the whole body to
            // send.
            if (m_plan.stallAfter >= 0 && m_plan.stallAfter < limit)
                limit = m_plan.stallAfter;
            if (m_sent >= limit) {
                if (limit < m_plan.bodySize()) {
                    // A stall: nothing more is sent, the connection stays
                    // open until the client gives up.
                    m_sending = false;
                    return;
                }
                endReply();
                return;
            }
            const qint64 n = qMin(kSlice, limit - m_sent);
            // A generated body is computed slice by slice from its offset, so only one slice is
            // held in memory.
            const QByteArray slice = m_plan.generatedSize >= 0 ? GeneratedBody::slice(m_sent, n)
                                                                : m_plan.body.mid(m_sent, n);
            if (m_plan.framing == ReplyPlan::Framing::Chunked)
                m_socket->write(QByteArray::number(n, 16) + "\r\n" + slice + "\r\n");
            else
                m_socket->write(slice);
            // Counts body bytes only, not chunk framing, so it can be compared with limit.
            m_sent += n;
        }
    }

    void endReply()
    {
        m_sending = false;
        // The zero-length chunk ends a chunked body.
        if (m_plan.framing == ReplyPlan::Framing::Chunked)
            m_socket->write("0\r\n\r\n");
        if (m_closeAfter) {
            // disconnectFromHost waits until the queued data is written before closing.
            m_socket->disconnectFromHost();
            return;
        }
        m_responding = false;
        // A zero-delay timer parses a pipelined request already in m_in without waiting for new
        // data, and outside the pump call chain.
        QTimer::singleShot(0, this, &HttpSession::readRequests);
    }

    QSslSocket *m_socket;
    FakeServer *m_server;
    bool m_otherHost;
    // Bytes received but not yet taken as a complete request.
    QByteArray m_in;
    bool m_responding = false;
    bool m_sending = false;
    bool m_closeAfter = false;
    ReplyPlan m_plan;
    // Reset in startReply; compared with the limit worked out in pump.
    qint64 m_sent = 0;
};

} // namespace

// Rules are only stored here; nothing is read until start.
FakeServer::FakeServer(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_rules(options.dataDir, options.controlFile)
{
}

FakeServer::~FakeServer() = default;

// The order matters: a failed rules load or log open stops before any port is bound. Because of
// &&, the second listener is not tried when the first fails.
bool FakeServer::start(QString *error)
{
    if (!m_rules.load(error))
        return false;
    if (!m_options.logFile.isEmpty()) {
        m_log.setFileName(m_options.logFile);
        // Unbuffered append makes each record line reach the file as it is written.
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            *error = m_options.logFile + QStringLiteral(": ") + m_log.errorString();
            return false;
        }
    }
    return listen(m_main, QStringLiteral("localhost"), m_options.port, false, error)
           && listen(m_other, QStringLiteral("otherhost"), m_options.otherPort, true, error);
}

// Loads <leaf>.pem and <leaf>.key from certDir. The key is parsed as EC, so a key of another type
// comes out null and is reported. Port 0 binds any free port, which port() reads back.
bool FakeServer::listen(QSslServer &server, const QString &leaf, quint16 port, bool other, QString *error)
{
    const QDir certs(m_options.certDir);
    QFile certFile(certs.filePath(leaf + QStringLiteral(".pem")));
    QFile keyFile(certs.filePath(leaf + QStringLiteral(".key")));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + leaf + QStringLiteral(".pem/.key in ") + m_options.certDir;
        return false;
    }
    const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull()) {
        *error = QStringLiteral("unusable certificate or key: ") + leaf;
        return false;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // No certificate is asked of clients.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(configuration);
    if (!server.listen(QHostAddress::LocalHost, port)) {
        *error = server.errorString();
        return false;
    }
    // The lambda keeps server by reference; this is sound because both listeners are members of
    // this object. Each session is owned by its socket, not stored here.
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this, &server, other]() {
        while (server.hasPendingConnections()) {
            if (auto *socket = qobject_cast<QSslSocket *>(server.nextPendingConnection()))
                new HttpSession(socket, this, other);
        }
    });
    return true;
}

// serverPort gives 0 if the listener is not listening.
quint16 FakeServer::port() const
{
    return m_main.serverPort();
}

quint16 FakeServer::otherPort() const
{
    return m_other.serverPort();
}

// Built per request, from ports known only once listening. Both bases use the host name localhost
// and differ only in port.
ReplyPlan FakeServer::plan(const QString &method, const QString &path, const QUrlQuery &query) const
{
    const QMap<QString, QString> expansions{
        {QStringLiteral("{base}"), QStringLiteral("https://localhost:%1").arg(port())},
        {QStringLiteral("{otherBase}"), QStringLiteral("https://localhost:%1").arg(otherPort())},
    };
    return m_rules.plan(method, path, query, expansions);
}

// The JSON line gets a newline, one per request. The summary is flushed at once so a reader of
// stdout sees each line as it happens.
void FakeServer::record(const QByteArray &jsonLine, const QString &summary)
{
    if (m_log.isOpen())
        m_log.write(jsonLine + '\n');
    if (!m_options.quiet) {
        std::fprintf(stdout, "%s\n", summary.toLocal8Bit().constData());
        std::fflush(stdout);
    }
}
