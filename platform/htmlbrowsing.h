#pragma once

#include "platform/htmlengine.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// The rules every HTML view browses by, as plain code. Pages come from the
// maker's web service; nothing else is shown inside the program:
//   - only https addresses of the service's host load in the view;
//   - a link the user clicks that leaves the service (or wants a window of
//     its own) goes to the user's browser instead;
//   - everything else (other schemes, local files, redirects or frames
//     that leave the host, pop-ups the page opens on its own) is refused.
namespace HtmlBrowsing {

enum class Decision { LoadHere, OpenInBrowser, Refuse };

// Whether `url` is an https address of the web service's host: the host
// and port of `serviceHost` ("www.orvanto.com", "localhost:8443"), the
// port 443 when it names none. Host names compare without letter case.
bool isServiceAddress(const QUrl &url, const QString &serviceHost);

// What a view does with a navigation, of its page or of a frame in it
// alike. A navigation the program itself started has been checked before
// it began (see HtmlView) and loads.
Decision decide(const QUrl &url, HtmlEngineClient::Navigation kind, const QString &serviceHost);

// Whether a certificate chain that the engine could not verify itself is
// vouched for by `authorities` for the host of `url`. Only the service's
// own host can be vouched for, and only by an authority the program was
// given (a development build's or a test's); with none, never.
bool vouchedFor(const QUrl &url, const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities,
                const QString &serviceHost);

} // namespace HtmlBrowsing
