#include "platform/htmlbrowsing.h"

#include <QSslConfiguration>

namespace HtmlBrowsing {

namespace {

struct HostAndPort
{
    QString host;
    int port = 443;
};

HostAndPort split(const QString &serviceHost)
{
    // QUrl reads "host:port" and bracketed IPv6 forms the same way a
    // browser would.
    const QUrl parsed(QStringLiteral("https://") + serviceHost);
    return {parsed.host(), parsed.port(443)};
}

bool goesToBrowser(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto");
}

} // namespace

bool isServiceAddress(const QUrl &url, const QString &serviceHost)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    // Credentials in an address hide where it really goes.
    if (!url.userInfo().isEmpty())
        return false;
    const HostAndPort service = split(serviceHost);
    if (service.host.isEmpty())
        return false;
    return url.host().compare(service.host, Qt::CaseInsensitive) == 0 && url.port(443) == service.port;
}

Decision decide(const QUrl &url, HtmlEngineClient::Navigation kind, const QString &serviceHost)
{
    using Navigation = HtmlEngineClient::Navigation;
    const bool service = isServiceAddress(url, serviceHost);
    switch (kind) {
    case Navigation::Program:
        return Decision::LoadHere;
    case Navigation::LinkClicked:
        // In a frame as on the page: the service stays, the rest leaves.
        if (service)
            return Decision::LoadHere;
        return goesToBrowser(url) ? Decision::OpenInBrowser : Decision::Refuse;
    case Navigation::NewWindow:
        // The program opens no windows for a page: the user's browser does.
        return goesToBrowser(url) ? Decision::OpenInBrowser : Decision::Refuse;
    case Navigation::Redirect:
    case Navigation::Other:
        return service ? Decision::LoadHere : Decision::Refuse;
    }
    return Decision::Refuse;
}

bool vouchedFor(const QUrl &url, const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities,
                const QString &serviceHost)
{
    if (chain.isEmpty() || authorities.isEmpty() || !isServiceAddress(url, serviceHost))
        return false;
    // QSslCertificate::verify looks the root up among the default
    // configuration's authorities: lend it ours for the one call (all of
    // this runs on the event loop's thread, and nothing connects meanwhile).
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration lent = saved;
    lent.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(lent);
    const QList<QSslError> errors = QSslCertificate::verify(chain, url.host());
    QSslConfiguration::setDefaultConfiguration(saved);
    return errors.isEmpty();
}

} // namespace HtmlBrowsing
