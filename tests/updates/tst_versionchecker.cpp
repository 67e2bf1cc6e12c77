/*
 * Runs the whole update check against a local fake of the update service. CheckFixture supplies
 * the fake, a scripted seam that answers alerts and the save dialog in the order queued and
 * records every call, and a count of quits. A check asks the version path, offers a newer version,
 * asks the location path for an address, lets the user pick a file, and fetches the file into a
 * ".download" part that becomes the chosen file only when whole. The tests check the alerts and
 * beeps shown, what the fake was asked, the progress window and what lies on disk afterwards, for
 * manual and automatic checks.
 */
#include "checkfixture.h"

#include "app/mainapp.h"
#include "fakeservice/generatedbody.h"
#include "platform/commandrouter.h"
#include "platform/networkaccess.h"
#include "platform/webservice.h"
#include "support/appfixture.h"
#include "support/testfiles.h"
#include "support/testmain.h"
#include "updates/cversionchecker.h"
#include "updates/dlg_progress.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <linux/fs.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Lets FakeReply be a column of test data.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// These are the paths the fake serves: the version check, the download location, a canned file of
// kCannedSize bytes named kCannedName, and a file whose reply each test sets.
const QString kVersionPath = QStringLiteral("/pads/getversion.php");
const QString kLocationPath = QStringLiteral("/pads/download.php");
const QString kCannedFile = QStringLiteral("/downloads/Brellum-2.9.3-linux-x86_64.tar.gz");
const QString kCannedName = QStringLiteral("Brellum-2.9.3-linux-x86_64.tar.gz");
const QString kFilePath = QStringLiteral("/downloads/file.tar.gz");
constexpr qint64 kCannedSize = 1048576;
// Every request the checker sends must carry exactly this User-Agent; the tests compare it byte
// for byte.
const QByteArray kAgent = "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) AppleWebKit/531.21.8 "
                          "(KHTML, like Gecko) Version/4.0.4 Safari/531.21.10";

// An absent file reads as "<missing>", which also lets a test that had no file beforehand compare
// "still absent" like contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the progress window showed at each downloaded piece, and where
// the bytes were meanwhile.
struct ProgressLog
{
    QStringList titles;
    QStringList statuses;
    QList<double> values;
    // busySeen turns true if any piece saw a busy bar. The three flags below start true and turn
    // false for good at the first piece that disagrees.
    bool busySeen = false;
    bool cancelInView = true;
    bool partFileWhileRunning = true;
    bool chosenUntouchedWhileRunning = true;
    int pieces = 0;
};

// log is captured by reference and must outlive the checker's pieces; chosen and chosenBefore are
// copied into the lambda.
void watchProgress(cVersionChecker *checker, ProgressLog &log, const QString &chosen, const QByteArray &chosenBefore)
{
    // Connected after the checker's own handler: this sees the window as
    // the piece left it.
    QObject::connect(checker, &HttpConnection::pieceReceived, checker, [checker, &log, chosen, chosenBefore] {
        Dlg_Progress *w = Dlg_Progress::existing();
        // Pieces that come while stage() is not 2, or after the window is gone, are not logged.
        if (!w || checker->stage() != 2)
            return;
        ++log.pieces;
        log.titles << w->windowTitle();
        log.statuses << w->statusText();
        log.values << w->barValue();
        log.busySeen = log.busySeen || w->isBusy();
        // 290 is where the Cancel button sits when shown, as the progress window tests pin down.
        log.cancelInView = log.cancelInView && w->PB_Cancel()->isVisible() && w->PB_Cancel()->x() == 290;
        log.partFileWhileRunning = log.partFileWhileRunning && QFile::exists(chosen + QStringLiteral(".download"));
        // chosenBefore is "<missing>" when there was no file, which is also what readAll returns
        // for an absent one.
        log.chosenUntouchedWhileRunning = log.chosenUntouchedWhileRunning && readAll(chosen) == chosenBefore;
    });
}

// The fake's own addresses in a body given to FakeReply::body(), which
// sends its bytes exactly as given.
QByteArray expanded(const FakeService &fake, QByteArray body)
{
    // StripTrailingSlash keeps "{base}/downloads/x" from getting a double slash: the base ends in
    // the port, and the path brings the slash.
    const QString base = fake.url(QStringLiteral("/")).toString(QUrl::StripTrailingSlash);
    const QString otherBase = fake.otherHostUrl(QStringLiteral("/")).toString(QUrl::StripTrailingSlash);
    return body.replace("{otherBase}", otherBase.toUtf8()).replace("{base}", base.toUtf8());
}

// The check's alert for `message`, if it was shown.
AlertSpec alertWith(const ScriptedInteraction &seam, const QString &message)
{
    // Returns the first alert showing message, or a default AlertSpec when there is none.
    for (const ScriptedInteraction::Call &call : seam.callsOf(QStringLiteral("alert"))) {
        if (call.alert.message == message)
            return call.alert;
    }
    return {};
}

// Whether a beep came right before the alert showing `message`.
bool beepedBefore(const ScriptedInteraction &seam, const QString &message)
{
    const QList<ScriptedInteraction::Call> &calls = seam.calls();
    // Starting at 1 leaves an earlier call to look at. Only the first alert with the message is
    // judged, and false comes back when it never appears.
    for (qsizetype i = 1; i < calls.size(); ++i) {
        if (calls.at(i).kind == QLatin1String("alert") && calls.at(i).alert.message == message)
            return calls.at(i - 1).kind == QLatin1String("beep");
    }
    return false;
}

// One row for a check the user asked for, one for the check at launch.
void manualOrAutomatic()
{
    // Shared by tests whose only variable is how the check was started.
    QTest::addColumn<bool>("manual");
    QTest::newRow("manual") << true;
    QTest::newRow("automatic") << false;
}

} // namespace

// The update check against the local fake of the update service.
class VersionCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void upToDate_data();
    void upToDate();
    void manualCheckShowsItsProgress();
    void faultyVersionReply_data();
    void faultyVersionReply();
    void certificateForAnotherHost_data();
    void certificateForAnotherHost();
    void newerVersionNotYet_data();
    void newerVersionNotYet();
    void whatsNewThenAskedAgain();
    void downloadLandsWholeUnderTheChosenName_data();
    void downloadLandsWholeUnderTheChosenName();
    void saveDialogOnTheDesktopOrHome_data();
    void saveDialogOnTheDesktopOrHome();
    void cancelMidDownload();
    void windowsClosedMidDownload();
    void downloadFaults_data();
    void downloadFaults();
    void unusableDownloadAddress_data();
    void unusableDownloadAddress();
    void diskFaults_data();
    void diskFaults();
    void cancelWhileChecking();
    void oneCheckAtATime();
    void launchCheckJoinedByTheUser();
};

void VersionCheckerTest::cleanup()
{
    // Runs after each test, so settings made through NetworkAccess, such as shortened time-outs,
    // don't carry into the next.
    NetworkAccess::resetForTests();
}

void VersionCheckerTest::upToDate_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("told");
    // The running version is 2.9.2. A manual check tells the user it is up to date, and an
    // automatic one says nothing.
    QTest::newRow("same version, manual") << QByteArray("2.9.2") << true << true;
    QTest::newRow("same version, automatic") << QByteArray("2.9.2") << false << false;
    QTest::newRow("older, manual") << QByteArray("1.9.9") << true << true;
    QTest::newRow("two fields, manual") << QByteArray("2.9\n") << true << true;
    QTest::newRow("major 0, manual") << QByteArray("0.9.9") << true << true;
    // An HTML page reads as 0.0.0, so it counts as up to date rather than as an error.
    QTest::newRow("HTML page, manual") << QByteArray("<html><body>Maintenance</body></html>") << true << true;
    QTest::newRow("HTML page, automatic") << QByteArray("<html><body>Maintenance</body></html>") << false << false;
}

void VersionCheckerTest::upToDate()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, manual);
    QFETCH(bool, told);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, FakeReply().body(reply));

    QVERIFY(f.run(manual));
    QCOMPARE(f.alertMessages(), told ? QStringList{CheckTexts::upToDate()} : QStringList());
    if (told) {
        const AlertSpec a2 = alertWith(f.seam, CheckTexts::upToDate());
        QCOMPARE(a2.iconKind, 0);
        QCOMPARE(a2.title, QStringLiteral("Caution"));
        QCOMPARE(a2.explanation,
                 QStringLiteral("There is no update for Brellum available at this time. Please try again later."));
        QCOMPARE(a2.actionCaption, QStringLiteral("OK"));
        // The up-to-date alert has only its action button.
        QVERIFY(!a2.cancelVisible && !a2.alternateVisible);
    }
    QCOMPARE(f.seam.count(QStringLiteral("beep")), 0);
    QVERIFY(!Dlg_Progress::existing());

    // What the service was sent.
    const QList<RecordedRequest> asked = f.fake.requests(kVersionPath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().method, QStringLiteral("GET"));
    QCOMPARE(asked.first().header("User-Agent"), kAgent);
    // The query is sent exactly as built, sku then os.
    QCOMPARE(asked.first().query, QStringLiteral("sku=2&os=linux"));
    QCOMPARE(asked.first().queryValue(QStringLiteral("sku")), QStringLiteral("2"));
    QCOMPARE(asked.first().queryValue(QStringLiteral("os")), QStringLiteral("linux"));
    // The check stops at the version: the location path is never asked and nothing quits.
    QVERIFY(f.fake.requests(kLocationPath).isEmpty());
    QCOMPARE(f.quits, 0);
}

void VersionCheckerTest::manualCheckShowsItsProgress()
{
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // The 400 ms delay keeps the reply pending, so the window can be looked at after start()
    // returns.
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.2").delay(400));

    f.start(true);
    Dlg_Progress *w = Dlg_Progress::existing();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Progress"));
    QCOMPARE(w->statusText(), QStringLiteral("Checking for updates..."));
    // The bar is busy while the check waits, and the Cancel button is already in view at x 290.
    QVERIFY(w->isBusy());
    QCOMPARE(w->PB_Cancel()->geometry(), QRect(290, 13, 90, 20));
    // The window is gone once the check ends.
    QVERIFY(f.waitForEnd());
    QVERIFY(!Dlg_Progress::existing());
    QCOMPARE(f.alertMessages(), QStringList{CheckTexts::upToDate()});

    // An automatic check shows nothing while it asks.
    f.start(false);
    QVERIFY(!Dlg_Progress::existing());
    QVERIFY(f.waitForEnd());
    // The automatic check, also up to date, adds no alert to the one from the manual check.
    QCOMPARE(f.alertMessages().size(), 1);
}

void VersionCheckerTest::faultyVersionReply_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");

    const QString corrupt = CheckTexts::corruptData();
    const QString server = CheckTexts::contactingServer();
    // An empty message marks a row that must end without any alert or beep.
    QTest::newRow("status 500") << FakeReply().status(500).body("2.9.3") << 0 << true << corrupt << "";
    QTest::newRow("status 500, automatic") << FakeReply().status(500).body("2.9.3") << 0 << false << "" << "";
    QTest::newRow("ERROR") << FakeReply().body("ERROR") << 0 << true << corrupt << "";
    QTest::newRow("error in small letters") << FakeReply().body("error") << 0 << true << corrupt << "";
    QTest::newRow("ERROR with a line end") << FakeReply().body("ERROR\r\n") << 0 << true << corrupt << "";
    QTest::newRow("ERROR, automatic") << FakeReply().body("ERROR") << 0 << false << "" << "";
    QTest::newRow("blanks") << FakeReply().body("  \n\t") << 0 << true << corrupt << "";
    QTest::newRow("empty") << FakeReply().body("") << 0 << true << corrupt << "";
    // A 300 ms time-out against a 3 s delay makes the version request run out of time.
    QTest::newRow("stall past the time-out") << FakeReply().body("2.9.3").delay(3000) << 300 << true << server
                                             << "Error #4";
    QTest::newRow("stall past the time-out, automatic") << FakeReply().body("2.9.3").delay(3000) << 300 << false
                                                        << "" << "";
}

void VersionCheckerTest::faultyVersionReply()
{
    QFETCH(FakeReply, reply);
    QFETCH(int, timeoutMs);
    QFETCH(bool, manual);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, reply);
    // Only the stalling rows shorten the time-outs.
    if (timeoutMs > 0)
        NetworkAccess::setTimeoutsForTests(std::chrono::milliseconds(timeoutMs), 0ms);

    QVERIFY(f.run(manual));
    QVERIFY(!Dlg_Progress::existing());
    if (message.isEmpty()) {
        // Not even a beep: the seam saw no call at all.
        QVERIFY(f.seam.calls().isEmpty());
        return;
    }
    QCOMPARE(f.alertMessages(), QStringList{message});
    const AlertSpec alert = f.seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.iconKind, 2);
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.explanation, explanation);
    QCOMPARE(alert.actionCaption, QStringLiteral("OK"));
    // Each error alert comes directly after a beep.
    QVERIFY(beepedBefore(f.seam, message));
    // A failed version check never goes on to the location path.
    QVERIFY(f.fake.requests(kLocationPath).isEmpty());
}

void VersionCheckerTest::certificateForAnotherHost_data()
{
    manualOrAutomatic();
}

void VersionCheckerTest::certificateForAnotherHost()
{
    QFETCH(bool, manual);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    const QUrl other = f.fake.otherHostUrl(QStringLiteral("/"));
    // The service host keeps the name localhost but uses the port of the fake's other host. That
    // other host is the one the test names as having a certificate for another host.
    WebService::setHost(QStringLiteral("localhost:%1").arg(other.port()));

    QVERIFY(f.run(manual));
    // No request reaches the fake at all.
    QVERIFY(f.fake.requests().isEmpty());
    // An automatic check fails silently; a manual one reports the server error.
    if (!manual) {
        QVERIFY(f.seam.calls().isEmpty());
        return;
    }
    QCOMPARE(f.alertMessages(), QStringList{CheckTexts::contactingServer()});
    QCOMPARE(f.seam.callsOf(QStringLiteral("alert")).first().alert.explanation, QStringLiteral("Error #6"));
}

void VersionCheckerTest::newerVersionNotYet_data()
{
    manualOrAutomatic();
}

void VersionCheckerTest::newerVersionNotYet()
{
    QFETCH(bool, manual);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // The version is read and shown without the line end.
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.3\n"));
    // answer(0) is the reply to the offer, and no download may follow it.
    f.seam.answer(0);

    QVERIFY(f.run(manual));
    QCOMPARE(f.alertMessages(), QStringList{CheckTexts::offer(QStringLiteral("2.9.3"))});
    const AlertSpec a3 = f.seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(a3.iconKind, 3);
    QCOMPARE(a3.title, QStringLiteral("Caution"));
    QCOMPARE(a3.explanation, QString());
    QCOMPARE(a3.actionCaption, QStringLiteral("Download"));
    QCOMPARE(a3.cancelCaption, QStringLiteral("Not yet"));
    QCOMPARE(a3.alternateCaption, QStringLiteral("What's new?"));
    QVERIFY(a3.cancelVisible && a3.alternateVisible);
    QCOMPARE(f.seam.count(QStringLiteral("beep")), 0);
    QVERIFY(!Dlg_Progress::existing());
    // The 50 ms wait gives any location request time to reach the fake before it is checked for.
    QTest::qWait(50);
    QVERIFY(f.fake.requests(kLocationPath).isEmpty());
}

void VersionCheckerTest::whatsNewThenAskedAgain()
{
    AppFixture app; // the history window shows the program's version
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, FakeReply().body("2.10.0"));
    // Each answer of 2 opens the history window and brings the same offer back. The final 0 ends
    // the check with nothing downloaded, so the offer shows three times and two windows open.
    f.seam.answer(2);
    f.seam.answer(2);
    f.seam.answer(0);
    // The watcher must exist before the run to record the history windows the run opens.
    VersionHistoryWatcher watcher;

    QVERIFY(f.run(true));
    const QString offer = CheckTexts::offer(QStringLiteral("2.10.0"));
    QCOMPARE(f.alertMessages(), QStringList({offer, offer, offer}));
    QCOMPARE(watcher.opened.size(), 2);
    for (const VersionHistoryWatcher::Opened &window : watcher.opened) {
        QCOMPARE(window.title, QStringLiteral("What's new?"));
        QCOMPARE(window.sku, QStringLiteral("2"));
        QCOMPARE(window.fromVersion, QStringLiteral("2.9.2"));
        QCOMPARE(window.toVersion, QStringLiteral("2.10.0"));
    }
    QTest::qWait(50);
    QVERIFY(f.fake.requests(kLocationPath).isEmpty());
}

void VersionCheckerTest::downloadLandsWholeUnderTheChosenName_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<FakeReply>("file");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<bool>("leftovers"); // a file of the chosen name, and a stale ".download"
    QTest::addColumn<bool>("manual");
    // busy marks the rows whose total is unknown, where the bar must go busy instead of showing a
    // percent.
    QTest::addColumn<bool>("busy");

    // The location names the canned file directly, so the kFilePath reply is never asked for.
    QTest::newRow("announced length") << kCannedFile << FakeReply() << kCannedSize << kCannedName << false << true
                                      << false;
    // An old file of the chosen name and a stale part file lie on the Desktop beforehand. The
    // automatic check still downloads once the offer is answered.
    QTest::newRow("the user's own name over old files, automatic")
        << kCannedFile << FakeReply() << kCannedSize << QStringLiteral("Update.tar.gz") << true << false << false;
    // Without Content-Length, or with chunked coding, the total is unknown.
    QTest::newRow("no Content-Length") << kFilePath << FakeReply().generated(3'000'000).length(FakeReply::Length::None)
                                       << qint64(3'000'000) << QStringLiteral("file.tar.gz") << false << true << true;
    QTest::newRow("chunked") << kFilePath << FakeReply().generated(2'000'000).length(FakeReply::Length::Chunked)
                             << qint64(2'000'000) << QStringLiteral("file.tar.gz") << true << true << true;
    // Both /downloads/latest and /downloads/moved end at the canned file, as the expected size and
    // name show. The second gets there through a page without a Location header.
    QTest::newRow("redirect with Location") << QStringLiteral("/downloads/latest") << FakeReply() << kCannedSize
                                            << kCannedName << false << true << false;
    QTest::newRow("redirect page without Location") << QStringLiteral("/downloads/moved") << FakeReply()
                                                    << kCannedSize << kCannedName << false << true << false;
    // The query after the name, slash included, is left out of the file name.
    QTest::newRow("query after the file name") << QStringLiteral("/downloads/file.tar.gz?x=/")
                                                    << FakeReply().generated(5000) << qint64(5000)
                                                    << QStringLiteral("file.tar.gz") << false << true << false;
}

void VersionCheckerTest::downloadLandsWholeUnderTheChosenName()
{
    QFETCH(QString, location);
    QFETCH(FakeReply, file);
    QFETCH(qint64, size);
    QFETCH(QString, chosenName);
    QFETCH(bool, leftovers);
    QFETCH(bool, manual);
    QFETCH(bool, busy);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // The location reply is the fake's base followed by the row's path.
    f.fake.setReply(kLocationPath, FakeReply().body(expanded(f.fake, "{base}" + location.toUtf8())));
    f.fake.setReply(kFilePath, file);

    const QString chosen = QDir(f.desktop()).filePath(chosenName);
    // Without leftovers the chosen file doesn't exist, and readAll reports that as "<missing>".
    const QByteArray before = leftovers ? QByteArray("the old update") : QByteArray("<missing>");
    if (leftovers) {
        QVERIFY(writeFile(chosen, before));
        QVERIFY(writeFile(chosen + QStringLiteral(".download"), "a download that broke off long ago"));
    }
    f.seam.answer(1);      // Download
    f.seam.answer(chosen); // the save dialog
    f.seam.answer(1);      // OK

    // The checker is made here rather than by the fixture, so watchProgress can connect before
    // Check starts.
    auto *checker = new cVersionChecker();
    ProgressLog log;
    watchProgress(checker, log, chosen, before);
    checker->Check(QStringLiteral("2"), QStringLiteral("Brellum"), manual);
    QVERIFY(f.waitForEnd());

    QCOMPARE(f.alertMessages(), QStringList({CheckTexts::offer(QStringLiteral("2.9.3")), CheckTexts::downloadSuccessful()}));
    const AlertSpec a4 = alertWith(f.seam, CheckTexts::downloadSuccessful());
    QCOMPARE(a4.iconKind, 0);
    QCOMPARE(a4.title, QStringLiteral("Warning"));
    QCOMPARE(a4.explanation, QStringLiteral("To finish the installation, exit the application, double-click on the "
                                            "Brellum disk image you just have downloaded and follow the instructions."));
    QCOMPARE(f.seam.count(QStringLiteral("beep")), 0);
    // A finished download quits the program once.
    QCOMPARE(f.quits, 1);
    QVERIFY(!Dlg_Progress::existing());

    // The whole file, under the name the user chose, and nothing else.
    const QByteArray saved = readAll(chosen);
    QCOMPARE(saved.size(), size);
    // The canned file and the generated bodies are both slices of GeneratedBody from its start.
    // Equal bytes mean nothing was lost or reordered.
    QVERIFY(saved == GeneratedBody::slice(0, size));
    // Hidden files are listed too, so a leftover ".download" would show up here.
    QCOMPARE(QDir(f.desktop()).entryList(QDir::Files | QDir::Hidden), QStringList{chosenName});

    // Progress followed the pieces in the update's window.
    QVERIFY(log.pieces > 0);
    // While the download ran, the bytes went to the part file, and the chosen file kept its old
    // contents or stayed absent.
    QVERIFY(log.partFileWhileRunning);
    QVERIFY(log.chosenUntouchedWhileRunning);
    QVERIFY(log.cancelInView);
    // The window shows the update's own title by then, not the form's "Progress".
    QCOMPARE(log.titles.last(), QStringLiteral("Brellum Update"));
    QCOMPARE(log.statuses.last(), QStringLiteral("Downloading new version..."));
    QCOMPARE(log.busySeen, busy);
    // Only with a known total does the bar climb in order and end at 100.
    if (!busy) {
        QVERIFY(std::is_sorted(log.values.cbegin(), log.values.cend()));
        QCOMPARE(log.values.last(), 100.0);
    }

    // What the service was sent, each time with the same User-Agent.
    const QList<RecordedRequest> asked = f.fake.requests(kLocationPath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query, QStringLiteral("sku=2&lang=US&os=linux"));
    QCOMPARE(asked.first().queryValue(QStringLiteral("lang")), QStringLiteral("US"));
    for (const RecordedRequest &request : f.fake.requests())
        QCOMPARE(request.header("User-Agent"), kAgent);
    // There must be at least the version, location and file requests; redirects add more.
    QVERIFY(f.fake.requests().size() >= 3);

    // The dialog suggested the address's file name on the Desktop.
    const QString suggested = f.seam.callsOf(QStringLiteral("saveFileName")).first().texts.at(2);
    QCOMPARE(QFileInfo(suggested).absolutePath(), f.desktop());
    // The suggestion comes from the location's address, since the dialog opens before the file is
    // fetched. So the redirect rows suggest "latest" and "moved" although the user saves under
    // kCannedName.
    QCOMPARE(QFileInfo(suggested).fileName(), QUrl(location).fileName());
}

void VersionCheckerTest::saveDialogOnTheDesktopOrHome_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::newRow("Desktop") << true;
    QTest::newRow("no Desktop folder") << false;
}

void VersionCheckerTest::saveDialogOnTheDesktopOrHome()
{
    QFETCH(bool, desktop);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // Without a Desktop folder the dialog starts in the home folder instead.
    if (!desktop)
        QVERIFY(QDir(f.desktop()).removeRecursively());
    f.seam.answer(1); // Download; then the save dialog is cancelled

    QVERIFY(f.run(true));
    const QList<ScriptedInteraction::Call> dialogs = f.seam.callsOf(QStringLiteral("saveFileName"));
    QCOMPARE(dialogs.size(), 1);
    // The texts are the caption, an empty text, the suggested path and another empty text; with no
    // replies set, the fake's defaults lead to kCannedName.
    QCOMPARE(dialogs.first().texts,
             QStringList({QStringLiteral("Save"), QString(),
                          QDir(desktop ? f.desktop() : f.home()).filePath(kCannedName), QString()}));
    // Cancelled: the window goes, nothing is fetched or said.
    QVERIFY(!Dlg_Progress::existing());
    // Only the offer was shown.
    QCOMPARE(f.alertMessages().size(), 1);
    QTest::qWait(50);
    QVERIFY(f.fake.requests(kCannedFile).isEmpty());
    // No file at all, not even a part file, lands in the home folder.
    QCOMPARE(QDir(f.home()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void VersionCheckerTest::cancelMidDownload()
{
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kLocationPath, FakeReply().body(expanded(f.fake, "{base}/downloads/file.tar.gz")));
    // 8,000,000 bytes that stop after 300,000, so the download hangs part-way.
    f.fake.setReply(kFilePath, FakeReply().generated(8'000'000).stallAfter(300'000));
    const QString chosen = QDir(f.desktop()).filePath(QStringLiteral("file.tar.gz"));
    QVERIFY(writeFile(chosen, "the old update"));
    f.seam.answer(1);
    f.seam.answer(chosen);

    f.start(true);
    const QString part = chosen + QStringLiteral(".download");
    // Waits up to 10 s for the part file to hold the 300,000 bytes sent.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(part).size(), qint64(300'000), 10000);
    Dlg_Progress *w = Dlg_Progress::existing();
    QVERIFY(w);
    // 300,000 of 8,000,000 is 3.75 percent.
    QVERIFY(w->barValue() > 3.0 && w->barValue() < 4.0);
    // Stalled: no further piece will come, yet Cancel acts at once.
    w->PB_Cancel()->click();
    // Right after the click, before any event loop runs, the checker is no longer running and the
    // window is gone.
    QVERIFY(!cVersionChecker::running());
    QVERIFY(!Dlg_Progress::existing());
    // The part file is removed, the old file stays, only the offer was shown, and nothing quits.
    QVERIFY(!QFile::exists(part));
    QCOMPARE(readAll(chosen), QByteArray("the old update"));
    QCOMPARE(f.alertMessages().size(), 1);
    QCOMPARE(f.quits, 0);
}

void VersionCheckerTest::windowsClosedMidDownload()
{
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    const QString chosen = QDir(f.desktop()).filePath(kCannedName);
    f.seam.answer(1);
    f.seam.answer(chosen);

    // A Quit closes every window, the progress window with them; the
    // download stops with it rather than going on unseen.
    auto *checker = new cVersionChecker();
    bool closed = false;
    // On the first piece while stage() is 2, the lambda closes all windows; closed keeps later
    // pieces from doing it again.
    QObject::connect(checker, &HttpConnection::pieceReceived, checker, [checker, &closed] {
        if (checker->stage() == 2 && !closed) {
            closed = true;
            CommandRouter::closeAllWindows();
        }
    });
    checker->Check(QStringLiteral("2"), QStringLiteral("Brellum"), true);
    QVERIFY(f.waitForEnd());
    QVERIFY(closed);
    // There is no alert beyond the offer, and neither the file nor a part file is left on the
    // Desktop.
    QCOMPARE(f.alertMessages().size(), 1);
    QCOMPARE(QDir(f.desktop()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(f.quits, 0);
}

void VersionCheckerTest::downloadFaults_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<FakeReply>("file");
    QTest::addColumn<QByteArray>("page"); // a body naming the fake's address
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation"); // its start

    const QString corrupt = CheckTexts::corruptData();
    const QString server = CheckTexts::contactingServer();
    // expanded() replaces {base} in location and page in the test body.
    const QString file = QStringLiteral("{base}/downloads/file.tar.gz");
    const QByteArray none;
    QTest::newRow("status 500") << file << FakeReply().status(500).body("Internal error") << none << 0 << true
                                << corrupt << "";
    // Once the offer is answered, automatic rows report errors too, unlike a failed version check.
    QTest::newRow("status 404, automatic") << file << FakeReply().status(404).body("Not found") << none << 0 << false
                                           << corrupt << "";
    QTest::newRow("ERROR") << file << FakeReply().body("ERROR") << none << 0 << true << corrupt << "";
    QTest::newRow("ERROR with a line end, automatic") << file << FakeReply().body("ERROR\n") << none << 0 << false
                                                      << corrupt << "";
    QTest::newRow("empty") << file << FakeReply().body("") << none << 0 << true << corrupt << "";
    QTest::newRow("blanks") << file << FakeReply().body(" \r\n") << none << 0 << true << corrupt << "";
    // 100,000 bytes, then a stall longer than the 500 ms time-out.
    QTest::newRow("stall past the time-out") << file << FakeReply().generated(2'000'000).stallAfter(100'000) << none
                                             << 500 << true << server << "Error #4";
    QTest::newRow("stall past the time-out, automatic")
        << file << FakeReply().generated(2'000'000).stallAfter(100'000) << none << 500 << false << server
        << "Error #4";
    // 100,000 bytes sent of 500,000 announced ends with the server error and some error number.
    QTest::newRow("shorter than announced") << file << FakeReply().generated(100'000).announcedLength(500'000)
                                            << none << 0 << true << server << "Error #";
    // A redirect to http is refused, because only https addresses are used.
    QTest::newRow("redirect to http") << file << FakeReply().redirect("http://localhost/downloads/file.tar.gz")
                                      << none << 0 << true << corrupt << "";
    // The 302 pages carry their link in the body, which the page column sets.
    QTest::newRow("redirect page to http")
        << file << FakeReply().status(302)
        << QByteArray("<BODY><A HREF=\"http://localhost/downloads/x.tar.gz\">here</A></BODY>") << 0 << true
        << corrupt << "";
    QTest::newRow("redirect page without a link") << file << FakeReply().status(302) << QByteArray("<html>Moved</html>")
                                                  << 0 << true << corrupt << "";
    // A page linking back to the same file forms a loop that must end.
    QTest::newRow("redirect page to itself")
        << file << FakeReply().status(302)
        << QByteArray("<BODY><A HREF=\"{base}/downloads/file.tar.gz\">here</A></BODY>") << 0 << true << corrupt
        << "";
    // The location points at the fake's other host.
    QTest::newRow("certificate for another host")
        << QStringLiteral("{otherBase}/downloads/file.tar.gz") << FakeReply().generated(1000) << none << 0 << true
        << server << "Error #6";
}

void VersionCheckerTest::downloadFaults()
{
    QFETCH(QString, location);
    QFETCH(FakeReply, file);
    QFETCH(QByteArray, page);
    QFETCH(int, timeoutMs);
    QFETCH(bool, manual);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kLocationPath, FakeReply().body(expanded(f.fake, location.toUtf8())));
    // The page becomes the body of the file reply, so this must come before setReply registers the
    // reply.
    if (!page.isEmpty())
        file.body(expanded(f.fake, page));
    f.fake.setReply(kFilePath, file);
    if (timeoutMs > 0)
        NetworkAccess::setTimeoutsForTests(std::chrono::milliseconds(timeoutMs), 0ms);
    const QString chosen = QDir(f.desktop()).filePath(QStringLiteral("file.tar.gz"));
    QVERIFY(writeFile(chosen, "the old update"));
    // Only Download and the chosen path are queued, since no success alert is expected.
    f.seam.answer(1);
    f.seam.answer(chosen);

    QVERIFY(f.run(manual));
    QCOMPARE(f.alertMessages(), QStringList({CheckTexts::offer(QStringLiteral("2.9.3")), message}));
    const AlertSpec alert = alertWith(f.seam, message);
    QCOMPARE(alert.iconKind, 2);
    QCOMPARE(alert.title, QStringLiteral("Error"));
    // "Error #" alone stands for any error number.
    if (explanation.endsWith(QLatin1Char('#')))
        QVERIFY2(alert.explanation.startsWith(explanation) && alert.explanation.size() > explanation.size(),
                 qPrintable(alert.explanation));
    else
        QCOMPARE(alert.explanation, explanation);
    QVERIFY(beepedBefore(f.seam, message));
    // Nothing half-written stays; the file the user had is as it was.
    QVERIFY(!Dlg_Progress::existing());
    // Only the user's old file remains, with no part file beside it.
    QCOMPARE(QDir(f.desktop()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file.tar.gz")});
    QCOMPARE(readAll(chosen), QByteArray("the old update"));
    QCOMPARE(f.quits, 0);
    // For the self-linking page the file is asked for exactly 11 times before the check ends.
    if (QTest::currentDataTag() == QLatin1String("redirect page to itself"))
        QCOMPARE(f.fake.requests(kFilePath).size(), 11);
}

void VersionCheckerTest::unusableDownloadAddress_data()
{
    QTest::addColumn<FakeReply>("location");
    QTest::addColumn<bool>("manual");
    // The location reply's body is the address itself. No row's address is usable: it is not
    // https, lacks a scheme and host, comes with an error status or body, or is empty.
    QTest::newRow("http") << FakeReply().body("http://localhost/downloads/file.tar.gz") << true;
    QTest::newRow("http, automatic") << FakeReply().body("http://localhost/downloads/file.tar.gz") << false;
    QTest::newRow("bare path") << FakeReply().body("/downloads/file.tar.gz") << true;
    QTest::newRow("another scheme") << FakeReply().body("ftp://localhost/downloads/file.tar.gz") << true;
    // {base} is left unexpanded here; the status alone makes the reply an error.
    QTest::newRow("status 500, automatic") << FakeReply().status(500).body("{base}/downloads/file.tar.gz") << false;
    QTest::newRow("ERROR") << FakeReply().body("ERROR") << true;
    QTest::newRow("empty, automatic") << FakeReply().body("") << false;
}

void VersionCheckerTest::unusableDownloadAddress()
{
    QFETCH(FakeReply, location);
    QFETCH(bool, manual);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kLocationPath, location);
    // Only Download is answered, and the save dialog must never open.
    f.seam.answer(1);

    QVERIFY(f.run(manual));
    QCOMPARE(f.alertMessages(), QStringList({CheckTexts::offer(QStringLiteral("2.9.3")), CheckTexts::corruptData()}));
    QVERIFY(beepedBefore(f.seam, CheckTexts::corruptData()));
    QCOMPARE(f.seam.count(QStringLiteral("saveFileName")), 0);
    QVERIFY(!Dlg_Progress::existing());
    QTest::qWait(50);
    // Only the version and location requests were made.
    QCOMPARE(f.fake.requests().size(), 2);
}

namespace {
// The three ways writing the download can fail, one row each.
enum class DiskFault { LockedFolder, WriteRefused, ChosenIsAFolder };
}
Q_DECLARE_METATYPE(DiskFault)

void VersionCheckerTest::diskFaults_data()
{
    QTest::addColumn<DiskFault>("fault");
    QTest::newRow("read-only folder") << DiskFault::LockedFolder;
    QTest::newRow("a write refused half-way") << DiskFault::WriteRefused;
    QTest::newRow("the final name taken by a folder") << DiskFault::ChosenIsAFolder;
}

void VersionCheckerTest::diskFaults()
{
    QFETCH(DiskFault, fault);
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // A Downloads folder on the Desktop holds the chosen file, so it can be locked without
    // touching the Desktop itself.
    const QString folder = QDir(f.desktop()).filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(folder));
    QString chosen = QDir(folder).filePath(QStringLiteral("file.tar.gz"));
    f.fake.setReply(kLocationPath, FakeReply().body(expanded(f.fake, "{base}/downloads/file.tar.gz")));
    f.fake.setReply(kFilePath, FakeReply().generated(2'000'000));

    bool locked = false;
    // Zeroed here; only the WriteRefused case fills it, and only that case restores it.
    rlimit previousLimit{};
    switch (fault) {
    case DiskFault::LockedFolder:
        QVERIFY(writeFile(chosen, "the old update"));
        // The immutable flag is tried first, and write permission is removed when the flag can't
        // be set.
        locked = TestFiles::setInodeFlags(folder, FS_IMMUTABLE_FL);
        if (!locked) {
            if (::geteuid() == 0)
                QSKIP("A read-only folder does not stop the superuser from writing");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        break;
    case DiskFault::WriteRefused: {
        // The process may write files of at most 200 kB: the write that
        // goes beyond fails as a full disk would.
        QVERIFY(writeFile(chosen, "the old update"));
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        rlimit small = previousLimit;
        // 200,000 bytes is far below the 2,000,000 the fake sends, and the old file was written
        // before the limit took effect.
        small.rlim_cur = 200'000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        break;
    }
    case DiskFault::ChosenIsAFolder:
        // The chosen name is taken by a folder with contents, so it is the final rename that
        // fails.
        chosen = QDir(folder).filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(chosen + QStringLiteral("/inside")));
        break;
    }
    f.seam.answer(1);
    f.seam.answer(chosen);

    const bool ended = f.run(true);
    // The lock and the limit are undone before QVERIFY(ended), since a failing check returns at
    // once and would leave them in place.
    if (fault == DiskFault::LockedFolder) {
        if (locked)
            TestFiles::setInodeFlags(folder, 0);
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else if (fault == DiskFault::WriteRefused) {
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    QVERIFY(ended);

    QCOMPARE(f.alertMessages(), QStringList({CheckTexts::offer(QStringLiteral("2.9.3")), CheckTexts::creatingFile()}));
    const AlertSpec alert = alertWith(f.seam, CheckTexts::creatingFile());
    QCOMPARE(alert.iconKind, 2);
    QCOMPARE(alert.title, QStringLiteral("Error"));
    if (fault == DiskFault::LockedFolder) {
        // Only the locked folder names its path in the explanation.
        QVERIFY2(alert.explanation.contains(folder), qPrintable(alert.explanation));
        // Refused before anything was fetched.
        QVERIFY(f.fake.requests(kFilePath).isEmpty());
    } else {
        QCOMPARE(alert.explanation, QStringLiteral("An unexpected error has occurred."));
    }
    QVERIFY(beepedBefore(f.seam, CheckTexts::creatingFile()));
    QVERIFY(!Dlg_Progress::existing());
    // In every case, no part file is left behind.
    QVERIFY(!QFile::exists(chosen + QStringLiteral(".download")));
    if (fault == DiskFault::ChosenIsAFolder)
        QVERIFY(QFileInfo(chosen + QStringLiteral("/inside")).isDir());
    else
        QCOMPARE(readAll(chosen), QByteArray("the old update"));
    QCOMPARE(f.quits, 0);
}

void VersionCheckerTest::cancelWhileChecking()
{
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.3").delay(800));

    f.start(true);
    // Waits until the version request has reached the fake, so the cancel hits a check in flight.
    QVERIFY(f.fake.waitForRequests(kVersionPath, 1));
    Dlg_Progress::existing()->PB_Cancel()->click();
    // The window goes at once, and the newer version that comes later is
    // not offered.
    QVERIFY(!Dlg_Progress::existing());
    QVERIFY(!cVersionChecker::running());
    // 1200 ms outlasts the 800 ms delay, so the late reply has arrived and been ignored.
    QTest::qWait(1200);
    QVERIFY(f.seam.calls().isEmpty());
}

void VersionCheckerTest::oneCheckAtATime()
{
    AppFixture app;
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // The 600 ms delay keeps the first check running while the menu is used again.
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.2").delay(600));

    // The menu action starts a check and shows its window, which the steps below rely on.
    QCOMPARE(app.app()._AppleCheckForUpdatesMenu_Action(), false);
    QPointer<cVersionChecker> first = cVersionChecker::running();
    QVERIFY(first);
    QPointer<Dlg_Progress> window = Dlg_Progress::existing();
    QVERIFY(window);
    // The window is minimized so the second action can be seen to bring it forward.
    window->showMinimized();

    // Asked again while it runs: the same check, its window forward.
    app.app()._AppleCheckForUpdatesMenu_Action();
    QCOMPARE(cVersionChecker::running(), first.data());
    QCOMPARE(Dlg_Progress::existing(), window.data());
    QVERIFY(!window->isMinimized());
    QVERIFY(f.waitForEnd());
    // The second request joined the first, so the service was asked only once.
    QCOMPARE(f.fake.requests(kVersionPath).size(), 1);
    QCOMPARE(f.alertMessages(), QStringList{CheckTexts::upToDate()});
}

void VersionCheckerTest::launchCheckJoinedByTheUser()
{
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    // The 500 ms delay keeps the launch check running when the user asks.
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.2").delay(500));

    f.start(false);
    QVERIFY(!Dlg_Progress::existing());
    // The user asks while the silent launch check runs: it becomes the
    // user's check, with its window and its answer.
    f.start(true);
    Dlg_Progress *w = Dlg_Progress::existing();
    QVERIFY(w);
    QCOMPARE(w->statusText(), QStringLiteral("Checking for updates..."));
    // The running check is now a manual one, so it ends with the up-to-date alert an automatic
    // check would not show.
    QVERIFY(cVersionChecker::running()->isManual());
    QVERIFY(f.waitForEnd());
    // Still one request: the user's check took over the launch check instead of starting another.
    QCOMPARE(f.fake.requests(kVersionPath).size(), 1);
    QCOMPARE(f.alertMessages(), QStringList{CheckTexts::upToDate()});
}

BRELLUM_TEST(VersionCheckerTest)
#include "tst_versionchecker.moc"
