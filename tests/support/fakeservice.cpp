/*
 * Runs a local HTTPS fake of the web service as a child process and steers it through files in a
 * temporary folder. A test authority is made once per program and shared by every instance. The
 * constructor starts the fake and reads its two ports, then redirects the program and trusts the
 * authority. Reply rules live in m_replies and are written in full to control.json after every
 * change. Requests are read back from requests.jsonl, and clearRequests() only moves a skip count
 * forward.
 */
#include "support/fakeservice.h"

#include "platform/networkaccess.h"
#include "platform/webservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSslCertificate>
#include <QTest>

namespace {

const QString kProgram = QStringLiteral(BRELLUM_BINARY_DIR "/tests/fakeservice/brellum-fakeservice");
const QString kData = QStringLiteral(BRELLUM_SOURCE_DIR "/tests/fakeservice/data");
const QString kMakeCerts = QStringLiteral(BRELLUM_SOURCE_DIR "/tests/fakeservice/make-certs");

// The test authority and its two server certificates, made once per test
// program: a fresh authority every run, never one kept on disk.
struct Authority
{
    // Holds ca.pem and the server certificates for as long as the test program runs.
    QTemporaryDir dir;
    QString error;
    bool made = false;
};

// Runs make-certs on the first call only. After a failure the error is kept and never retried, so
// every later FakeService reports the same message.
const Authority &authority()
{
    static Authority value;
    if (!value.made && value.error.isEmpty()) {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/bin/sh"), {kMakeCerts, value.dir.path()});
        if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit
            || script.exitCode() != 0)
            value.error = QStringLiteral("make-certs failed: ") + QString::fromLocal8Bit(script.readAll());
        else
            value.made = true;
    }
    return value;
}

} // namespace

// Each setter stores one value and returns *this, so setters can be chained.
FakeReply &FakeReply::status(int code)
{
    m_status = code;
    return *this;
}

FakeReply &FakeReply::body(const QByteArray &bytes)
{
    m_body = bytes;
    return *this;
}

FakeReply &FakeReply::generated(qint64 size)
{
    m_generated = size;
    return *this;
}

FakeReply &FakeReply::redirect(const QString &url)
{
    m_redirect = url;
    return *this;
}

FakeReply &FakeReply::header(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({name, value});
    return *this;
}

FakeReply &FakeReply::delay(int ms)
{
    m_delayMs = ms;
    return *this;
}

FakeReply &FakeReply::stallAfter(qint64 bytes)
{
    m_stallAfter = bytes;
    return *this;
}

FakeReply &FakeReply::length(Length how)
{
    m_length = how;
    return *this;
}

FakeReply &FakeReply::announcedLength(qint64 bytes)
{
    m_announcedLength = bytes;
    return *this;
}

FakeReply &FakeReply::query(const QString &key, const QString &value)
{
    m_query.insert(key, value);
    return *this;
}

FakeReply &FakeReply::method(const QString &name)
{
    m_method = name;
    return *this;
}

// Only fields that were set become keys; unset ones keep their defaults (status 0, no body, -1
// sizes, zero delay, Announced length). E.g. FakeReply().status(500) on "/a" gives
// {"path":"/a","status":500}. Sizes are written as doubles because JSON numbers are doubles.
QJsonObject FakeService::ruleOf(const QString &path, const FakeReply &reply)
{
    QJsonObject rule{{QStringLiteral("path"), path}};
    if (!reply.m_query.isEmpty()) {
        QJsonObject query;
        for (auto it = reply.m_query.begin(); it != reply.m_query.end(); ++it)
            query.insert(it.key(), it.value());
        rule.insert(QStringLiteral("query"), query);
    }
    if (!reply.m_method.isEmpty())
        rule.insert(QStringLiteral("method"), reply.m_method);
    if (reply.m_status != 0)
        rule.insert(QStringLiteral("status"), reply.m_status);
    if (reply.m_body)
        rule.insert(QStringLiteral("bodyBase64"), QString::fromLatin1(reply.m_body->toBase64()));
    if (reply.m_generated >= 0)
        rule.insert(QStringLiteral("size"), double(reply.m_generated));
    if (!reply.m_redirect.isEmpty())
        rule.insert(QStringLiteral("redirect"), reply.m_redirect);
    if (!reply.m_headers.isEmpty()) {
        QJsonObject headers;
        for (const auto &[name, value] : reply.m_headers)
            headers.insert(QString::fromLatin1(name), QString::fromUtf8(value));
        rule.insert(QStringLiteral("headers"), headers);
    }
    if (reply.m_delayMs > 0)
        rule.insert(QStringLiteral("delayMs"), reply.m_delayMs);
    if (reply.m_stallAfter >= 0)
        rule.insert(QStringLiteral("stallAfter"), double(reply.m_stallAfter));
    if (reply.m_length == FakeReply::Length::None)
        rule.insert(QStringLiteral("length"), QStringLiteral("none"));
    else if (reply.m_length == FakeReply::Length::Chunked)
        rule.insert(QStringLiteral("length"), QStringLiteral("chunked"));
    if (reply.m_announcedLength >= 0)
        rule.insert(QStringLiteral("announcedLength"), double(reply.m_announcedLength));
    return rule;
}

// Path and query map must match exactly and the method case-insensitively; body, status and the
// other reply fields are not compared, so "get" and "GET" with different bodies count as one
// endpoint.
bool FakeService::sameEndpoint(const QString &path, const FakeReply &a, const QString &otherPath, const FakeReply &b)
{
    return path == otherPath && a.m_query == b.m_query && a.m_method.compare(b.m_method, Qt::CaseInsensitive) == 0;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FakeService::FakeService()
{
    const Authority &ca = authority();
    if (!ca.made) {
        m_error = ca.error;
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The control file is written before the fake starts, so it exists when the first request
    // arrives.
    writeControl();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(kProgram, {QStringLiteral("--data"), kData, QStringLiteral("--certs"), ca.dir.path(),
                               QStringLiteral("--control"), m_dir.filePath(QStringLiteral("control.json")),
                               QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.jsonl")),
                               QStringLiteral("--quiet"), QStringLiteral("--exit-with-stdin")});
    // Waits up to 15 s for the first line, and stops early if the process exits; qMax keeps every
    // wait at 1 ms or more.
    const QDeadlineTimer deadline(15000);
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    const QByteArray line = m_process.readLine().trimmed();
    // E.g. "port=44321 other-port=44322" gives 44321 and 44322; mid(5) and mid(11) skip the
    // "port=" and "other-port=" prefixes.
    for (const QByteArray &field : line.split(' ')) {
        if (field.startsWith("port="))
            m_port = quint16(field.mid(5).toUInt());
        else if (field.startsWith("other-port="))
            m_otherPort = quint16(field.mid(11).toUInt());
    }
    if (m_port == 0 || m_otherPort == 0) {
        m_error = QStringLiteral("the fake service did not start (%1): %2")
                      .arg(kProgram, QString::fromLocal8Bit(line) + m_process.errorString());
        m_process.kill();
        m_process.waitForFinished(3000);
        return;
    }
    // Done only once both ports are known, so a failed start leaves the program's host and trust
    // settings alone.
    WebService::setHost(host());
    NetworkAccess::trustAuthoritiesForTests(QSslCertificate::fromPath(authorityFile(), QSsl::Pem));
}

FakeService::~FakeService()
{
    if (m_port != 0) {
        WebService::setHost(QString());
        NetworkAccess::resetForTests();
    }
    if (m_process.state() != QProcess::NotRunning) {
        // Closing stdin lets the fake end by itself through --exit-with-stdin; it is killed only
        // if that takes more than 3 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool FakeService::isRunning() const
{
    return m_port != 0 && m_process.state() == QProcess::Running;
}

QString FakeService::host() const
{
    return QStringLiteral("localhost:%1").arg(m_port);
}

QUrl FakeService::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("https://") + host() + pathAndQuery);
}

QUrl FakeService::otherHostUrl(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("https://localhost:%1").arg(m_otherPort) + pathAndQuery);
}

QString FakeService::authorityFile() const
{
    return QDir(authority().dir.path()).filePath(QStringLiteral("ca.pem"));
}

void FakeService::setReply(const QString &path, const FakeReply &reply)
{
    // An existing rule for the same endpoint is replaced where it stands, so rules keep the order
    // in which they were first added.
    for (auto &[knownPath, known] : m_replies) {
        if (sameEndpoint(knownPath, known, path, reply)) {
            known = reply;
            writeControl();
            return;
        }
    }
    m_replies.append({path, reply});
    writeControl();
}

void FakeService::clearReplies()
{
    m_replies.clear();
    writeControl();
}

// The fake reads this file at every request; QSaveFile swaps it in whole.
void FakeService::writeControl()
{
    QJsonArray rules;
    for (const auto &[path, reply] : m_replies)
        rules.append(ruleOf(path, reply));
    QSaveFile file(m_dir.filePath(QStringLiteral("control.json")));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("replies"), rules}}).toJson()) < 0
        || !file.commit())
        qWarning("FakeService: cannot write the control file: %s", qPrintable(file.errorString()));
}

// Re-reads the whole log on every call. Lines that do not parse as a JSON object are skipped
// before the index is counted, so m_skipRequests counts only real entries. Each header is a [name,
// value] array and the body is base64.
QList<RecordedRequest> FakeService::requests() const
{
    QList<RecordedRequest> result;
    QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    qsizetype index = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty() || index++ < m_skipRequests)
            continue;
        RecordedRequest request;
        request.method = entry.value(QStringLiteral("method")).toString();
        request.path = entry.value(QStringLiteral("path")).toString();
        request.query = entry.value(QStringLiteral("query")).toString();
        for (const QJsonValue &pair : entry.value(QStringLiteral("headers")).toArray())
            request.headers.append({pair.toArray().at(0).toString().toLatin1(), pair.toArray().at(1).toString().toUtf8()});
        request.body = QByteArray::fromBase64(entry.value(QStringLiteral("body")).toString().toLatin1());
        request.otherHost = entry.value(QStringLiteral("host")).toString() == QStringLiteral("other");
        request.status = entry.value(QStringLiteral("status")).toInt();
        result.append(request);
    }
    return result;
}

QList<RecordedRequest> FakeService::requests(const QString &path) const
{
    QList<RecordedRequest> result = requests();
    result.removeIf([&](const RecordedRequest &request) { return request.path != path; });
    return result;
}

bool FakeService::waitForRequests(const QString &path, int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // Re-reads the log every 10 ms; qWait runs events in between, so the program's own network
    // replies keep moving.
    while (requests(path).size() < count) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

void FakeService::clearRequests()
{
    // The log is never truncated. E.g. 3 entries seen now makes the skip 3, and with 5 entries
    // later, requests() returns the last 2.
    m_skipRequests += requests().size();
}
