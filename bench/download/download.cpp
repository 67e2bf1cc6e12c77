// Times the update check's download of a 200 MB file from the local fake
// web service against curl fetching the same file from the same fake, both
// writing it to a file on the same disk, alternately, in one run; and
// follows the program's memory while it downloads (the pieces go to the
// file as they come, so it should stay flat).
//
//   bench_download [runs] [megabytes]      (defaults: 5 runs of 200 MB)
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "fakeservice/generatedbody.h"
#include "support/fakeservice.h"
#include "support/scriptedinteraction.h"
#include "updates/cversionchecker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QString kFilePath = QStringLiteral("/downloads/Brellum-big.tar.gz");

// Resident memory of this process, in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Download
{
    double seconds = 0;
    long baseKiB = 0;
    long peakKiB = 0;
    qint64 bytes = 0;
    qint64 pieces = 0;
};

// One whole update check answered Download, saving to `target`.
Download viaUpdateCheck(ScriptedInteraction &seam, const QString &target)
{
    seam.answer(1);      // Download
    seam.answer(target); // the save dialog
    seam.answer(1);      // OK, and the program would quit

    Download result;
    result.baseKiB = residentKiB();
    result.peakKiB = result.baseKiB;
    auto *checker = new cVersionChecker();
    QObject::connect(checker, &HttpConnection::pieceReceived, checker, [&result] {
        if (++result.pieces % 64 == 0)
            result.peakKiB = std::max(result.peakKiB, residentKiB());
    });
    // A plain event loop: waiting helpers that sleep between their turns
    // would slow the transfer down.
    QEventLoop loop;
    QObject::connect(checker, &QObject::destroyed, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    checker->Check(QStringLiteral("2"), QStringLiteral("Brellum"), false);
    loop.exec();
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.peakKiB = std::max(result.peakKiB, residentKiB());
    result.bytes = QFileInfo(target).size();
    return result;
}

Download viaCurl(const FakeService &fake, const QString &target)
{
    Download result;
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--show-error"),
                                        QStringLiteral("--cacert"), fake.authorityFile(), QStringLiteral("--output"),
                                        target, fake.url(kFilePath).toString()});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        std::exit(2);
    }
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.bytes = QFileInfo(target).size();
    return result;
}

bool sameAsServed(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return false;
    // The start, a stretch in the middle and the end.
    for (qint64 at : {qint64(0), size / 2, size - 65536}) {
        file.seek(at);
        if (file.read(65536) != GeneratedBody::slice(at, std::min<qint64>(65536, size - at)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const qint64 megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const qint64 size = megabytes * 1000 * 1000;

    FakeService fake;
    if (!fake.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(fake.errorString()));
        return 2;
    }
    fake.setReply(QStringLiteral("/pads/getversion.php"), FakeReply().body("2.9.3"));
    fake.setReply(QStringLiteral("/pads/download.php"), FakeReply().body(fake.url(kFilePath).toString().toUtf8()));
    fake.setReply(kFilePath, FakeReply().generated(size));
    ScriptedInteraction seam;
    cVersionChecker::setQuitForTests([] {});

    const QString ours = home.filePath(QStringLiteral("Brellum-big.tar.gz"));
    const QString theirs = home.filePath(QStringLiteral("curl-big.tar.gz"));
    // One of each first, so that both start with warm caches.
    viaCurl(fake, theirs);
    viaUpdateCheck(seam, ours);

    std::vector<double> ourTimes, curlTimes, growth;
    long resident = 0;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(theirs);
        const Download c = viaCurl(fake, theirs);
        QFile::remove(ours);
        const Download d = viaUpdateCheck(seam, ours);
        if (c.bytes != size || d.bytes != size || !sameAsServed(ours, size)) {
            std::fprintf(stderr, "run %d: a download is not whole (curl %lld, ours %lld bytes of %lld)\n", i,
                         static_cast<long long>(c.bytes), static_cast<long long>(d.bytes),
                         static_cast<long long>(size));
            return 2;
        }
        curlTimes.push_back(c.seconds);
        ourTimes.push_back(d.seconds);
        growth.push_back(double(d.peakKiB - d.baseKiB) / 1024.0);
        resident = std::max(resident, d.peakKiB);
        std::printf("run %d: curl %.3f s, update check %.3f s (%lld pieces), memory %+.1f MiB during the download\n",
                    i + 1, c.seconds, d.seconds, static_cast<long long>(d.pieces), growth.back());
    }

    const double mb = double(size) / 1e6;
    const double ct = median(curlTimes), ot = median(ourTimes);
    const double worstGrowth = *std::max_element(growth.begin(), growth.end());
    std::printf("\n%lld MB, medians of %d runs each:\n", static_cast<long long>(megabytes), runs);
    std::printf("  curl                 : %7.3f s  %7.1f MB/s\n", ct, mb / ct);
    std::printf("  update check         : %7.3f s  %7.1f MB/s\n", ot, mb / ot);
    std::printf("  update check / curl  : %7.2fx   (goal <= 1.5x: %s)\n", ot / ct, ot / ct <= 1.5 ? "met" : "MISSED");
    std::printf("  memory growth, worst : %+7.1f MiB while %lld MB went through (goal: flat); resident at most "
                "%.1f MiB\n",
                worstGrowth, static_cast<long long>(megabytes), double(resident) / 1024.0);
    return 0;
}
