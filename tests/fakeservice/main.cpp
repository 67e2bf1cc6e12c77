// brellum-fakeservice: a local HTTPS stand-in for the maker's web service,
// for the tests and for trying the program by hand. See README.md.

#include "fakeserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QSslCertificate>

#include <cstdio>
#include <unistd.h>

namespace {

// Certificates are made afresh when missing or about to run out.
bool certificatesUsable(const QString &dir)
{
    // Checks three things: localhost.pem holds at least one certificate, otherhost.pem and ca.pem
    // exist, and the first localhost certificate expires more than one day from now.
    const QList<QSslCertificate> leaves = QSslCertificate::fromPath(dir + QStringLiteral("/localhost.pem"));
    if (leaves.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/otherhost.pem"))
        || !QFileInfo::exists(dir + QStringLiteral("/ca.pem")))
        return false;
    return leaves.first().expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
}

// Runs the make-certs script through /bin/sh with the folder as its argument. Its stderr is
// forwarded, but its stdout stays captured and unread, so it never reaches this program's first
// output line. A timeout after 60 s, a crash or a nonzero exit code all count as failure.
bool makeCertificates(const QString &dir, QString *error)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral(BRELLUM_FAKESERVICE_SOURCE_DIR "/make-certs"), dir});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        *error = QStringLiteral("make-certs failed for ") + dir;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brellum-fakeservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local HTTPS stand-in for the Brellum web service."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Folder of canned replies (replies.json and its files)."), QStringLiteral("DIR"),
        QStringLiteral(BRELLUM_FAKESERVICE_SOURCE_DIR "/data"));
    const QCommandLineOption certsOption(QStringLiteral("certs"),
        QStringLiteral("Folder of the certificates made by make-certs; made there when missing."),
        QStringLiteral("DIR"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port for the certificate of localhost (0: any free port)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption otherPortOption(QStringLiteral("other-port"),
        QStringLiteral("Port for the certificate of another host (0: any free port)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption controlOption(QStringLiteral("control"),
        QStringLiteral("Rules file read at every request; overrides the canned replies."), QStringLiteral("FILE"));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Appends one JSON line per request received."), QStringLiteral("FILE"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
        QStringLiteral("Print only the start line, not a line per request."));
    const QCommandLineOption stdinOption(QStringLiteral("exit-with-stdin"),
        QStringLiteral("End when standard input closes (the test fixture's lifeline)."));
    parser.addOptions({dataOption, certsOption, portOption, otherPortOption, controlOption, logOption,
                       quietOption, stdinOption});
    parser.process(app);

    FakeServer::Options options;
    // The data folder is made absolute, so later relative file names do not depend on the working
    // directory.
    options.dataDir = QDir(parser.value(dataOption)).absolutePath();
    // Without --certs, certificates live in a "certs" folder beside the executable.
    options.certDir = parser.isSet(certsOption) ? parser.value(certsOption)
                                                : QCoreApplication::applicationDirPath() + QStringLiteral("/certs");
    options.certDir = QDir(options.certDir).absolutePath();
    options.controlFile = parser.value(controlOption);
    options.logFile = parser.value(logOption);
    // A non-number gives 0, which means any free port. A value above 65535 wraps: 70000 becomes
    // 4464.
    options.port = quint16(parser.value(portOption).toUInt());
    options.otherPort = quint16(parser.value(otherPortOption).toUInt());
    options.quiet = parser.isSet(quietOption);

    QString error;
    // The script runs only when the check fails; when it succeeds, the existing files are reused
    // untouched.
    if (!certificatesUsable(options.certDir) && !makeCertificates(options.certDir, &error)) {
        std::fprintf(stderr, "brellum-fakeservice: %s\n", qPrintable(error));
        return 1;
    }
    FakeServer server(options);
    // On failure the error is printed and no start line appears, so the fixture sees no "port="
    // line.
    if (!server.start(&error)) {
        std::fprintf(stderr, "brellum-fakeservice: %s\n", qPrintable(error));
        return 1;
    }

    // The first line is read by the test fixture: keep its form.
    std::fprintf(stdout, "brellum-fakeservice port=%u other-port=%u ca=%s\n", unsigned(server.port()),
                 unsigned(server.otherPort()), qPrintable(options.certDir + QStringLiteral("/ca.pem")));
    // This second line is printed only when not quiet.
    if (!options.quiet)
        std::fprintf(stdout, "serving https://localhost:%u/ from %s\n", unsigned(server.port()),
                     qPrintable(options.dataDir));
    // Flushed so the fixture can read the ports at once, even though stdout may be a pipe.
    std::fflush(stdout);

    if (parser.isSet(stdinOption)) {
        // A read returning 0 (end of input) or an error quits the event loop. Other data is read
        // and thrown away. The notifier is disabled first so it stops firing on the closed
        // descriptor.
        auto *lifeline = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(lifeline, &QSocketNotifier::activated, &app, [lifeline]() {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                lifeline->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }
    // Serves until quit; without --exit-with-stdin it runs until killed.
    return app.exec();
}
