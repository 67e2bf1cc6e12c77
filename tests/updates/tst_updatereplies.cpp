/*
 * Tests the helpers in UpdateReplies that build the service addresses and judge its replies, and
 * the DownloadFile that holds a download. A reply is judged by its status and trimmed body, and
 * version text is read into up to three numbers. Addresses from the service are accepted only as
 * https with a host. DownloadFile writes into the chosen path plus ".download" and puts the bytes
 * under the chosen name only on finish(). discard(), destruction or a failed finish leaves the
 * chosen file as it was.
 */
#include "platform/webservice.h"
#include "support/testfiles.h"
#include "support/testmain.h"
#include "updates/downloadfile.h"
#include "updates/updatereplies.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/fs.h>
#include <unistd.h>

using namespace UpdateReplies;

// Reading the update service's replies, and the file a download goes into.
class UpdateRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void addresses_data();
    void addresses();
    void versionComparedWithTheRunningOne_data();
    void versionComparedWithTheRunningOne();
    void errorReplies_data();
    void errorReplies();
    void errorBodyWatchedPieceByPiece_data();
    void errorBodyWatchedPieceByPiece();
    void onlyHttpsAddressesAreUsed_data();
    void onlyHttpsAddressesAreUsed();
    void redirectPageLink_data();
    void redirectPageLink();
    void suggestedFileName_data();
    void suggestedFileName();

    void downloadTakesTheChosenNameOnlyWhenFinished();
    void staleDownloadFileIsReplaced();
    void restartEmptiesTheFile();
    void discardLeavesTheChosenFileAlone();
    void renameOntoAFolderFails();
    void lockedFolderRefusesTheFile();
};

void UpdateRepliesTest::cleanup()
{
    // addresses() sets the host; clearing it keeps that host from reaching later tests.
    WebService::setHost(QString());
}

void UpdateRepliesTest::addresses_data()
{
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("location");
    // Query items come in a fixed order: sku then os for the version check, and sku, lang then os
    // for the download location.
    QTest::newRow("product 2") << "2" << "https://localhost:8443/pads/getversion.php?sku=2&os=linux"
                               << "https://localhost:8443/pads/download.php?sku=2&lang=US&os=linux";
    // Query values are encoded, never pasted in.
    QTest::newRow("odd product") << "2&os=mac #x"
                                 << "https://localhost:8443/pads/getversion.php?sku=2%26os%3Dmac%20%23x&os=linux"
                                 << "https://localhost:8443/pads/download.php?sku=2%26os%3Dmac%20%23x&lang=US&os=linux";
}

void UpdateRepliesTest::addresses()
{
    QFETCH(QString, sku);
    QFETCH(QString, version);
    QFETCH(QString, location);
    WebService::setHost(QStringLiteral("localhost:8443"));
    QCOMPARE(versionCheckUrl(sku).toString(QUrl::FullyEncoded), version);
    QCOMPARE(downloadLocationUrl(sku, QStringLiteral("US")).toString(QUrl::FullyEncoded), location);
    // Decoding the sku item gives back the whole input, which shows it stayed one value.
    QCOMPARE(QUrlQuery(versionCheckUrl(sku)).queryItemValue(QStringLiteral("sku"), QUrl::FullyDecoded), sku);
}

void UpdateRepliesTest::versionComparedWithTheRunningOne_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("newer");
    // read is what versionText makes of the parsed reply, and newer compares that with the running
    // 2.9.2.
    QTest::newRow("next patch") << "2.9.3" << "2.9.3" << true;
    QTest::newRow("next minor") << "2.10.0" << "2.10.0" << true;
    QTest::newRow("next major") << "3.0.0" << "3.0.0" << true;
    QTest::newRow("same") << "2.9.2" << "2.9.2" << false;
    QTest::newRow("older patch") << "2.9.1" << "2.9.1" << false;
    QTest::newRow("older minor") << "2.8.9" << "2.8.9" << false;
    QTest::newRow("older major") << "1.9.9" << "1.9.9" << false;
    QTest::newRow("major 0") << "0.0.1" << "0.0.1" << false;
    QTest::newRow("major 0, high minor") << "0.9.9" << "0.9.9" << false;
    // Missing fields read as 0, so 2.9 is 2.9.0 and older than 2.9.2.
    QTest::newRow("two fields") << "2.9" << "2.9.0" << false;
    QTest::newRow("line end") << "2.9.3\n" << "2.9.3" << true;
    QTest::newRow("blanks around") << "  2.9.3 \r\n" << "2.9.3" << true;
    // Blanks around the digits are dropped, and text after them or a fourth field is ignored.
    QTest::newRow("text after the digits") << "2.9.3b" << "2.9.3" << true;
    QTest::newRow("fourth field") << "2.9.2.7" << "2.9.2" << false;
    // A reply without leading digits reads as 0.0.0, which is never newer.
    QTest::newRow("HTML page") << "<html><body>Not found</body></html>" << "0.0.0" << false;
    QTest::newRow("ERROR with line end") << "ERROR\n" << "0.0.0" << false;
    // A number past the qint64 range is clamped to its maximum, 9223372036854775807, rather than
    // wrapping.
    QTest::newRow("huge number") << "99999999999999999999999.0.0" << "9223372036854775807.0.0" << true;
}

void UpdateRepliesTest::versionComparedWithTheRunningOne()
{
    QFETCH(QString, reply);
    QFETCH(QString, read);
    QFETCH(bool, newer);
    const VersionNumbers running{2, 9, 2};
    QCOMPARE(versionText(readVersion(reply)), read);
    QCOMPARE(isNewer(running, readVersion(reply)), newer);
    // Against a running 0.1.0 no row counts as newer, not even 3.0.0.
    QCOMPARE(isNewer(VersionNumbers{0, 1, 0}, readVersion(reply)), false);
}

void UpdateRepliesTest::errorReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("error");
    // Any status other than 200 is an error whatever the body. With 200, the body is an error
    // when, after trimming, it is empty or equals ERROR in any case.
    QTest::newRow("version") << 200 << QByteArray("2.9.3") << false;
    QTest::newRow("ERROR") << 200 << QByteArray("ERROR") << true;
    QTest::newRow("error, any case") << 200 << QByteArray("eRRoR") << true;
    QTest::newRow("ERROR with line end") << 200 << QByteArray("ERROR\r\n") << true;
    // ERRORS is not the word ERROR, so it passes as a reply.
    QTest::newRow("ERRORS") << 200 << QByteArray("ERRORS") << false;
    QTest::newRow("empty") << 200 << QByteArray() << true;
    QTest::newRow("blanks") << 200 << QByteArray(" \t\r\n ") << true;
    QTest::newRow("status 500") << 500 << QByteArray("2.9.3") << true;
    QTest::newRow("status 404") << 404 << QByteArray("2.9.3") << true;
    QTest::newRow("status 302 page") << 302 << QByteArray("<html>moved</html>") << true;
    QTest::newRow("status 204") << 204 << QByteArray() << true;
}

void UpdateRepliesTest::errorReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, error);
    QCOMPARE(isErrorReply(status, body), error);
}

void UpdateRepliesTest::errorBodyWatchedPieceByPiece_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<bool>("error");
    // isErrorBody judges the whole body taken in so far. ERROR split over two pieces still counts,
    // and no pieces at all count as an empty body.
    QTest::newRow("nothing") << QByteArrayList{} << true;
    QTest::newRow("ERROR in two pieces") << QByteArrayList{"ER", "ROR\n"} << true;
    QTest::newRow("blanks in pieces") << QByteArrayList{"  ", "\n", "\t"} << true;
    QTest::newRow("a file") << QByteArrayList{"\x1f\x8b", QByteArray(300, 'x')} << false;
    // ERROR followed by more bytes is a file, not an error reply.
    QTest::newRow("a file that starts with ERROR") << QByteArrayList{"ERROR", QByteArray(300, 'x')} << false;
    // 2000 blank bytes over two pieces are still only blanks, and so an error.
    QTest::newRow("a long file of blanks") << QByteArrayList{QByteArray(1000, ' '), QByteArray(1000, '\n')} << true;
}

void UpdateRepliesTest::errorBodyWatchedPieceByPiece()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(bool, error);
    BodyWatch watch;
    qint64 size = 0;
    for (const QByteArray &piece : pieces) {
        watch.add(piece);
        size += piece.size();
    }
    QCOMPARE(watch.size(), size);
    QCOMPARE(watch.isErrorBody(), error);
}

void UpdateRepliesTest::onlyHttpsAddressesAreUsed_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");
    // Only the https scheme passes, in any case, with a host and no blank; a port and a query are
    // allowed.
    QTest::newRow("https") << "https://dl.orvanto.com/Brellum.tar.gz" << true;
    QTest::newRow("HTTPS capitals") << "HTTPS://dl.orvanto.com/Brellum.tar.gz" << true;
    QTest::newRow("with port and query") << "https://localhost:8443/downloads/x?id=3" << true;
    QTest::newRow("http") << "http://dl.orvanto.com/Brellum.tar.gz" << false;
    QTest::newRow("ftp") << "ftp://dl.orvanto.com/Brellum.tar.gz" << false;
    QTest::newRow("bare path") << "/downloads/Brellum.tar.gz" << false;
    QTest::newRow("no host") << "https:///Brellum.tar.gz" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("blank inside") << "https://dl.orvanto.com/a b" << false;
    QTest::newRow("empty") << "" << false;
}

void UpdateRepliesTest::onlyHttpsAddressesAreUsed()
{
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QCOMPARE(isValidURL(address), usable);
}

void UpdateRepliesTest::redirectPageLink_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("address");
    // The link is read from the A HREF inside the page's BODY, written in capitals or small
    // letters.
    QTest::newRow("the service's page")
        << "<HTML><HEAD><TITLE>Moved</TITLE></HEAD><BODY><A HREF=\"https://dl.orvanto.com/x.tar.gz\">here</A></BODY></HTML>"
        << "https://dl.orvanto.com/x.tar.gz";
    QTest::newRow("small letters")
        << "<html><body>\n<a href=\"https://dl.orvanto.com/y.tar.gz\">here</a>\n</body></html>"
        << "https://dl.orvanto.com/y.tar.gz";
    // Without a BODY the link is not taken, even when one is there.
    QTest::newRow("no body") << "<A HREF=\"https://dl.orvanto.com/x\">x</A>" << "";
    QTest::newRow("no link") << "<BODY>Moved away</BODY>" << "";
    QTest::newRow("empty") << "" << "";
}

void UpdateRepliesTest::redirectPageLink()
{
    QFETCH(QString, body);
    QFETCH(QString, address);
    QCOMPARE(redirectAddressFromPage(body), address);
}

void UpdateRepliesTest::suggestedFileName_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // The name is the address's last path segment, decoded, with the query left out even when it
    // holds slashes.
    QTest::newRow("file") << "https://dl.orvanto.com/pub/Brellum-2.9.3.tar.gz" << "Brellum-2.9.3.tar.gz";
    QTest::newRow("query left out") << "https://dl.orvanto.com/get/Setup.tar.gz?token=abc/def" << "Setup.tar.gz";
    QTest::newRow("encoded blank") << "https://dl.orvanto.com/Brellum%20Setup.tar.gz" << "Brellum Setup.tar.gz";
    // %2F decodes to a slash, and only what follows the last one is kept, so no folder part
    // survives in the name.
    QTest::newRow("encoded slash") << "https://dl.orvanto.com/..%2F..%2Fbashrc" << "bashrc";
    // A trailing slash leaves no name, and a decoded ".." is refused as a name.
    QTest::newRow("folder") << "https://dl.orvanto.com/pub/" << "";
    QTest::newRow("dots") << "https://dl.orvanto.com/pub/%2E%2E" << "";
}

void UpdateRepliesTest::suggestedFileName()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(UpdateReplies::suggestedFileName(QUrl(address)), name);
}

namespace {

// A file that can't be opened reads as the bytes "<missing>", so an absent file compares unequal
// to any real contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void UpdateRepliesTest::downloadTakesTheChosenNameOnlyWhenFinished()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Update.tar.gz"));
    QVERIFY(writeFile(chosen, "the old update"));

    DownloadFile file(chosen);
    QCOMPARE(file.partPath(), chosen + QStringLiteral(".download"));
    QVERIFY(file.open());
    QVERIFY(file.write("first "));
    QVERIFY(file.write("second"));
    // written() counts across calls: 6 bytes and then 6 bytes give 12.
    QCOMPARE(file.written(), 12);
    // Meanwhile the chosen file is what it was.
    QCOMPARE(readAll(chosen), QByteArray("the old update"));
    QVERIFY(QFile::exists(file.partPath()));

    // finish() moves the part file onto the chosen name and replaces the old update, so no part
    // file is left afterwards.
    QVERIFY(file.finish());
    QCOMPARE(readAll(chosen), QByteArray("first second"));
    QVERIFY(!QFile::exists(file.partPath()));
}

void UpdateRepliesTest::staleDownloadFileIsReplaced()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Update.tar.gz"));
    const QString part = chosen + QStringLiteral(".download");
    // The leftover part file is read-only, yet open() must succeed and the result must hold only
    // the new bytes.
    QVERIFY(writeFile(part, "left over from a download that broke off long ago"));
    QVERIFY(QFile::setPermissions(part, QFileDevice::ReadOwner));
    // A link in its place is replaced, not written through.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(elsewhere, "not to be touched"));

    {
        DownloadFile file(chosen);
        QVERIFY(file.open());
        QVERIFY(file.write("new"));
        QVERIFY(file.finish());
    }
    QCOMPARE(readAll(chosen), QByteArray("new"));

    // This time the part path is a symbolic link to elsewhere.
    QVERIFY(QFile::link(elsewhere, part));
    DownloadFile again(chosen);
    QVERIFY(again.open());
    QVERIFY(again.write("newer"));
    QVERIFY(again.finish());
    QCOMPARE(readAll(chosen), QByteArray("newer"));
    // elsewhere still has its own bytes, so the download didn't write through the link.
    QCOMPARE(readAll(elsewhere), QByteArray("not to be touched"));
}

void UpdateRepliesTest::restartEmptiesTheFile()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Update.tar.gz"));
    DownloadFile file(chosen);
    QVERIFY(file.open());
    QVERIFY(file.write("a redirect page"));
    // restart() throws away what was written, here a redirect page, so the saved file holds only
    // the bytes written after it.
    QVERIFY(file.restart());
    QCOMPARE(file.written(), 0);
    QVERIFY(file.write("file"));
    QVERIFY(file.finish());
    QCOMPARE(readAll(chosen), QByteArray("file"));
}

void UpdateRepliesTest::discardLeavesTheChosenFileAlone()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Update.tar.gz"));
    QVERIFY(writeFile(chosen, "the old update"));
    {
        DownloadFile file(chosen);
        QVERIFY(file.open());
        QVERIFY(file.write("half"));
        // discard() removes the part file at once and leaves the chosen file untouched.
        file.discard();
        QVERIFY(!QFile::exists(file.partPath()));
    }
    {
        // Forgotten half-way: the same.
        DownloadFile file(chosen);
        QVERIFY(file.open());
        QVERIFY(file.write("half"));
    }
    QVERIFY(!QFile::exists(chosen + QStringLiteral(".download")));
    QCOMPARE(readAll(chosen), QByteArray("the old update"));
    // Only the old file is left in the folder, with no part file from either attempt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Update.tar.gz")});
}

void UpdateRepliesTest::renameOntoAFolderFails()
{
    QTemporaryDir dir;
    // The chosen path is a folder that isn't empty, so renaming the part file onto it fails.
    const QString chosen = dir.filePath(QStringLiteral("Update"));
    QVERIFY(QDir().mkpath(chosen + QStringLiteral("/inside")));
    DownloadFile file(chosen);
    QVERIFY(file.open());
    QVERIFY(file.write("bytes"));
    QVERIFY(!file.finish());
    QVERIFY(!file.errorString().isEmpty());
    // The part file is removed even when finish() fails, and the folder keeps its contents.
    QVERIFY(!QFile::exists(file.partPath()));
    QVERIFY(QFileInfo(chosen + QStringLiteral("/inside")).isDir());
}

void UpdateRepliesTest::lockedFolderRefusesTheFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("/Update.tar.gz");
    QVERIFY(writeFile(chosen, "the old update"));
    // The immutable inode flag forbids creating files in the folder, even for the superuser. When
    // the flag can't be set, write permission is taken away instead.
    const bool locked = TestFiles::setInodeFlags(folder, FS_IMMUTABLE_FL);
    if (!locked) {
        if (::geteuid() == 0)
            QSKIP("A read-only folder does not stop the superuser from writing");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    DownloadFile file(chosen);
    const bool opened = file.open();
    // The folder is unlocked before any QVERIFY, since a failing check returns at once and would
    // leave a folder the temporary directory can't empty.
    if (locked)
        TestFiles::setInodeFlags(folder, 0);
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // open() is refused up front with a reason in errorString(), and the old file stays as it was.
    QVERIFY(!opened);
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(readAll(chosen), QByteArray("the old update"));
}

BRELLUM_TEST(UpdateRepliesTest)
#include "tst_updatereplies.moc"
