#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <optional>
#include <utility>

// How the fake web service answers one endpoint. Whatever is not set
// keeps the canned reply of tests/fakeservice/data for that endpoint (its
// body, status and content type). Setters chain:
//   fake.setReply("/pads/getversion.php", FakeReply().body("2.9.3\n"));
//   fake.setReply("/pads/getversion.php", FakeReply().status(500));
//   fake.setReply("/downloads/x.tar.gz", FakeReply().generated(5'000'000).stallAfter(100'000));
//   fake.setReply("/downloads/latest", FakeReply().redirect("http://localhost/x"));
//   fake.setReply("/store/get_knowledge_base.php", FakeReply().query("id", "17").delay(500));
class FakeReply
{
public:
    enum class Length {
        Announced, // Content-Length sent (the default)
        None,      // no Content-Length: the body ends when the connection closes
        Chunked,   // chunked transfer encoding
    };

    FakeReply &status(int code);               // else the canned status (200, or 302 with redirect)
    FakeReply &body(const QByteArray &bytes);  // byte for byte
    FakeReply &generated(qint64 size);         // a body of that size made on the fly (GeneratedBody)
    FakeReply &redirect(const QString &url);   // a Location header, and status 302 unless set
    FakeReply &header(const QByteArray &name, const QByteArray &value); // one more response header
    FakeReply &delay(int ms);                  // wait before the status line
    FakeReply &stallAfter(qint64 bytes);       // send this many body bytes, then nothing more
    FakeReply &length(Length how);
    FakeReply &announcedLength(qint64 bytes);  // a Content-Length that may differ from the body
    // Which requests it answers: only those with this query value / method.
    FakeReply &query(const QString &key, const QString &value);
    FakeReply &method(const QString &name);

private:
    friend class FakeService;

    int m_status = 0;
    std::optional<QByteArray> m_body;
    qint64 m_generated = -1;
    QString m_redirect;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    int m_delayMs = 0;
    qint64 m_stallAfter = -1;
    Length m_length = Length::Announced;
    qint64 m_announcedLength = -1;
    QMap<QString, QString> m_query;
    QString m_method;
};

// One request as the fake received it.
struct RecordedRequest
{
    QString method;
    QString path;  // percent-decoded
    QString query; // as sent, without "?"
    QList<std::pair<QByteArray, QByteArray>> headers; // as sent, in order
    QByteArray body;
    bool otherHost = false; // arrived at the port with the other host's certificate
    int status = 0;         // the status the fake answered with

    QString queryValue(const QString &key) const;        // fully decoded; "" when absent
    QByteArray header(const QByteArray &name) const;     // any letter case; "" when absent
};

// The local HTTPS fake of the maker's web service for one test
// (tests/fakeservice, README there). Constructing it starts the fake on
// free loopback ports with certificates of a test authority (made once per
// test program with openssl), points the program at it
// (WebService::setHost("localhost:PORT")) and trusts the authority
// (NetworkAccess::trustAuthoritiesForTests). Destroying it stops the fake
// and undoes both, and NetworkAccess::resetForTests() also drops any
// shortened time limits.
class FakeService
{
public:
    FakeService();
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    // QVERIFY2(fake.isRunning(), qPrintable(fake.errorString())) first.
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString host() const;                               // "localhost:PORT"
    QUrl url(const QString &pathAndQuery) const;        // https://localhost:PORT/...
    // The same service behind a certificate that is valid but made out to
    // another host name ("other.invalid"): every request to it must fail.
    QUrl otherHostUrl(const QString &pathAndQuery) const;
    QString authorityFile() const;                      // the test authority, PEM

    // Sets how requests for `path` are answered, over the canned reply.
    // A later call with the same path, query values and method replaces
    // it; among the rules that fit a request, the one naming most query
    // values wins. Takes effect from the next request.
    void setReply(const QString &path, const FakeReply &reply);
    // Back to the canned replies.
    void clearReplies();

    // Requests received so far, oldest first (every path, or one path).
    // The fake records a request before it answers it.
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString &path) const;
    // Waits, running events, until `count` requests for `path` are in.
    bool waitForRequests(const QString &path, int count, int timeoutMs = 5000) const;
    // Forgets the requests so far.
    void clearRequests();

private:
    static QJsonObject ruleOf(const QString &path, const FakeReply &reply);
    static bool sameEndpoint(const QString &path, const FakeReply &a, const QString &otherPath, const FakeReply &b);
    void writeControl();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    quint16 m_port = 0;
    quint16 m_otherPort = 0;
    QList<std::pair<QString, FakeReply>> m_replies;
    qsizetype m_skipRequests = 0;
};
