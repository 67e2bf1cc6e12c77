#include "app/mainapp.h"
#include "app/startup.h"
#include "loan/dlg_loan.h"
#include "platform/singleinstance.h"
#include "support/appfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A second start of the program hands its work to the first one.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverItsFiles();
    void secondStartWithoutFilesAsksToReopen();
    void secondStartRestoresAMinimisedWindow();
    void nobodyListening();
    void staleSocketIsReplaced();
    void socketIsItsOwnersAlone();
    void brokenRequestsAreDropped();

private:
    // Runs the real program as the second start, in its own runtime folder.
    int runSecondStart(const QString &runtime, const QStringList &arguments, const QString &workingDirectory = {});
};

int SingleInstanceTest::runSecondStart(const QString &runtime, const QStringList &arguments,
                                       const QString &workingDirectory)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(BRELLUM_BINARY_DIR "/brellum"), arguments);
    if (!process.waitForStarted(5000))
        return -1;
    // The first instance answers from this event loop, so keep it turning.
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -2;
    }
    return process.exitCode();
}

void SingleInstanceTest::secondStartHandsOverItsFiles()
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.filePath(QStringLiteral("brellum.socket")));
    QVERIFY(first.listen());
    QSignalSpy opened(&first, &SingleInstance::filesOpened);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);

    QTemporaryDir documents;
    const int code = runSecondStart(runtime.path(), {QStringLiteral("Budget.loan"), QStringLiteral("/tmp/Other.loan")},
                                    documents.path());
    QCOMPARE(code, 0);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(reopen.count(), 0);
    // Relative names arrive as absolute paths of the second start's folder.
    QCOMPARE(opened.first().first().toStringList(),
             QStringList({documents.filePath(QStringLiteral("Budget.loan")), QStringLiteral("/tmp/Other.loan")}));
}

void SingleInstanceTest::secondStartWithoutFilesAsksToReopen()
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.filePath(QStringLiteral("brellum.socket")));
    QVERIFY(first.listen());
    QSignalSpy opened(&first, &SingleInstance::filesOpened);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    QCOMPARE(runSecondStart(runtime.path(), {}), 0);
    QTRY_COMPARE(reopen.count(), 1);
    QCOMPARE(opened.count(), 0);
}

void SingleInstanceTest::secondStartRestoresAMinimisedWindow()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    app.Event_DocumentCreated();
    app._FileNew_Action();
    Dlg_Loan *last = app.LoanDlg;
    QVERIFY(QTest::qWaitForWindowExposed(last));
    // Every window minimised: none is active.
    for (qsizetype i = 1; i < app.OpenedDoc.size(); ++i)
        app.OpenedDoc.at(i)->showMinimized();
    QTRY_VERIFY(last->isMinimized());

    QTemporaryDir runtime;
    SingleInstance first(runtime.filePath(QStringLiteral("brellum.socket")));
    QVERIFY(first.listen());
    connectSingleInstance(first, app);
    QCOMPARE(runSecondStart(runtime.path(), {}), 0);

    // The window opened last comes back and to the front; no new one opens.
    QTRY_VERIFY(!last->isMinimized());
    QVERIFY(last->isVisible());
    QTRY_VERIFY(last->isActiveWindow());
    QCOMPARE(app.MainWindowCount, 2);
    QVERIFY(app.OpenedDoc.at(1)->isMinimized());
}

void SingleInstanceTest::nobodyListening()
{
    QTemporaryDir runtime;
    QVERIFY(!SingleInstance::handOver(runtime.filePath(QStringLiteral("brellum.socket")), {}, 500));
}

void SingleInstanceTest::staleSocketIsReplaced()
{
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("brellum.socket"));
    // What a crashed instance leaves behind: the name is taken, nobody answers.
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance first(name);
    QVERIFY(first.listen());
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    QCOMPARE(runSecondStart(runtime.path(), {}), 0);
    QTRY_COMPARE(reopen.count(), 1);

    // While it runs, a second listener on the same name gives way.
    SingleInstance second(name);
    QVERIFY(!second.listen());
}

void SingleInstanceTest::socketIsItsOwnersAlone()
{
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("brellum.socket"));
    {
        SingleInstance first(name);
        QVERIFY(first.listen());
        const QFileInfo socket(name);
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // Nothing of the making is left beside it.
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("brellum.socket")}));
    }
    // Once it has gone, the name is free for the next start.
    QVERIFY(!QFileInfo::exists(name));
    SingleInstance next(name);
    QVERIFY(next.listen());
}

void SingleInstanceTest::brokenRequestsAreDropped()
{
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("brellum.socket"));
    SingleInstance first(name);
    QVERIFY(first.listen());
    QSignalSpy opened(&first, &SingleInstance::filesOpened);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);

    const auto send = [&name](const QByteArray &bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        qsizetype sent = 0;
        while (connected && sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        ::close(fd);
        return connected;
    };
    // A request cut off before its end, and one far too long, sent from
    // another thread while this one's event loop lets the instance read.
    std::atomic<int> connected{0};
    std::thread sender([&] {
        connected += send("open\t/tmp/Cut.loan\n");
        connected += send("open\t/tmp/" + QByteArray(2 << 20, 'x') + ".loan\nend\n");
    });
    QElapsedTimer waited;
    waited.start();
    while (connected < 2 && waited.elapsed() < 10000)
        QTest::qWait(20);
    sender.join();
    QCOMPARE(connected.load(), 2);
    QTest::qWait(200);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(reopen.count(), 0);

    // The instance still takes a proper one.
    QCOMPARE(runSecondStart(runtime.path(), {}), 0);
    QTRY_COMPARE(reopen.count(), 1);
    QCOMPARE(opened.count(), 0);
}

BRELLUM_TEST(SingleInstanceTest)
#include "tst_singleinstance.moc"
