#include "platform/networkaccess.h"

#include "buildconfig.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslSocket>

#include <optional>

namespace NetworkAccess {

namespace {

using namespace std::chrono_literals;

struct State
{
    QPointer<QNetworkAccessManager> manager;
    std::optional<QSslConfiguration> configuration;
    QList<QSslCertificate> testAuthorities;
    std::chrono::milliseconds getOverride{0};
    std::chrono::milliseconds postOverride{0};
};

State &state()
{
    static State value;
    return value;
}

// A development build may name a file of extra authorities, for instance
// the local fake service's, so that it can be tried by hand against it.
QList<QSslCertificate> builtInAuthorities()
{
    const QString path = QStringLiteral(BRELLUM_WEB_TRUSTED_CA);
    if (path.isEmpty())
        return {};
    return QSslCertificate::fromPath(path, QSsl::Pem);
}

QSslConfiguration makeConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> extra = builtInAuthorities() + state().testAuthorities;
    if (!extra.isEmpty()) {
        // Naming any authority turns off the system's on-demand lookup, so
        // the system's own list goes in too (read once: it takes a while).
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        configuration.setCaCertificates(system + extra);
    }
    return configuration;
}

} // namespace

QNetworkAccessManager &manager()
{
    State &s = state();
    if (!s.manager) {
        Q_ASSERT(QCoreApplication::instance());
        s.manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *s.manager;
}

QSslConfiguration sslConfiguration()
{
    State &s = state();
    if (!s.configuration)
        s.configuration = makeConfiguration();
    return *s.configuration;
}

std::chrono::milliseconds getTimeout()
{
    return state().getOverride > 0ms ? state().getOverride : 60s;
}

std::chrono::milliseconds postTimeLimit()
{
    return state().postOverride > 0ms ? state().postOverride : 10s;
}

void trustAuthoritiesForTests(const QList<QSslCertificate> &authorities)
{
    state().testAuthorities += authorities;
    state().configuration.reset();
    manager().clearConnectionCache();
}

void setTimeoutsForTests(std::chrono::milliseconds get, std::chrono::milliseconds post)
{
    state().getOverride = get;
    state().postOverride = post;
}

void resetForTests()
{
    State &s = state();
    s.testAuthorities.clear();
    s.configuration.reset();
    s.getOverride = 0ms;
    s.postOverride = 0ms;
    if (s.manager)
        s.manager->clearConnectionCache();
}

} // namespace NetworkAccess
