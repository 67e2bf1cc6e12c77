/*
 * Exercises LoanDocumentFile's save and open against a real temporary folder. Each test gets a
 * fresh QTemporaryDir from init, prepares old content with writeFile, calls save or open, then
 * checks the result kind and code, the bytes on disk through contentOf, and the folder's entries
 * through folderEntries. Failures are either produced for real (a read-only folder, inode flags, a
 * file-size limit, a FIFO, a sparse huge file) or injected with setSaveFault, whose lambda maps
 * each SaveStage to an errno. cleanup must follow every test: it clears the fault hook, unflags
 * any locked file and gives the folder its rights back so it can be deleted.
 */
#include "documents/loandocumentfile.h"
#include "platform/filefacts.h"
#include "support/testfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using LoanDocumentFile::SaveResult;
using LoanDocumentFile::SaveStage;

// Registers SaveStage so simulatedFailures_data can use it as a QTest column type.
Q_DECLARE_METATYPE(LoanDocumentFile::SaveStage)

namespace {

// Builds an equal value on every call, so the file a save wrote can be compared with
// LoanDocumentFormat::write(sampleLoan()); savesAndOpens reads back its amount 180,000.00 and
// start month 8.
LoanDocument sampleLoan()
{
    LoanDocument doc;
    doc.width = 800;
    doc.height = 620;
    doc.left = 60;
    doc.top = 140;
    doc.amountText = QStringLiteral("180,000.00");
    doc.interestText = QStringLiteral("3.75");
    doc.yearsText = QStringLiteral("20.00");
    doc.termsYear = 12;
    doc.compounding = 12;
    doc.startDayText = QStringLiteral("1");
    doc.startMonth = 8;
    doc.startYearText = QStringLiteral("2026");
    return doc;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A marker instead of empty bytes, so a file that cannot be opened never compares equal to an
    // expected empty content.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure these macros return from this helper only, not from the calling test, which goes
    // on but is already marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

using TestFiles::setInodeFlags;

// Longer than anything save writes (over 600 bytes). A save that overwrote in place without
// truncating would leave part of this tail behind, and tests also compare against it to show a
// failed save left the file untouched.
const QByteArray kOldDocument = "FileVersion\t2\nLoan_Amount\t5\nthe user's own old content\n"
                                "that is longer than anything a save writes ... "
                                + QByteArray(600, '.') + "\n";

} // namespace

class LoanDocumentFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savesAndOpens();
    void saveReplacesALongerDocumentWhole();
    void saveKeepsPermissionsAndFollowsLinks();
    void noFile();
    void readOnlyFolder();
    void missingFolder();
    void lockedFile_data();
    void lockedFile();
    void simulatedFailures_data();
    void simulatedFailures();
    void realWriteFailureKeepsOldFile();
    void openFailures();
    void openReadsOnlyTheStartOfAHugeFile();

private:
    // Created in init and deleted in cleanup, so each test starts with an empty folder.
    QTemporaryDir *m_dir = nullptr;
    // The file a test gave an inode flag to; cleanup clears the flags, since an immutable file
    // cannot be removed when the folder is deleted.
    QString m_locked;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList folderEntries() const
    {
        // Hidden and system entries are included, so a temporary file left beside the document
        // would show up in the comparisons.
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                             | QDir::NoDotAndDotDot);
    }
};

void LoanDocumentFileTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void LoanDocumentFileTest::cleanup()
{
    // Clears the injected fault so it cannot reach a later test.
    LoanDocumentFile::setSaveFault({});
    if (!m_locked.isEmpty())
        setInodeFlags(m_locked, 0);
    m_locked.clear();
    // Gives the owner back write and search rights after readOnlyFolder, so the folder's entries
    // can be removed.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delete m_dir;
    m_dir = nullptr;
}

void LoanDocumentFileTest::savesAndOpens()
{
    const QString file = path(QStringLiteral("Car loan.loan"));
    const SaveResult result = LoanDocumentFile::save(file, sampleLoan());
    QVERIFY(result.ok());
    // The bytes on disk must equal exactly what the format writer produces, with nothing added or
    // left over.
    QCOMPARE(contentOf(file), LoanDocumentFormat::write(sampleLoan()));

    const std::optional<LoanDocumentContent> back = LoanDocumentFile::open(file);
    QVERIFY(back.has_value());
    QCOMPARE(back->amount, std::optional<double>(180000.0));
    QCOMPARE(back->startMonthRow, std::optional<int>(8));
    QCOMPARE(back->version, 2);
    // Only the document remains: a successful save leaves no temporary file beside it.
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Car loan.loan")});
}

void LoanDocumentFileTest::saveReplacesALongerDocumentWhole()
{
    const QString file = path(QStringLiteral("a.loan"));
    writeFile(file, kOldDocument);
    QVERIFY(LoanDocumentFile::save(file, sampleLoan()).ok());
    // Equality proves the whole file was replaced; any leftover of the old dotted tail would make
    // the bytes differ.
    QCOMPARE(contentOf(file), LoanDocumentFormat::write(sampleLoan()));
}

void LoanDocumentFileTest::saveKeepsPermissionsAndFollowsLinks()
{
    const QString target = path(QStringLiteral("real.loan"));
    writeFile(target, kOldDocument);
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(target, shared));
    const QString link = path(QStringLiteral("link.loan"));
    // Saving through the link must write its target and keep the link a symbolic link instead of
    // replacing it with a plain file.
    QVERIFY(QFile::link(target, link));

    QVERIFY(LoanDocumentFile::save(link, sampleLoan()).ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(target), LoanDocumentFormat::write(sampleLoan()));
    // The User bits describe the running user rather than the file's mode, so they are masked out;
    // the owner, group and other bits must stay as set.
    QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             shared);
}

void LoanDocumentFileTest::noFile()
{
    const SaveResult result = LoanDocumentFile::save(QString(), sampleLoan());
    QCOMPARE(result.kind, SaveResult::NoFile);
    // An empty path creates nothing in the folder.
    QVERIFY(folderEntries().isEmpty());
}

void LoanDocumentFileTest::readOnlyFolder()
{
    if (::geteuid() == 0)
        QSKIP("root may write into read-only folders");
    const QString file = path(QStringLiteral("ro.loan"));
    writeFile(file, kOldDocument);
    // The folder keeps read and search rights but loses write.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));

    // The file itself may be written, its folder not: the new content
    // cannot be prepared beside it, and the old file stays.
    const SaveResult existing = LoanDocumentFile::save(file, sampleLoan());
    QCOMPARE(existing.kind, SaveResult::ErrorCode);
    // Besides the expected code, the folder is reported so that a message can name it.
    QCOMPARE(existing.code, 102);
    QCOMPARE(existing.folder, m_dir->path());
    QCOMPARE(contentOf(file), kOldDocument);

    const SaveResult fresh = LoanDocumentFile::save(path(QStringLiteral("new.loan")), sampleLoan());
    // For a file that does not exist yet the kind is NotWriteable instead of an error code, and
    // nothing is created.
    QCOMPARE(fresh.kind, SaveResult::NotWriteable);
    QCOMPARE(fresh.folder, m_dir->path());
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("ro.loan")});
}

void LoanDocumentFileTest::missingFolder()
{
    const QString file = path(QStringLiteral("gone/a.loan"));
    const SaveResult result = LoanDocumentFile::save(file, sampleLoan());
    QCOMPARE(result.kind, SaveResult::NotWriteable);
    // The reported folder is the missing one, and save must not create it.
    QCOMPARE(result.folder, path(QStringLiteral("gone")));
    QVERIFY(!QFile::exists(path(QStringLiteral("gone"))));
}

void LoanDocumentFileTest::lockedFile_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    // Each row pairs an inode flag with the expected kind and code; kind is stored as int and
    // compared with int(result.kind).
    QTest::newRow("immutable") << int(FS_IMMUTABLE_FL) << int(SaveResult::NotWriteable) << 0;
    // Append-only passes the write test, so replacing it is refused at the end.
    QTest::newRow("append-only") << int(FS_APPEND_FL) << int(SaveResult::ErrorCode) << 102;
}

void LoanDocumentFileTest::lockedFile()
{
    QFETCH(int, flag);
    QFETCH(int, kind);
    QFETCH(int, code);
    const QString file = path(QStringLiteral("locked.loan"));
    writeFile(file, kOldDocument);
    // setInodeFlags returns false when the flag cannot be set, and the test is then skipped rather
    // than failed.
    if (!setInodeFlags(file, flag))
        QSKIP("setting the attribute needs CAP_LINUX_IMMUTABLE and a file system that keeps it");
    // Recorded only once the flag is on, so cleanup clears it even if a later check fails.
    m_locked = file;

    const SaveResult result = LoanDocumentFile::save(file, sampleLoan());
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.code, code);
    // Never unlocked, never replaced, nothing left behind.
    QVERIFY(FileFacts::isLocked(file));
    QCOMPARE(contentOf(file), kOldDocument);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("locked.loan")});
}

void LoanDocumentFileTest::simulatedFailures_data()
{
    // Each row injects one errno at one stage. The expected code is either a fixed number or the
    // negated errno: Write with ENOSPC expects -ENOSPC, while Open with EACCES expects 102.
    QTest::addColumn<SaveStage>("stage");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::newRow("create: in use") << SaveStage::Open << EBUSY << 104;
    QTest::newRow("create: no permission") << SaveStage::Open << EACCES << 102;
    QTest::newRow("write: disk full") << SaveStage::Write << ENOSPC << -ENOSPC;
    QTest::newRow("write: I/O error") << SaveStage::Write << EIO << -EIO;
    QTest::newRow("flush: quota") << SaveStage::Sync << EDQUOT << -EDQUOT;
    QTest::newRow("replace: busy") << SaveStage::Commit << EBUSY << 104;
}

void LoanDocumentFileTest::simulatedFailures()
{
    QFETCH(SaveStage, stage);
    QFETCH(int, error);
    QFETCH(int, code);
    const QString file = path(QStringLiteral("doc.loan"));
    writeFile(file, kOldDocument);
    // The lambda returns the errno for the chosen stage only and 0 for every other stage, so the
    // save gets past the earlier stages before it fails.
    LoanDocumentFile::setSaveFault([stage, error](SaveStage at) { return at == stage ? error : 0; });

    const SaveResult result = LoanDocumentFile::save(file, sampleLoan());
    QCOMPARE(result.kind, SaveResult::ErrorCode);
    QCOMPARE(result.code, code);
    QCOMPARE(result.folder, m_dir->path());
    QCOMPARE(contentOf(file), kOldDocument);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("doc.loan")});

    // A first save that fails leaves no file at all.
    const SaveResult fresh = LoanDocumentFile::save(path(QStringLiteral("new.loan")), sampleLoan());
    QVERIFY(!fresh.ok());
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("doc.loan")});
}

void LoanDocumentFileTest::realWriteFailureKeepsOldFile()
{
    // A file-size limit makes the system refuse the write itself (EFBIG),
    // as a full disk would.
    const QString file = path(QStringLiteral("doc.loan"));
    writeFile(file, kOldDocument);

    // The current limit is saved and restored right after the save, before any QCOMPARE could
    // return early and leave the process limited.
    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; while it is
    // ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // 32 bytes is less than the sampleLoan document, so writing the new content crosses the limit;
    // the existing file is not touched.
    tight.rlim_cur = 32;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const SaveResult result = LoanDocumentFile::save(file, sampleLoan());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(result.kind, SaveResult::ErrorCode);
    // The errno comes back negated, as it does for the simulated write errors.
    QCOMPARE(result.code, -EFBIG);
    QCOMPARE(contentOf(file), kOldDocument);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("doc.loan")});
}

void LoanDocumentFileTest::openFailures()
{
    QVERIFY(!LoanDocumentFile::open(QString()).has_value());
    QVERIFY(!LoanDocumentFile::open(path(QStringLiteral("missing.loan"))).has_value());
    QVERIFY(!LoanDocumentFile::open(m_dir->path()).has_value());
    // /dev/zero is a device whose reads never end; open must give no content instead of reading
    // it.
    QVERIFY(!LoanDocumentFile::open(QStringLiteral("/dev/zero")).has_value());

    // A pipe with no writer would block an ordinary open for ever.
    const QString fifo = path(QStringLiteral("pipe.loan"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!LoanDocumentFile::open(fifo).has_value());

    // Skipped for root, who can read a file even without read permission.
    if (::geteuid() != 0) {
        const QString hidden = path(QStringLiteral("hidden.loan"));
        writeFile(hidden, "FileVersion\t2\n");
        // The owner keeps only write permission, so reading is refused.
        QFile::setPermissions(hidden, QFile::WriteOwner);
        QVERIFY(!LoanDocumentFile::open(hidden).has_value());
    }

    // An empty file opens: the window keeps its defaults.
    const QString empty = path(QStringLiteral("empty.loan"));
    writeFile(empty, QByteArray());
    // An empty file gives a default-constructed content, not nullopt.
    QCOMPARE(LoanDocumentFile::open(empty), std::optional<LoanDocumentContent>(LoanDocumentContent()));
}

void LoanDocumentFileTest::openReadsOnlyTheStartOfAHugeFile()
{
    const QString file = path(QStringLiteral("huge.loan"));
    writeFile(file, "Loan_Years\t12\n");
    QFile grow(file);
    QVERIFY(grow.open(QIODevice::ReadWrite));
    QVERIFY(grow.resize(qint64(8) << 30)); // sparse: 8 GiB of NULs, no disk used
    // The second line starts 20 bytes before the 8 GiB end, and its 15 bytes keep the size the
    // same.
    QVERIFY(grow.seek(grow.size() - 20));
    grow.write("\nLoan_Years\t99\n");
    grow.close();

    const std::optional<LoanDocumentContent> content = LoanDocumentFile::open(file);
    QVERIFY(content.has_value());
    // 12 comes from the first line, while 99 would show the far tail had been read; open stops
    // near the start.
    QCOMPARE(content->years, std::optional<double>(12.0));
}

BRELLUM_TEST(LoanDocumentFileTest)
#include "tst_loandocumentfile.moc"
