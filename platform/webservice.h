#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

// The maker's web service: one host, set when the program is built, always
// reached over HTTPS with the certificate checked. Tests point it at their
// own local service.
namespace WebService {

// The host, possibly with a port ("www.orvanto.com", "127.0.0.1:8443").
QString host();

// An HTTPS address on the host: the path as given, the query as given.
QUrl url(const QString &path, const QUrlQuery &query = {});

// Tests: use another host; an empty text returns to the built-in one.
void setHost(const QString &host);

} // namespace WebService
