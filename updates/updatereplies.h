#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// What the update check sends to the update service and how it reads the
// replies, without any window or connection, so that tests reach it all.
namespace UpdateReplies {

// The version check and the download location. Query values are encoded
// by QUrlQuery; the addresses are always https on the web service's host.
//   /pads/getversion.php?sku=SKU&os=linux
//   /pads/download.php?sku=SKU&lang=LANG&os=linux
QUrl versionCheckUrl(const QString &sku);
QUrl downloadLocationUrl(const QString &sku, const QString &language);

// The operating system the service is to answer for: the Linux build.
QString operatingSystem();

// The "User-Agent" every request of the update check sends. The service
// has always been sent this text, so it stays as it is.
QByteArray userAgent();

struct VersionNumbers
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
};

// Reads a version text such as "2.9.3": trimmed, cut at ".", and each of
// the first three fields read as the digits it begins with (none, or a
// missing field, read as 0). "2.9" is 2.9.0; an HTML page reads as 0.0.0.
VersionNumbers readVersion(const QString &text);

// Whether `offered` is newer than `running`. A major number of 0 on either
// side means the service gave no usable version: never newer.
bool isNewer(const VersionNumbers &running, const VersionNumbers &offered);

// The running version as the alerts show it: "2.9.2".
QString versionText(const VersionNumbers &version);

// Whether a reply of the version check or of the download location is an
// error: a status other than 2xx, a body that is empty or only blanks, or
// "ERROR" in any letter case (blanks around it allowed).
bool isErrorReply(int status, const QByteArray &body);

// Whether a text is a download or redirect address the check may use: an
// absolute https address with a host. Plain http is refused, since the
// file fetched from it is a program the user is about to install.
bool isValidURL(const QString &text);

// The address a redirect page gives as its link: the body is cut at
// "<BODY>", "</BODY>", "<A HREF=\"" and "\">" in turn (letter case
// ignored), as the update service writes such pages. Empty when a part is
// missing.
QString redirectAddressFromPage(const QString &body);

// The file name to suggest in the save dialog: the last segment of the
// download address's path, without its query. Empty when the address
// names no usable file name.
QString suggestedFileName(const QUrl &address);

// Watches the body of a download as its pieces pass, to tell at the end
// whether it was an error reply ("ERROR", or nothing but blanks) without
// keeping the body.
class BodyWatch
{
public:
    void add(const QByteArray &piece);
    qint64 size() const { return m_size; }
    bool isErrorBody() const;

private:
    qint64 m_size = 0;
    QByteArray m_head; // the first bytes, enough for "ERROR" among blanks
    bool m_headComplete = false;
    bool m_nonBlank = false;
};

} // namespace UpdateReplies
