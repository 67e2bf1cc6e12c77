/*
 * Checks the file facts the program asks the platform for: whether a path may be saved to, whether
 * an inode flag locks a file, its creation time, tags kept in a user extended attribute, whether
 * it lies on a remote volume, and how system error numbers map to the program's codes. Each slot
 * works inside a fresh temporary folder that init creates and cleanup removes, so the two bracket
 * every test. Tests needing a file system feature or privilege the machine lacks skip instead of
 * failing. The remote-volume predicate a test installs is reset by cleanup unconditionally, so no
 * later test sees it.
 */
#include "platform/filefacts.h"
#include "support/testfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Effective user id zero bypasses permission bits, so the read-only checks cannot hold for root.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Creates or truncates the file and writes every byte. QVERIFY and QCOMPARE return from this
// helper only, so a failure is recorded while the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

using TestFiles::setInodeFlags;

} // namespace

class FileFactsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writeable();
    void readOnlyFileAndFolder();
    void lockedFiles_data();
    void lockedFiles();
    void creationDate();
    void tagsRoundTrip();
    void tagNames_data();
    void tagNames();
    void tagsWithoutExtendedAttributes();
    void remoteVolume();
    void remoteTypes();
    void errorCodes_data();
    void errorCodes();

private:
    // Owned here. A new one is made per test by init and deleted in cleanup, so each test starts
    // with an empty folder.
    QTemporaryDir *m_dir = nullptr;
    // Path of a file given an inode flag, so cleanup can clear the flag before the folder goes. It
    // is empty when nothing is locked.
    QString m_locked;
    // Valid only between init and cleanup, while m_dir is set.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void FileFactsTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void FileFactsTest::cleanup()
{
    // A locked file would keep the folder from being removed.
    if (!m_locked.isEmpty())
        setInodeFlags(m_locked, 0);
    m_locked.clear();
    // Gives owner access back to the folder, which readOnlyFileAndFolder takes away, so
    // QTemporaryDir can delete what is inside.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delete m_dir;
    m_dir = nullptr;
    // An empty function drops any predicate remoteVolume installed, so isOnRemoteVolume returns to
    // its own check.
    FileFacts::setRemoteVolumeTest({});
}

void FileFactsTest::writeable()
{
    const QString file = path(QStringLiteral("a.loan"));
    writeFile(file, "x");
    QVERIFY(FileFacts::isWriteable(file));
    // A first save: the name does not exist yet, its folder may be written.
    QVERIFY(FileFacts::isWriteable(path(QStringLiteral("new.loan"))));
    // The folder does not exist, so there is nowhere to create the name.
    QVERIFY(!FileFacts::isWriteable(path(QStringLiteral("missing/new.loan"))));
    // A folder is not a writeable document, even though it can be written into.
    QVERIFY(!FileFacts::isWriteable(m_dir->path()));
    QVERIFY(!FileFacts::isWriteable(QString()));
    // A path through a file cannot be written.
    QVERIFY(!FileFacts::isWriteable(file + QStringLiteral("/inner.loan")));
}

void FileFactsTest::readOnlyFileAndFolder()
{
    if (runningAsRoot())
        QSKIP("root may write read-only files and folders, so access() cannot say no");
    const QString file = path(QStringLiteral("ro.loan"));
    writeFile(file, "x");
    // Owner read only, so an access() check for writing fails for a non-root user.
    QFile::setPermissions(file, QFile::ReadOwner);
    QVERIFY(!FileFacts::isWriteable(file));
    // Without write on the folder, no new name can be created in it, though it can still be
    // entered and listed.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!FileFacts::isWriteable(path(QStringLiteral("new.loan"))));
}

void FileFactsTest::lockedFiles_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("writeable");
    // Flags come from linux/fs.h and are stored as int for the column. Immutable refuses every
    // write, so such a file is both locked and not writeable.
    QTest::newRow("immutable") << int(FS_IMMUTABLE_FL) << false;
    // Append-only passes the write test; saving then fails when the new
    // content would replace it.
    QTest::newRow("append-only") << int(FS_APPEND_FL) << true;
}

void FileFactsTest::lockedFiles()
{
    QFETCH(int, flag);
    QFETCH(bool, writeable);
    const QString file = path(QStringLiteral("locked.loan"));
    writeFile(file, "x");
    // A freshly written file carries no flag, so the check starts from unlocked.
    QVERIFY(!FileFacts::isLocked(file));
    if (!setInodeFlags(file, flag))
        QSKIP("setting the attribute needs CAP_LINUX_IMMUTABLE and a file system that keeps it");
    // Set only after the flag took hold, so cleanup clears a flag that was actually applied.
    m_locked = file;
    QVERIFY(FileFacts::isLocked(file));
    QCOMPARE(FileFacts::isWriteable(file), writeable);
    // A missing file has no flags to read and counts as unlocked.
    QVERIFY(!FileFacts::isLocked(path(QStringLiteral("missing.loan"))));
}

void FileFactsTest::creationDate()
{
    const QString file = path(QStringLiteral("born.loan"));
    // The window reaches two seconds either side of the write, so rounding of the stored time
    // cannot fail the check.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    writeFile(file, "x");
    const std::optional<QDateTime> born = FileFacts::creationDate(file);
    if (!born)
        QSKIP("this file system does not record creation times");
    QVERIFY(*born >= before);
    QVERIFY(*born <= QDateTime::currentDateTime().addSecs(2));
    // A missing file gives an empty optional, the same as a file system without birth times.
    QVERIFY(!FileFacts::creationDate(path(QStringLiteral("missing.loan"))).has_value());
}

void FileFactsTest::tagsRoundTrip()
{
    const QString file = path(QStringLiteral("tagged.loan"));
    writeFile(file, "x");
    // A file never tagged reads as default tags, which compare equal to absent tags.
    QCOMPARE(FileFacts::readTags(file), FileFacts::FileTags());

    // A non-ASCII name checks that the text survives the round trip unchanged.
    const FileFacts::FileTags tags = FileFacts::FileTags::fromNames(
        {QStringLiteral("Bank"), QString::fromUtf8("Préstamo"), QStringLiteral("2026")});
    // False means the attribute could not be set, so the test skips rather than fails.
    if (!FileFacts::writeTags(file, tags))
        QSKIP("this file system keeps no user extended attributes");
    const FileFacts::FileTags back = FileFacts::readTags(file);
    QVERIFY(back.present);
    // Equality covers presence and the stored value, and names() splits that value back into the
    // original order.
    QCOMPARE(back, tags);
    QCOMPARE(back.names(), QStringList({QStringLiteral("Bank"), QString::fromUtf8("Préstamo"),
                                        QStringLiteral("2026")}));

    // Another program's exact bytes are carried over unchanged.
    const FileFacts::FileTags foreign{true, QByteArray("red, blue ,,green")};
    QVERIFY(FileFacts::writeTags(file, foreign));
    QCOMPARE(FileFacts::readTags(file), foreign);

    // Absent tags remove the attribute, also twice.
    QVERIFY(FileFacts::writeTags(file, FileFacts::FileTags()));
    QVERIFY(FileFacts::writeTags(file, FileFacts::FileTags()));
    QVERIFY(!FileFacts::readTags(file).present);
}

void FileFactsTest::tagNames_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one") << QByteArray("Work") << QStringList{QStringLiteral("Work")};
    // Names are split at commas and trimmed of surrounding blanks.
    QTest::newRow("several, blanks") << QByteArray(" a , b,c ")
                                     << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("c")};
    // Empty pieces before, between or after commas are dropped instead of becoming blank names.
    QTest::newRow("empty names dropped") << QByteArray(",,x,") << QStringList{QStringLiteral("x")};
    // An empty value yields no names at all, not one empty name.
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void FileFactsTest::tagNames()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, names);
    QCOMPARE((FileFacts::FileTags{true, value}.names()), names);
    // Building from the names and splitting again must return the same list, so joining and
    // splitting agree on every row.
    QCOMPARE(FileFacts::FileTags::fromNames(names).names(), names);
}

void FileFactsTest::tagsWithoutExtendedAttributes()
{
    // /proc keeps no extended attributes (ENOTSUP): no tags, and there is
    // nothing to remove, but tags cannot be set there.
    const QString file = QStringLiteral("/proc/self/status");
    QVERIFY(!FileFacts::readTags(file).present);
    QVERIFY(FileFacts::writeTags(file, FileFacts::FileTags()));
    QVERIFY(!FileFacts::writeTags(file, FileFacts::FileTags::fromNames({QStringLiteral("x")})));
    // A missing file reads as no tags, not as an error.
    QVERIFY(!FileFacts::readTags(path(QStringLiteral("missing.loan"))).present);
}

void FileFactsTest::remoteVolume()
{
    const QString file = path(QStringLiteral("local.loan"));
    writeFile(file, "x");
    QVERIFY(!FileFacts::isOnRemoteVolume(file));
    // A name not created yet is judged local.
    QVERIFY(!FileFacts::isOnRemoteVolume(path(QStringLiteral("not-yet.loan"))));
    QVERIFY(!FileFacts::isOnRemoteVolume(QString()));

    // The installed predicate decides alone: the /net path counts as remote though it does not
    // exist, and the real local file fails the predicate.
    FileFacts::setRemoteVolumeTest(
        [](const QString &p) { return p.startsWith(QStringLiteral("/net/")); });
    QVERIFY(FileFacts::isOnRemoteVolume(QStringLiteral("/net/share/a.loan")));
    QVERIFY(!FileFacts::isOnRemoteVolume(file));
    FileFacts::setRemoteVolumeTest({});
    // With the predicate reset, the same path goes back to the built-in check and is not remote.
    QVERIFY(!FileFacts::isOnRemoteVolume(QStringLiteral("/net/share/a.loan")));
}

void FileFactsTest::remoteTypes()
{
    QVERIFY(FileFacts::isRemoteFileSystemType(0x6969));           // NFS
    QVERIFY(FileFacts::isRemoteFileSystemType(0xFF534D42));       // CIFS
    QVERIFY(FileFacts::isRemoteFileSystemType(qint32(0xFE534D42))); // SMB2 as a signed word
    QVERIFY(!FileFacts::isRemoteFileSystemType(0xEF53));          // ext4
    QVERIFY(!FileFacts::isRemoteFileSystemType(0x01021994));      // tmpfs
    // For FUSE mounts the file system name decides: sshfs counts as remote and ntfs-3g does not.
    QVERIFY(FileFacts::isRemoteFuseType(QStringLiteral("sshfs")));
    QVERIFY(!FileFacts::isRemoteFuseType(QStringLiteral("ntfs-3g")));
}

void FileFactsTest::errorCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    // Errors the program knows map to its own codes 100 to 105, several errno values sharing one
    // code, as EACCES, EPERM and EROFS do.
    QTest::newRow("ENOENT") << ENOENT << 100;
    QTest::newRow("ENOTDIR") << ENOTDIR << 101;
    QTest::newRow("EACCES") << EACCES << 102;
    QTest::newRow("EPERM") << EPERM << 102;
    QTest::newRow("EROFS") << EROFS << 102;
    QTest::newRow("ENOMEM") << ENOMEM << 103;
    QTest::newRow("EBUSY") << EBUSY << 104;
    QTest::newRow("ETXTBSY") << ETXTBSY << 104;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 105;
    QTest::newRow("EISDIR") << EISDIR << 105;
    // Any other errno comes back negated, so it can never collide with the positive program codes.
    QTest::newRow("ENOSPC") << ENOSPC << -ENOSPC;
    QTest::newRow("EIO") << EIO << -EIO;
    // System numbers that happen to lie in 100..105 never pose as ours.
    QTest::newRow("ENETDOWN") << ENETDOWN << -ENETDOWN;
    QTest::newRow("ECONNRESET") << ECONNRESET << -ECONNRESET;
}

void FileFactsTest::errorCodes()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QCOMPARE(FileFacts::errorCodeFor(error), code);
}

BRELLUM_TEST(FileFactsTest)
#include "tst_filefacts.moc"
