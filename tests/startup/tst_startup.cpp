// The real program, started offscreen on a damaged preferences file and a
// damaged document, reaches its first window and ends cleanly once that
// window is closed. In the sanitized build a memory error, a leak or
// undefined behaviour anywhere on that road makes the program fail, and so
// this test.
#include "documents/documentnames.h"
#include "support/testmain.h"
#include "texts/texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The damaged files live in tests/data/startup/; the few that are large
// are made here instead of being kept in the repository.
QByteArray damagedFile(const QString &name)
{
    if (name == QLatin1String("manyrecent.prefs")) {
        QByteArray bytes = "\\FileVersion=\t2\n";
        for (int i = 0; i < 2000; ++i)
            bytes += "\\Recent_Document=\t" + QByteArray("/tmp/gone/" + QByteArray::number(i) + ".loan").toBase64() + '\n';
        return bytes;
    }
    if (name == QLatin1String("longsymbol.prefs"))
        return "\\FileVersion=\t2\n\\Numbers_DisplayCurrencySymbol=\t1\n\\Numbers_CurrencySymbol=\t"
               + QByteArray(64 * 1024, 'X') + '\n';
    if (name == QLatin1String("oversized.prefs"))
        return "\\FileVersion=\t2\n" + QByteArray("\\LaunchCount=\t1\n").repeated(128 * 1024);
    if (name == QLatin1String("oversized.loan"))
        return "FileVersion\t2\nLoan_Amount\t1000\n" + QByteArray("Loan_Years\t1\n").repeated(160 * 1024);
    QFile file(QStringLiteral(BRELLUM_TEST_DATA "/startup/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", qPrintable(name));
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the probe plugin reports about the first window.
QString firstWindowLine(const QString &errors)
{
    static const QRegularExpression pattern(QStringLiteral("^startup-probe: first window (.*)$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(errors);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFilesStillReachTheFirstWindow_data();
    void damagedFilesStillReachTheFirstWindow();
};

void StartupTest::damagedFilesStillReachTheFirstWindow_data()
{
    // The preferences file, an older program's preferences file that a
    // first start moves into place, and the document named on the command
    // line (each empty for none); a fault that is known and not yet mended
    // makes its row fail in the sanitized build.
    QTest::addColumn<QString>("preferences");
    QTest::addColumn<QString>("oldPreferences");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("knownFault");

    QTest::newRow("first start") << "" << "" << "" << "";
    QTest::newRow("empty preferences") << "empty.prefs" << "" << "" << "";
    QTest::newRow("random bytes") << "garbage.prefs" << "" << "" << "";
    QTest::newRow("cut short") << "truncated.prefs" << "" << "" << "";
    QTest::newRow("64-bit extremes") << "extremes.prefs" << "" << "" << "";
    QTest::newRow("negative sizes and rows") << "negativedecimals.prefs" << "" << "" << "";
    QTest::newRow("launch count at the 64-bit maximum")
        << "launchcountmaximum.prefs" << "" << "" << "";
    QTest::newRow("broken Base64 and odd recent documents") << "base64.prefs" << "" << "" << "";
    QTest::newRow("line ends, letter case, tabs") << "lineends.prefs" << "" << "" << "";
    QTest::newRow("NUL, control characters, broken UTF-8") << "controlcharacters.prefs" << "" << "" << "";
    QTest::newRow("older layout") << "oldversion.prefs" << "" << "" << "";
    QTest::newRow("newer layout") << "futureversion.prefs" << "" << "" << "";
    QTest::newRow("2,000 recent documents") << "manyrecent.prefs" << "" << "" << "";
    QTest::newRow("64 KiB currency symbol") << "longsymbol.prefs" << "" << "" << "";
    QTest::newRow("2 MiB preferences") << "oversized.prefs" << "" << "" << "";
    QTest::newRow("damaged older preferences moved") << "" << "oldgarbage.prefs" << "" << "";

    QTest::newRow("empty document") << "" << "" << "empty.loan" << "";
    QTest::newRow("random bytes document") << "" << "" << "garbage.loan" << "";
    QTest::newRow("document cut short") << "" << "" << "truncated.loan" << "";
    QTest::newRow("document at 64-bit extremes") << "" << "" << "extremes.loan" << "";
    QTest::newRow("document of NaN and infinities") << "" << "" << "notanumber.loan" << "";
    QTest::newRow("document of odd line ends and digits") << "" << "" << "lineends.loan" << "";
    QTest::newRow("longest schedule") << "" << "" << "longschedule.loan" << "";
    QTest::newRow("2 MiB document") << "" << "" << "oversized.loan" << "";

    QTest::newRow("both damaged") << "extremes.prefs" << "" << "extremes.loan" << "";
}

void StartupTest::damagedFilesStillReachTheFirstWindow()
{
    QFETCH(QString, preferences);
    QFETCH(QString, oldPreferences);
    QFETCH(QString, document);
    QFETCH(QString, knownFault);

    // A home of its own: configuration, runtime folder (so the program is
    // the one running Brellum, whatever else runs) and documents.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString preferencesPath = config + QStringLiteral("/Orvanto/Brellum/Preferences");
    if (!preferences.isEmpty())
        QVERIFY(writeFile(preferencesPath, damagedFile(preferences)));
    if (!oldPreferences.isEmpty())
        QVERIFY(writeFile(config + QStringLiteral("/Brellum Preferences"), damagedFile(oldPreferences)));
    QStringList arguments;
    QString documentPath;
    QByteArray documentBytes;
    if (!document.isEmpty()) {
        documentPath = home.filePath(QStringLiteral("documents/") + document);
        documentBytes = damagedFile(document);
        QVERIFY(writeFile(documentPath, documentBytes));
        arguments << documentPath;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(BRELLUM_PROBE_PLUGIN_PATH));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("brellumstartupprobe"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(BRELLUM_BINARY_DIR "/brellum"), arguments);
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    // Generous, for a loaded machine and the slower sanitized build; but
    // a probe that Qt did not load is told at once, not after every row.
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended && clock.elapsed() < 120000) {
        ended = program.waitForFinished(200);
        said += program.readAllStandardError();
        if (!said.contains("startup-probe: watching") && clock.elapsed() > 30000)
            break;
    }
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    said += program.readAllStandardError();
    const QString errors = QString::fromUtf8(said);
    const QByteArray why = "the program said:\n" + said;
    QVERIFY2(errors.contains(QLatin1String("startup-probe: watching")),
             "Qt did not load the probe plugin from " BRELLUM_PROBE_PLUGIN_PATH);

#ifdef BRELLUM_SANITIZED
    if (!knownFault.isEmpty())
        QEXPECT_FAIL("", qPrintable(QStringLiteral("known fault: ") + knownFault), Abort);
#endif
    const QString expectedTitle = document.isEmpty() ? GenericStrings::kUntitled()
                                                     : DocumentNames::titleForFile(documentPath);
    QVERIFY2(firstWindowLine(errors).startsWith(QLatin1String("Dlg_Loan ")), why.constData());
    QVERIFY2(firstWindowLine(errors).endsWith(QStringLiteral(": ") + expectedTitle), why.constData());
    QVERIFY2(ended, "the program did not end once its window was closed");
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, why.constData());

    // No operation stopped on an unexpected exception on the way (its
    // report is a message box that starts with the place in brackets).
    static const QRegularExpression exceptionReport(QStringLiteral("^startup-probe: modal QMessageBox: \\["),
                                                    QRegularExpression::MultilineOption);
    QVERIFY2(!errors.contains(exceptionReport), why.constData());
    // The damaged document is left as it was, and the preferences were
    // written anew when the window closed.
    if (!document.isEmpty())
        QVERIFY(readFile(documentPath) == documentBytes);
    QVERIFY2(readFile(preferencesPath).startsWith("\\FileVersion=\t2\n"), readFile(preferencesPath).left(200).constData());
}

BRELLUM_TEST(StartupTest)
#include "tst_startup.moc"
