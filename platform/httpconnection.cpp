#include "platform/httpconnection.h"

#include "platform/networkaccess.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kMaxRedirects = 10;
constexpr qsizetype kMaxKeptPage = 1024 * 1024;
constexpr qint64 kDownloadBuffer = 4 * 1024 * 1024;

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

HttpError notHttps(const QUrl &url)
{
    return {QNetworkReply::ProtocolUnknownError,
            QStringLiteral("Only https addresses are used, not \"%1\"").arg(url.toDisplayString())};
}

HttpError timedOut()
{
    return {QNetworkReply::TimeoutError, QStringLiteral("The server did not answer in time")};
}

// The errors Qt gives a reply that arrived whole but with a status of 400
// or more: for us that is still a reply, and the caller reads its status.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
           || error == QNetworkReply::ProtocolInvalidOperationError
           || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// The redirects a browser follows.
bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Whether a finished reply is whole; if not, why. A request cancelled by
// the time limit shows as "operation cancelled": our own aborts never get
// here, so that is a time-out.
bool isComplete(QNetworkReply *reply, const HttpError &refusal, HttpError *error)
{
    if (refusal.number != 0) {
        *error = refusal;
        return false;
    }
    const QNetworkReply::NetworkError code = reply->error();
    const int status = statusOf(reply);
    if (status > 0 && (code == QNetworkReply::NoError || (status >= 400 && isStatusError(code))))
        return true;
    if (code == QNetworkReply::OperationCanceledError || code == QNetworkReply::TimeoutError)
        *error = timedOut();
    else if (code == QNetworkReply::NoError)
        *error = {QNetworkReply::ProtocolFailure, QStringLiteral("The reply carried no HTTP status")};
    else
        *error = {int(code), reply->errorString()};
    return false;
}

QList<std::pair<QByteArray, QByteArray>> headersOf(QNetworkReply *reply)
{
    QList<std::pair<QByteArray, QByteArray>> result;
    for (const QNetworkReply::RawHeaderPair &pair : reply->rawHeaderPairs())
        result.append({pair.first, pair.second});
    return result;
}

// For a POST, Qt follows redirects and asks before each hop; only https
// hops go on. The hop's certificate is checked like the first one's, with
// the same TLS settings.
void watchRedirects(QNetworkReply *reply, HttpError *refusal)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, refusal](const QUrl &to) {
        if (isHttps(to)) {
            emit reply->redirectAllowed();
            return;
        }
        *refusal = {QNetworkReply::InsecureRedirectError,
                    QStringLiteral("A redirect to \"%1\" was refused: it is not https").arg(to.toDisplayString())};
        reply->abort();
    });
}

} // namespace

bool HttpError::isTimeout() const
{
    return number == QNetworkReply::TimeoutError;
}

bool HttpError::isCertificate() const
{
    return number == QNetworkReply::SslHandshakeFailedError;
}

bool HttpError::isInsecureAddress() const
{
    return number == QNetworkReply::ProtocolUnknownError || number == QNetworkReply::InsecureRedirectError;
}

HttpConnection::HttpConnection(QObject *parent)
    : QObject(parent)
{
}

HttpConnection::~HttpConnection()
{
    abort();
}

void HttpConnection::setRequestHeader(const QByteArray &name, const QByteArray &value)
{
    m_requestHeaders.removeIf([&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (!value.isEmpty())
        m_requestHeaders.append({name, value});
}

void HttpConnection::setTimeout(std::chrono::milliseconds inactivity)
{
    m_timeout = inactivity;
}

void HttpConnection::setKeepBody(bool keep)
{
    m_keepBody = keep;
}

void HttpConnection::setFollowRedirects(bool follow)
{
    m_followRedirects = follow;
}

QNetworkRequest HttpConnection::request(const QUrl &url, std::chrono::milliseconds inactivity) const
{
    QNetworkRequest request(url);
    request.setSslConfiguration(NetworkAccess::sslConfiguration());
    for (const auto &[name, value] : m_requestHeaders)
        request.setRawHeader(name, value);
    if (inactivity.count() > 0)
        request.setTransferTimeout(int(inactivity.count()));
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

void HttpConnection::get(const QUrl &url)
{
    abort();
    m_url = url;
    if (!isHttps(url)) {
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, generation, url]() {
            if (generation == m_generation)
                emit failed(notHttps(url));
        });
        return;
    }
    send(url);
}

// Redirects are followed here rather than by Qt, which turns a redirect
// without a Location header into an error: the update service may answer
// with a page that carries the new address as its link instead, and the
// caller reads it from the body.
void HttpConnection::send(const QUrl &url)
{
    QNetworkRequest r = request(url, m_timeout.count() > 0 ? m_timeout : NetworkAccess::getTimeout());
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_hop = false;
    m_reply = NetworkAccess::manager().get(r);
    // A body the caller writes away piece by piece is taken from the
    // network no faster than it is handed on, give or take a few
    // megabytes: a slow disk or a busy event loop then slows the transfer
    // rather than piling the download up in memory.
    if (!m_keepBody)
        m_reply->setReadBufferSize(kDownloadBuffer);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpConnection::onMetaData);
    connect(m_reply, &QIODevice::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpConnection::onFinished);
}

void HttpConnection::abort()
{
    ++m_generation;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_hop = false;
    m_hops = 0;
    m_status = 0;
    m_headersReported = false;
    m_headers.clear();
    m_total = -1;
    m_received = 0;
    m_body.clear();
}

bool HttpConnection::isBusy() const
{
    return m_reply != nullptr;
}

QByteArray HttpConnection::responseHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Copies the final reply's status and headers and reports them once.
// Answers false when the connection was aborted or deleted meanwhile.
bool HttpConnection::takeHeaders()
{
    if (m_headersReported || !m_reply)
        return true;
    const int status = statusOf(m_reply);
    if (status <= 0)
        return true;
    m_headersReported = true;
    m_status = status;
    m_url = m_reply->url();
    m_headers = headersOf(m_reply);
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_total = length.isValid() ? length.toLongLong() : -1;
    const QPointer<HttpConnection> alive(this);
    const quint64 generation = m_generation;
    emit headersReceived(status);
    return alive && generation == m_generation;
}

void HttpConnection::onMetaData()
{
    // A redirect that will be followed is not this request's reply: its
    // headers and body are not reported.
    m_hop = m_followRedirects && isFollowedRedirect(statusOf(m_reply))
            && !m_reply->rawHeader("Location").trimmed().isEmpty();
    if (!m_hop)
        takeHeaders();
}

bool HttpConnection::emitPiece(const QByteArray &piece)
{
    if (piece.isEmpty())
        return true;
    if (!takeHeaders())
        return false;
    // Error and redirect pages are kept even when the caller keeps the
    // body itself, since that is where it reads why or where to.
    if (m_keepBody || ((m_status < 200 || m_status > 299) && m_body.size() < kMaxKeptPage))
        m_body += piece;
    const qint64 before = m_received;
    m_received += piece.size();
    const QPointer<HttpConnection> alive(this);
    const quint64 generation = m_generation;
    emit pieceReceived(before, m_total, piece);
    return alive && generation == m_generation;
}

void HttpConnection::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray piece = m_reply->readAll();
    if (!m_hop)
        emitPiece(piece);
}

void HttpConnection::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    HttpError error;
    const bool complete = isComplete(reply, HttpError(), &error);
    if (complete && m_hop) {
        const QUrl next = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
        m_reply = nullptr;
        reply->disconnect(this);
        reply->deleteLater();
        if (!isHttps(next)) {
            error = {QNetworkReply::InsecureRedirectError,
                     QStringLiteral("A redirect to \"%1\" was refused: it is not https").arg(next.toDisplayString())};
        } else if (++m_hops > kMaxRedirects) {
            error = {QNetworkReply::TooManyRedirectsError, QStringLiteral("Too many redirects")};
        } else {
            m_url = next;
            send(next);
            return;
        }
        ++m_generation;
        emit failed(error);
        return;
    }
    if (complete) {
        if (!emitPiece(reply->readAll()) || !takeHeaders())
            return;
    }
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    const QByteArray body = std::exchange(m_body, {});
    ++m_generation;
    if (complete)
        emit contentReceived(m_url, m_status, body);
    else
        emit failed(error);
}

HttpResponse HttpConnection::postAndWait(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    HttpResponse response;
    if (!isHttps(url)) {
        response.error = notHttps(url);
        return response;
    }
    QNetworkRequest r = request(url, std::chrono::milliseconds(0));
    r.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = NetworkAccess::manager().post(r, body);
    HttpError refusal;
    watchRedirects(reply, &refusal);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, reply, [reply]() { reply->abort(); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(NetworkAccess::postTimeLimit());
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    response.completed = isComplete(reply, refusal, &response.error);
    if (response.completed) {
        response.status = statusOf(reply);
        response.headers = headersOf(reply);
        response.body = reply->readAll();
    }
    reply->deleteLater();
    return response;
}
