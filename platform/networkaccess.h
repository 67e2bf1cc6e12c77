#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <chrono>

class QNetworkAccessManager;

// The program's one way onto the network: a single QNetworkAccessManager
// and the TLS settings that every request to the web service carries
// (peer verification on, the system's certificate authorities). Requests
// themselves go through HttpConnection (platform/httpconnection.h).
namespace NetworkAccess {

// The one manager of the program, made on first use as a child of the
// application object. Main thread only.
QNetworkAccessManager &manager();

// The TLS settings of every request and of every redirect hop: the peer's
// certificate is always verified against the trusted authorities, which
// are the system's, plus the file named by the development build setting
// BRELLUM_WEB_TRUSTED_CA when one was given, plus those a test added.
QSslConfiguration sslConfiguration();

// How long a GET may stay without any traffic before it fails with a
// time-out (60 s), and how long a synchronous POST may take in all (10 s).
std::chrono::milliseconds getTimeout();
std::chrono::milliseconds postTimeLimit();

// --- For tests only ---------------------------------------------------
// Trusts these authorities as well (the local fake service's test
// authority). Checks stay on: a certificate must still chain to a trusted
// authority and name the host.
void trustAuthoritiesForTests(const QList<QSslCertificate> &authorities);
// Shortens the two time limits; a zero keeps the normal value.
void setTimeoutsForTests(std::chrono::milliseconds get, std::chrono::milliseconds post);
// Forgets the added authorities and the shortened limits, and drops the
// manager's open connections.
void resetForTests();

} // namespace NetworkAccess
