/*
 * Builds the update service's request addresses and reads its replies: version texts as three
 * numbers compared in order, error replies by status and trimmed body, redirect pages by cutting
 * fixed markers, and file names from the last path segment. BodyWatch judges a streamed body
 * without storing it by counting bytes, keeping only the first kHeadKept and noting any non-blank
 * byte.
 */
#include "updates/updatereplies.h"

#include "platform/webservice.h"

#include <QFileInfo>
#include <QUrlQuery>

#include <algorithm>
#include <limits>
#include <tuple>

namespace UpdateReplies {

namespace {

// A body of up to 256 bytes is held whole in the head, so isErrorBody can pass it to isErrorReply.
constexpr qsizetype kHeadKept = 256;

bool isBlank(char c)
{
    // These are the same six characters QByteArray::trimmed strips, so BodyWatch and isErrorReply
    // agree on an all-blank body.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The digits a field begins with, as a number; 0 when it begins with none.
// A number too long for 64 bits stops growing rather than wrapping.
qint64 leadingNumber(QStringView field)
{
    qint64 value = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        // Checked before multiplying. At value 922337203685477580, digit 7 gives exactly the
        // maximum, while digit 8 returns it at once.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return value;
}

// The text between the first `separator` and the next one (or the end):
// empty when `separator` is missing.
QString secondField(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + separator.size();
    const qsizetype next = text.indexOf(separator, start, Qt::CaseInsensitive);
    return text.mid(start, next < 0 ? -1 : next - start);
}

// The text before the first `separator`; all of it when it is missing.
QString firstField(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at);
}

} // namespace

QString operatingSystem()
{
    return QStringLiteral("linux");
}

QByteArray userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) AppleWebKit/531.21.8 "
                             "(KHTML, like Gecko) Version/4.0.4 Safari/531.21.10");
}

QUrl versionCheckUrl(const QString &sku)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), sku);
    query.addQueryItem(QStringLiteral("os"), operatingSystem());
    return WebService::url(QStringLiteral("/pads/getversion.php"), query);
}

QUrl downloadLocationUrl(const QString &sku, const QString &language)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), sku);
    query.addQueryItem(QStringLiteral("lang"), language);
    query.addQueryItem(QStringLiteral("os"), operatingSystem());
    return WebService::url(QStringLiteral("/pads/download.php"), query);
}

VersionNumbers readVersion(const QString &text)
{
    // "2a.9" reads as 2.9.0, but "v2" has major 0 because its first field starts with no digit.
    const QStringList fields = text.trimmed().split(QLatin1Char('.'));
    auto field = [&fields](qsizetype i) { return i < fields.size() ? leadingNumber(fields.at(i)) : 0; };
    return {field(0), field(1), field(2)};
}

bool isNewer(const VersionNumbers &running, const VersionNumbers &offered)
{
    if (running.major == 0 || offered.major == 0)
        return false;
    // Compares major first, then minor, then patch, so 2.10.0 is newer than 2.9.7.
    return std::tie(offered.major, offered.minor, offered.patch)
           > std::tie(running.major, running.minor, running.patch);
}

QString versionText(const VersionNumbers &version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch);
}

bool isErrorReply(int status, const QByteArray &body)
{
    if (status < 200 || status > 299)
        return true;
    const QByteArray text = body.trimmed();
    return text.isEmpty() || text.compare("ERROR", Qt::CaseInsensitive) == 0;
}

bool isValidURL(const QString &text)
{
    // StrictMode rejects disallowed characters instead of correcting them. A relative text has no
    // https scheme and fails.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString redirectAddressFromPage(const QString &body)
{
    QString text = secondField(body, QStringLiteral("<BODY>"));
    text = firstField(text, QStringLiteral("</BODY>"));
    text = secondField(text, QStringLiteral("<A HREF=\""));
    return firstField(text, QStringLiteral("\">")).trimmed();
}

QString suggestedFileName(const QUrl &address)
{
    // A decoded "%2F" must not make the name reach into another folder.
    const QString name = QFileInfo(address.fileName(QUrl::FullyDecoded)).fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

void BodyWatch::add(const QByteArray &piece)
{
    // Every byte is counted, including those past the full head.
    m_size += piece.size();
    if (!m_headComplete) {
        // Takes only the room still free. A 250-byte head and a 10-byte piece keep 6 bytes and
        // complete the head.
        m_head += piece.left(kHeadKept - m_head.size());
        m_headComplete = m_head.size() >= kHeadKept;
    }
    if (!m_nonBlank)
        m_nonBlank = std::any_of(piece.cbegin(), piece.cend(), [](char c) { return !isBlank(c); });
}

bool BodyWatch::isErrorBody() const
{
    // An empty or all-blank body is an error. Otherwise only a body that fitted whole in the head
    // is tested, with status 200 so that the body alone decides.
    if (!m_nonBlank)
        return true;
    // "ERROR" among blanks is short enough to be all in the head.
    return m_size <= kHeadKept && isErrorReply(200, m_head);
}

} // namespace UpdateReplies
