#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <utility>

class QNetworkReply;
class QNetworkRequest;

// Why a request brought no complete reply. The number is Qt's
// QNetworkReply::NetworkError code, which the program shows to the user
// ("Error #4"): 1 refused, 2 closed before the end, 3 host not found,
// 4 time-out, 6 certificate refused, 10 too many redirects, 11 a redirect
// that leaves https, 301 an address that is not https. The text is a
// description in English, for the details.
struct HttpError
{
    int number = 0;
    QString text;

    bool isTimeout() const;          // no traffic within the time-out (4)
    bool isCertificate() const;      // TLS refused: certificate not trusted or for another host (6)
    bool isInsecureAddress() const;  // an address, or a redirect, that is not https (301, 11)
};

// One complete reply of a synchronous request.
struct HttpResponse
{
    bool completed = false; // the whole reply arrived, whatever its status
    int status = 0;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    HttpError error; // set when not completed
};

// A connection to the web service, in the manner of a desktop framework's
// HTTP connection object: request headers set on it stay for every later
// request; an asynchronous GET reports its reply through signals; a POST
// can be sent synchronously.
//
// Only https addresses are ever sent, always on the program's one manager
// with its TLS settings (platform/networkaccess.h): the certificate is
// checked on every request and every redirect hop, and a redirect that
// leaves https ends the request with an error.
//
// A GET ends with exactly one of contentReceived or failed, unless it is
// aborted (abort(), a new get(), or destroying the connection), after which
// nothing more of it is reported. Before the end, headersReceived comes
// once the final reply's status line and headers are in (redirects followed
// by the connection are never reported), then pieceReceived for every piece
// of the body as it arrives. It is safe to abort or delete the connection
// from a slot of any of its signals.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    explicit HttpConnection(QObject *parent = nullptr);
    ~HttpConnection() override;

    // Sent with every later request of this connection; an empty value
    // removes the header.
    void setRequestHeader(const QByteArray &name, const QByteArray &value);

    // Time a GET may go without any traffic before it fails with a
    // time-out; by default NetworkAccess::getTimeout() (60 s), read when
    // the GET starts.
    void setTimeout(std::chrono::milliseconds inactivity);

    // Whether contentReceived carries the whole body (the default). A
    // large download turns this off and writes the pieces itself; the body
    // of a reply whose status is not 2xx (an error or redirect page) is
    // still kept then, up to its first megabyte. Without the body kept, at
    // most a few megabytes wait in memory between the network and
    // pieceReceived.
    void setKeepBody(bool keep);

    // Whether redirects (301, 302, 303, 307 or 308 with a Location header)
    // are followed (the default, up to 10 hops, https only). When off, and
    // for any other 3xx reply, the redirect is an ordinary reply with its
    // status, headers and body.
    void setFollowRedirects(bool follow);

    // Starts a GET and returns at once; any request still outstanding on
    // this connection is aborted first. A non-https address fails (a
    // queued `failed`, number 301) without anything being sent.
    void get(const QUrl &url);

    // Stops the outstanding request; none of its signals follows.
    void abort();
    bool isBusy() const;

    // Of the last reply: the address it came from (after redirects), its
    // status (0 until the headers are in) and its headers. A header name
    // is matched without regard to letter case; "" when absent.
    QUrl url() const { return m_url; }
    int status() const { return m_status; }
    QByteArray responseHeader(const QByteArray &name) const;
    QList<std::pair<QByteArray, QByteArray>> responseHeaders() const { return m_headers; }

    // Sends a POST and waits for the whole reply, at most
    // NetworkAccess::postTimeLimit() (10 s), in a local event loop that
    // lets timers and network events run but no user input in. The
    // outstanding GET, if any, is not touched.
    HttpResponse postAndWait(const QUrl &url, const QByteArray &body, const QByteArray &contentType);

signals:
    void headersReceived(int status);
    // `receivedBefore` bytes of the body came before this piece; `total`
    // is the length the server announced, -1 when it announced none.
    void pieceReceived(qint64 receivedBefore, qint64 total, const QByteArray &piece);
    // The reply is complete, whatever its status. With setKeepBody(false)
    // `body` is empty for a 2xx reply.
    void contentReceived(const QUrl &url, int status, const QByteArray &body);
    void failed(const HttpError &error);

private:
    QNetworkRequest request(const QUrl &url, std::chrono::milliseconds inactivity) const;
    void send(const QUrl &url);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    bool takeHeaders();
    bool emitPiece(const QByteArray &piece);

    QList<std::pair<QByteArray, QByteArray>> m_requestHeaders;
    std::chrono::milliseconds m_timeout{0};
    bool m_keepBody = true;
    bool m_followRedirects = true;

    QNetworkReply *m_reply = nullptr;
    quint64 m_generation = 0;
    bool m_hop = false; // the reply in progress is a redirect being followed
    int m_hops = 0;
    QUrl m_url;
    int m_status = 0;
    bool m_headersReported = false;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    qint64 m_total = -1;
    qint64 m_received = 0;
    QByteArray m_body;
};

Q_DECLARE_METATYPE(HttpError)
