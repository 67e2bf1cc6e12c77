// The rules pages browse by: which addresses load in a view, which go to
// the user's browser, which are refused; and when the program vouches for
// a certificate the engine could not verify.
#include "platform/htmlbrowsing.h"
#include "support/testmain.h"

#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

using HtmlBrowsing::Decision;
using Navigation = HtmlEngineClient::Navigation;

// Registers the two enums with Qt's meta-type system, so that QTest data columns can hold them and
// QFETCH can read them back.
Q_DECLARE_METATYPE(HtmlBrowsing::Decision)
Q_DECLARE_METATYPE(HtmlEngineClient::Navigation)

namespace {
// The service host for the rows of serviceAddress and decide; the rows for a test host pass their
// own host-and-port string instead.
const QString kHost = QStringLiteral("www.orvanto.com");
}

class HtmlBrowsingTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the configured service host, an address, and whether isServiceAddress should
    // accept it. The accepted rows share https, the exact host (letter case aside) and the
    // expected port, with 443 counting as https's own. A service host written with a port, such as
    // "localhost:8443", needs that same port spelled out. An empty service host accepts nothing.
    void serviceAddress_data()
    {
        QTest::addColumn<QString>("serviceHost");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("service");
        QTest::newRow("https, host") << kHost << "https://www.orvanto.com/store/getnews.php?sku=2" << true;
        QTest::newRow("host in capitals") << kHost << "https://WWW.Orvanto.COM/" << true;
        QTest::newRow("explicit 443") << kHost << "https://www.orvanto.com:443/" << true;
        QTest::newRow("http") << kHost << "http://www.orvanto.com/" << false;
        QTest::newRow("other port") << kHost << "https://www.orvanto.com:8443/" << false;
        QTest::newRow("other host") << kHost << "https://orvanto.com/" << false;
        // The service host followed by more labels is a different host, so it is rejected.
        QTest::newRow("host as a prefix") << kHost << "https://www.orvanto.com.evil.example/" << false;
        // Here the service host's name is only user info; the host actually named is the one after
        // "@".
        QTest::newRow("credentials before the host") << kHost << "https://www.orvanto.com@evil.example/" << false;
        // User info is rejected even in front of the right host.
        QTest::newRow("user info on the host") << kHost << "https://user@www.orvanto.com/" << false;
        QTest::newRow("local file") << kHost << "file:///etc/passwd" << false;
        QTest::newRow("data") << kHost << "data:text/html,<p>x</p>" << false;
        QTest::newRow("test host with port") << "localhost:8443" << "https://localhost:8443/x" << true;
        QTest::newRow("test host, other port") << "localhost:8443" << "https://localhost:8444/x" << false;
        QTest::newRow("test host, no port") << "localhost:8443" << "https://localhost/x" << false;
        // An IPv6 literal keeps its brackets, both in the service-host string and in the address.
        QTest::newRow("IPv6 host") << "[::1]:8443" << "https://[::1]:8443/x" << true;
        QTest::newRow("no service host") << "" << "https://www.orvanto.com/" << false;
    }

    void serviceAddress()
    {
        QFETCH(QString, serviceHost);
        QFETCH(QString, url);
        QFETCH(bool, service);
        QCOMPARE(HtmlBrowsing::isServiceAddress(QUrl(url), serviceHost), service);
    }

    // Rows pair an address and a navigation kind with the expected decision, always against kHost.
    // A program load, a redirect or another navigation loads here only for a service address and
    // is refused otherwise. A clicked link loads here for the service, goes to the browser for
    // other http, https and mailto addresses, and is refused for file and javascript. A new window
    // never loads here.
    void decide_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Navigation>("kind");
        QTest::addColumn<Decision>("decision");
        const QString service = QStringLiteral("https://www.orvanto.com/site/page.php");
        QTest::newRow("program load") << service << Navigation::Program << Decision::LoadHere;
        QTest::newRow("click within the service") << service << Navigation::LinkClicked << Decision::LoadHere;
        QTest::newRow("click leaving it (https)") << "https://example.org/" << Navigation::LinkClicked
                                                  << Decision::OpenInBrowser;
        QTest::newRow("click leaving it (http)") << "http://example.org/" << Navigation::LinkClicked
                                                 << Decision::OpenInBrowser;
        QTest::newRow("click on the service over http") << "http://www.orvanto.com/" << Navigation::LinkClicked
                                                        << Decision::OpenInBrowser;
        QTest::newRow("click on mailto") << "mailto:support@orvanto.com" << Navigation::LinkClicked
                                         << Decision::OpenInBrowser;
        QTest::newRow("click on a local file") << "file:///etc/passwd" << Navigation::LinkClicked
                                               << Decision::Refuse;
        QTest::newRow("click on javascript") << "javascript:alert(1)" << Navigation::LinkClicked
                                             << Decision::Refuse;
        // Even the service's own page, asked for in a new window, goes to the browser rather than
        // into a view.
        QTest::newRow("new window, service") << service << Navigation::NewWindow << Decision::OpenInBrowser;
        QTest::newRow("new window, elsewhere") << "https://example.org/" << Navigation::NewWindow
                                               << Decision::OpenInBrowser;
        QTest::newRow("new window, local file") << "file:///tmp/x.html" << Navigation::NewWindow
                                                << Decision::Refuse;
        QTest::newRow("redirect within") << service << Navigation::Redirect << Decision::LoadHere;
        QTest::newRow("redirect leaving") << "https://example.org/" << Navigation::Redirect << Decision::Refuse;
        // http to the service host is not a service address, so a redirect there is refused like
        // one to another host.
        QTest::newRow("redirect to http") << "http://www.orvanto.com/" << Navigation::Redirect << Decision::Refuse;
        QTest::newRow("script or form within") << service << Navigation::Other << Decision::LoadHere;
        QTest::newRow("script leaving") << "https://example.org/" << Navigation::Other << Decision::Refuse;
        QTest::newRow("script to a local file") << "file:///etc/passwd" << Navigation::Other << Decision::Refuse;
    }

    void decide()
    {
        QFETCH(QString, url);
        QFETCH(Navigation, kind);
        QFETCH(Decision, decision);
        QCOMPARE(HtmlBrowsing::decide(QUrl(url), kind, kHost), decision);
    }

    // A chain the engine could not verify is accepted only for the service's
    // host and only when one of the program's authorities signed it for
    // that host.
    void vouchedFor()
    {
        // make-certs writes an authority (ca.pem) and one certificate each for localhost and for
        // another host into the temporary folder. The checks below rely on each file holding
        // exactly one certificate.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral(BRELLUM_SOURCE_DIR "/tests/fakeservice/make-certs"), dir.path()});
        // The script gets up to 60 seconds. On a non-zero exit its merged output becomes the
        // failure message.
        QVERIFY(script.waitForFinished(60000));
        QVERIFY2(script.exitCode() == 0, script.readAll().constData());
        const QList<QSslCertificate> authority = QSslCertificate::fromPath(dir.filePath(QStringLiteral("ca.pem")));
        const QList<QSslCertificate> local = QSslCertificate::fromPath(dir.filePath(QStringLiteral("localhost.pem")));
        const QList<QSslCertificate> other = QSslCertificate::fromPath(dir.filePath(QStringLiteral("otherhost.pem")));
        QCOMPARE(authority.size(), 1);
        QCOMPARE(local.size(), 1);
        QCOMPARE(other.size(), 1);

        // The service host has the test form with a port, so only pages on localhost:8443 can be
        // vouched for here.
        const QString host = QStringLiteral("localhost:8443");
        const QUrl page(QStringLiteral("https://localhost:8443/store/getnews.php"));
        QVERIFY(HtmlBrowsing::vouchedFor(page, local, authority, host));
        // Made out to another host.
        QVERIFY(!HtmlBrowsing::vouchedFor(page, other, authority, host));
        // No authority of the program's own: the engine's verdict stands.
        QVERIFY(!HtmlBrowsing::vouchedFor(page, local, {}, host));
        // An authority that did not sign it.
        QVERIFY(!HtmlBrowsing::vouchedFor(page, local, other, host));
        // Not the service's address.
        QVERIFY(!HtmlBrowsing::vouchedFor(QUrl(QStringLiteral("https://localhost:9999/")), local, authority, host));
        // An empty chain is not vouched for, even with the right authority and address.
        QVERIFY(!HtmlBrowsing::vouchedFor(page, {}, authority, host));
        // The lent authorities are given back.
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().contains(authority.first()), false);
    }
};

BRELLUM_TEST(HtmlBrowsingTest)
#include "tst_htmlbrowsing.moc"
