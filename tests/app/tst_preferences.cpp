/*
 * Drives the app's preferences loading, saving, migration and folder setup through AppFixture, and
 * checks two things: the bytes in the preferences file, and the values that end up in Main and in
 * the static moReview fields. Each test plants a file, calls fixture.open() or the Prefs_ methods
 * directly, then compares. Written files are read back through PreferencesFormat, so the tests and
 * the app agree on what a line is. Failures come from a locked or read-only folder, from a tmpfs
 * mounted over the app's folder and filled, or from WholeFile::setFault, which makes one write
 * stage report ENOSPC. Tests that need the superuser or inode flags skip themselves where these
 * are unavailable.
 */
#include "app/mainapp.h"
#include "app/preferencesformat.h"
#include "platform/filefacts.h"
#include "platform/wholefile.h"
#include "menus/crecentmenuitem.h"
#include "menus/menu.h"
#include "support/appfixture.h"
#include "support/moreview.h"
#include "support/scriptedinteraction.h"
#include "support/testfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QtTest>

#include <cerrno>
#include <linux/fs.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// contents instead of failing here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes any missing parent folders first, so a preferences file can be planted before the app
// creates its own folders; Truncate replaces whatever was there.
void writeAll(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// The exact bytes a first start writes when no file exists: sixteen lines, each a backslash, the
// key, '=', a TAB and the value. PrinterSetup has no TAB at all. LaunchCount and the review and
// knowledge-base keys appear only after the first save.
const QByteArray kFirstRun = "\\FileVersion=\t2\n"
                             "\\CheckForUpdatesAtLaunch=\t-1\n"
                             "\\LastUpdateCheckDate=\t0\n"
                             "\\PrinterSetup=\n"
                             "\\WindowLeft=\t0\n"
                             "\\WindowTop=\t0\n"
                             "\\WindowHeight=\t0\n"
                             "\\WindowWidth=\t0\n"
                             "\\Numbers_UseThousandsSeparator=\t1\n"
                             "\\Numbers_DisplayDecimalPlaces=\t2\n"
                             "\\Numbers_DisplayCurrencySymbol=\t0\n"
                             "\\Numbers_CurrencySymbol=\t\n"
                             "\\Numbers_SymbolPosition=\t0\n"
                             "\\DefaultPeriod=\t2\n"
                             "\\DefaultInterestType=\t0\n"
                             "\\DefaultCompounding=\t3\n";

// The keys a save writes, in order.
const QStringList kSavedKeys = {
    "FileVersion", "LaunchCount", "Reviewed", "Review_Title", "Review_Text", "CheckForUpdatesAtLaunch",
    "LastUpdateCheckDate", "PrinterSetup", "WindowLeft", "WindowTop", "WindowHeight", "WindowWidth",
    "KnowledgeBaseWindow_Top", "KnowledgeBaseWindow_Left", "KnowledgeBaseWindow_Width",
    "KnowledgeBaseWindow_Height", "KnowledgeBaseWindow_Splitter_Top", "Numbers_UseThousandsSeparator",
    "Numbers_DisplayDecimalPlaces", "Numbers_DisplayCurrencySymbol", "Numbers_CurrencySymbol",
    "Numbers_SymbolPosition", "DefaultPeriod", "DefaultInterestType", "DefaultCompounding"};

// Reduces each parsed line to its bare key by dropping the leading backslash and the trailing '=',
// so "\DefaultPeriod=" becomes "DefaultPeriod"; comparing the result with kSavedKeys checks both
// which keys are present and their order.
QStringList keysOf(const QByteArray &contents)
{
    QStringList keys;
    for (const auto &line : PreferencesFormat::parse(contents))
        keys << line.keyField.mid(1).chopped(1);
    return keys;
}

// A small file system of its own (tmpfs) mounted over a folder while it
// lives, which a test can fill to the last byte. Only the superuser may
// mount one; ready() says whether it is there.
class SmallDisk
{
public:
    // The folder must exist before mount() can use it as the mount point.
    explicit SmallDisk(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        // The euid check keeps mount() from being called at all without root. The 64 KiB size
        // keeps fill() short, and mode 0700 limits the mounted root to its owner. Any mount
        // failure just leaves ready() false.
        m_mounted = ::geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=64k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH takes the mount away even if something in it is still busy; whatever was
        // written inside goes with the tmpfs.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const { return m_mounted; }

    // Writes a filler file until the file system refuses more; answers
    // whether it ended full.
    bool fill()
    {
        QFile filler(QDir(m_folder).filePath(QStringLiteral(".filler")));
        // Unbuffered sends each write straight to the file system, so the first refused block
        // shows as a short or failed write inside the loop rather than at close.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        // Writes 512-byte blocks until one comes back short or as -1; on a 64 KiB tmpfs that ends
        // after roughly 128 blocks.
        while (filler.write(block) == block.size()) {
        }
        // A short write with no error recorded counts as not full, so a caller's
        // QVERIFY(disk.fill()) fails rather than testing a disk that still has room.
        return filler.error() != QFileDevice::NoError;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

// Each slot builds its own AppFixture. Every _data slot feeds rows to the slot of the same name,
// which runs once per row.
class PreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void firstRunWritesSixteenLines();
    void launchCountWaitsForASave();
    void oddFiles_data();
    void oddFiles();
    void upgradeRewritesAtOnce_data();
    void upgradeRewritesAtOnce();
    void saveWritesEveryKeyInOrder();
    void currencySymbolCannotBreakTheFile();
    void recentDocumentsRoundTrip();
    void deletedFileIsWrittenAgain();
    void failedSaveKeepsTheOldFile();
    void missingFolderStillSetsDefaults();
    void migration_data();
    void migration();
    void lockedFoldersAreUnlocked();
    void fullDiskKeepsThePreferences();
    void failedWritesKeepThePreferences_data();
    void failedWritesKeepThePreferences();
    void fullDiskKeepsTheOldPreferences();
    void manyRecentDocumentsAreBoundWhileReading();
    void readingStopsAtTheLimit();
    void storedTexts_data();
    void storedTexts();
    void launchCountSaturates_data();
    void launchCountSaturates();
};

// First-start path: with no file, open() writes kFirstRun, sets the defaults, sets the launch
// count to 1 and leaves one document window with no recent documents. The count reaches the file
// only through the explicit save at the end.
void PreferencesTest::firstRunWritesSixteenLines()
{
    AppFixture fixture;
    fixture.open();
    QCOMPARE(readAll(fixture.preferencesFile()), kFirstRun);
    Main &app = fixture.app();
    QCOMPARE(app.Prefs_CheckForUpdatesAtLaunch, -1);
    QCOMPARE(app.Prefs_DefaultPeriod, 2);
    QCOMPARE(app.Prefs_DefaultCompounding, 3);
    QCOMPARE(app.Prefs_Numbers_DisplayDecimalPlaces, 2);
    QCOMPARE(moReview::LaunchCount, 1);
    QVERIFY(app.RecentMenuItem.isEmpty());
    QCOMPARE(app.OpenedDoc.size(), 1);
    QCOMPARE(app.WindowMenuItem.size(), 1);
    QCOMPARE(app.WindowPtr.size(), 1);
    QCOMPARE(app.Prefs_NumberFormatStr, QStringLiteral("###,###,##0.00"));
    QCOMPARE(app.Prefs_ExportDelimiter, QStringLiteral("\t"));
    QCOMPARE(app.Window_Number, -1);
    QVERIFY(app.Startingup);

    app.Prefs_Save();
    QVERIFY(readAll(fixture.preferencesFile()).contains("\\LaunchCount=\t1\n"));
}

// The stored 41 is raised to 42 in memory on open, but the file keeps 41 until Prefs_Save, so a
// start that never saves is not counted on disk.
void PreferencesTest::launchCountWaitsForASave()
{
    AppFixture fixture;
    writeAll(fixture.preferencesFile(), "\\FileVersion=\t2\n\\LaunchCount=\t41\n");
    fixture.open();
    QCOMPARE(moReview::LaunchCount, 42);
    QVERIFY(readAll(fixture.preferencesFile()).contains("\\LaunchCount=\t41\n"));
    fixture.app().Prefs_Save();
    QVERIFY(readAll(fixture.preferencesFile()).contains("\\LaunchCount=\t42\n"));
}

// Each column's expected value is the first-run default (period 2, check -1, empty symbol, not
// reviewed), so a row departs from it only where its odd line should be read.
void PreferencesTest::oddFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<qint64>("checkAtLaunch");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("reviewed");

    const QByteArray v2 = "\\FileVersion=\t2\n";
    QTest::newRow("CR line ends") << QByteArray("\\FileVersion=\t2\r\\DefaultPeriod=\t5\r") << 5ll << -1ll << "" << false;
    QTest::newRow("CRLF line ends") << QByteArray("\\FileVersion=\t2\r\n\\DefaultPeriod=\t5\r\n") << 5ll << -1ll << "" << false;
    QTest::newRow("upper-case keys") << v2 + "\\DEFAULTPERIOD=\t6\n" << 6ll << -1ll << "" << false;
    QTest::newRow("last duplicate wins") << v2 + "\\DefaultPeriod=\t6\n\\DefaultPeriod=\t7\n" << 7ll << -1ll << "" << false;
    // With no TAB, "\DefaultPeriod=5" is the whole key field, which matches no key, so the default
    // 2 stays.
    QTest::newRow("value without TAB") << v2 + "\\DefaultPeriod=5\n" << 2ll << -1ll << "" << false;
    QTest::newRow("second TAB") << v2 + "\\DefaultPeriod=\t5\tmore\n" << 5ll << -1ll << "" << false;
    // A blank before the backslash likewise stops the key from matching.
    QTest::newRow("leading blank") << v2 + " \\DefaultPeriod=\t5\n" << 2ll << -1ll << "" << false;
    // "2.9" is truncated to 2, not rounded to 3.
    QTest::newRow("decimal truncated") << v2 + "\\DefaultPeriod=\t2.9\n" << 2ll << -1ll << "" << false;
    // A value too large for qint64 is clamped to its maximum instead of overflowing.
    QTest::newRow("1e30 clamps") << v2 + "\\DefaultPeriod=\t1e30\n" << std::numeric_limits<qint64>::max() << -1ll << "" << false;
    QTest::newRow("letters read as 0") << v2 + "\\DefaultPeriod=\tabc\n" << 0ll << -1ll << "" << false;
    // An empty value reads as 0, not as the default -1.
    QTest::newRow("empty check value is 0") << v2 + "\\CheckForUpdatesAtLaunch=\t\n" << 2ll << 0ll << "" << false;
    QTest::newRow("-1 read back") << v2 + "\\CheckForUpdatesAtLaunch=\t-1\n" << 2ll << -1ll << "" << false;
    QTest::newRow("symbol with blanks") << v2 + "\\Numbers_CurrencySymbol=\t kr \n" << 2ll << -1ll << " kr " << false;
    QTest::newRow("symbol cut at a TAB") << v2 + "\\Numbers_CurrencySymbol=\tkr\tX\n" << 2ll << -1ll << "kr" << false;
    QTest::newRow("reviewed 1") << v2 + "\\Reviewed=\t1\n" << 2ll << -1ll << "" << true;
    // Only a number sets Reviewed; the word "true" reads like "abc" above, as 0.
    QTest::newRow("reviewed in letters") << v2 + "\\Reviewed=\ttrue\n" << 2ll << -1ll << "" << false;
    // Only checks that a value that is not Base64 neither breaks loading nor the save that
    // follows.
    QTest::newRow("bad Base64") << v2 + "\\Review_Title=\t@@@\n" << 2ll << -1ll << "" << false;
    QTest::newRow("empty file") << QByteArray() << 2ll << -1ll << "" << false;
    // NUL bytes are not line ends, so 300 of them make one line whose key matches nothing.
    QTest::newRow("NUL bytes") << QByteArray(300, '\0') << 2ll << -1ll << "" << false;
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00\\DefaultPeriod=\t\xc3\x28", 14) << 2ll << -1ll << "" << false;
}

// Whatever the row fed in, the save must produce a normalised file: the kSavedKeys keys in order,
// LF line ends only, and a final LF.
void PreferencesTest::oddFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, period);
    QFETCH(qint64, checkAtLaunch);
    QFETCH(QString, symbol);
    QFETCH(bool, reviewed);

    AppFixture fixture;
    writeAll(fixture.preferencesFile(), contents);
    fixture.open();
    Main &app = fixture.app();
    QCOMPARE(app.Prefs_DefaultPeriod, period);
    QCOMPARE(app.Prefs_CheckForUpdatesAtLaunch, checkAtLaunch);
    QCOMPARE(app.Prefs_Numbers_CurrencySymbol, symbol);
    QCOMPARE(moReview::Reviewed, reviewed);

    // Whatever was read, the next save writes a sound file of every key.
    app.Prefs_Save();
    const QByteArray written = readAll(fixture.preferencesFile());
    QCOMPARE(keysOf(written), kSavedKeys);
    QVERIFY(written.endsWith('\n'));
    QVERIFY(!written.contains('\r'));
}

// A row is rewritten when the version is missing, empty or below 2 after truncation, so "1.9"
// counts as 1. The key matches regardless of letter case, which makes "\fileversion=\t2" current,
// and 2.5 and 10 are both at least 2.
void PreferencesTest::upgradeRewritesAtOnce_data()
{
    QTest::addColumn<QByteArray>("versionLine");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("no version line") << QByteArray() << true;
    QTest::newRow("version 1") << QByteArray("\\FileVersion=\t1\n") << true;
    QTest::newRow("version 1.9") << QByteArray("\\FileVersion=\t1.9\n") << true;
    QTest::newRow("version empty") << QByteArray("\\FileVersion=\t\n") << true;
    QTest::newRow("version lower case") << QByteArray("\\fileversion=\t2\n") << false;
    QTest::newRow("version 2.5") << QByteArray("\\FileVersion=\t2.5\n") << false;
    QTest::newRow("version 10") << QByteArray("\\FileVersion=\t10\n") << false;
}

// A rewritten file keeps the settings that could be read (DefaultPeriod 4 here) but loses the
// PrinterSetup text, which then reads as empty. A current file is read and left exactly as
// written.
void PreferencesTest::upgradeRewritesAtOnce()
{
    QFETCH(QByteArray, versionLine);
    QFETCH(bool, rewritten);

    AppFixture fixture;
    const QByteArray old = versionLine + "\\PrinterSetup=\t" + QByteArray("old setup").toBase64()
                           + "\n\\DefaultPeriod=\t4\n";
    writeAll(fixture.preferencesFile(), old);
    fixture.open();
    Main &app = fixture.app();
    QCOMPARE(app.Prefs_DefaultPeriod, 4);
    const QByteArray now = readAll(fixture.preferencesFile());
    if (rewritten) {
        QCOMPARE(app.Prefs_PrinterSettings, QString());
        QCOMPARE(keysOf(now), kSavedKeys);
        QVERIFY(now.startsWith("\\FileVersion=\t2\n"));
        QVERIFY(now.contains("\\DefaultPeriod=\t4\n"));
    } else {
        QCOMPARE(app.Prefs_PrinterSettings, QStringLiteral("old setup"));
        QCOMPARE(now, old);
    }
}

// Sets values that a save could easily lose: a review title with an accented letter and a line
// break, a negative window position and a splitter value. It checks how they are encoded, then
// reads the bytes back through a second fixture.
void PreferencesTest::saveWritesEveryKeyInOrder()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    moReview::Review_Title = QString::fromUtf8("Très bien\nzweite Zeile");
    moReview::Reviewed = true;
    app.Prefs_PrinterSettings = QStringLiteral("setup text");
    app.Prefs_KnowledgeBaseWindow_Splitter_Top = 123;
    app.Prefs_Window_Left = -40;
    app.Prefs_Save();
    const QByteArray written = readAll(fixture.preferencesFile());
    QCOMPARE(keysOf(written), kSavedKeys);
    QVERIFY(written.contains("\\Reviewed=\t1\n"));
    // The title is stored as Base64 of its UTF-8 bytes, so its embedded newline cannot end the
    // line.
    QVERIFY(written.contains("\\Review_Title=\t" + moReview::Review_Title.toUtf8().toBase64() + "\n"));
    QVERIFY(written.contains("\\KnowledgeBaseWindow_Splitter_Top=\t123\n"));
    QVERIFY(written.contains("\\WindowLeft=\t-40\n"));

    // And it reads back as the same values.
    AppFixture again;
    // Planting the saved bytes in a fresh fixture tests the way back through loading, not merely
    // the values still in memory.
    writeAll(again.preferencesFile(), written);
    again.open();
    QCOMPARE(moReview::Review_Title, QString::fromUtf8("Très bien\nzweite Zeile"));
    QCOMPARE(moReview::Reviewed, true);
    QCOMPARE(again.app().Prefs_PrinterSettings, QStringLiteral("setup text"));
    QCOMPARE(again.app().Prefs_Window_Left, -40);
}

// The symbol carries a line end, a complete "\DefaultPeriod=" line with TABs, and a CR. After the
// save the file must still hold exactly the saved keys and the real DefaultPeriod of 2, so nothing
// in the symbol became a line of its own.
void PreferencesTest::currencySymbolCannotBreakTheFile()
{
    AppFixture fixture;
    fixture.open();
    fixture.app().Prefs_Numbers_CurrencySymbol = QStringLiteral("kr\n\\DefaultPeriod=\t9\t\r");
    fixture.app().Prefs_Save();
    const QByteArray written = readAll(fixture.preferencesFile());
    QCOMPARE(keysOf(written), kSavedKeys);
    QVERIFY(written.contains("\\DefaultPeriod=\t2\n"));
}

// The documents are real files because loading drops entries whose file is gone, as happens to
// Gone.loan here.
void PreferencesTest::recentDocumentsRoundTrip()
{
    AppFixture fixture;
    const QString folder = fixture.configRoot() + QStringLiteral("/docs");
    QDir().mkpath(folder);
    QStringList files;
    for (const char *name : {"C.loan", "B.loan", "A.loan"}) {
        files << folder + QLatin1Char('/') + QLatin1String(name);
        writeAll(files.last(), "x");
    }
    const QString gone = folder + QStringLiteral("/Gone.loan");
    QByteArray contents = "\\FileVersion=\t2\n";
    // Oldest first: C, then a file that no longer exists, then B, A, and B again.
    for (const QString &path : {files.at(0), gone, files.at(1), files.at(2), files.at(1)})
        contents += "\\Recent_Document=\t" + path.toUtf8().toBase64() + "\n";
    writeAll(fixture.preferencesFile(), contents);
    fixture.open();

    Main &app = fixture.app();
    QStringList visible;
    for (cRecentMenuItem *entry : app.RecentMenuItem) {
        if (entry->isVisible())
            visible << MenuItems::text(entry);
    }
    // The menu lists newest first and shows each file once: the last B comes first, then A, then
    // C, and Gone is dropped.
    QCOMPARE(visible, QStringList({"B", "A", "C"}));
    // The four entries are B, A, the older B kept hidden, and C.
    QCOMPARE(app.RecentMenuItem.size(), 4); // B's older entry stays, hidden

    app.Prefs_Save();
    QStringList saved;
    for (const auto &line : PreferencesFormat::parse(readAll(fixture.preferencesFile()))) {
        if (PreferencesFormat::matches(line.keyField, QStringLiteral("Recent_Document")))
            saved << QFileInfo(PreferencesFormat::fromBase64(line.value)).fileName();
    }
    // The save writes oldest first and leaves out the hidden older B, so only three entries are
    // stored.
    QCOMPARE(saved, QStringList({"C.loan", "A.loan", "B.loan"}));
}

// Removing the file after open() checks that Prefs_Save creates it anew from the current values
// instead of depending on the file open() wrote.
void PreferencesTest::deletedFileIsWrittenAgain()
{
    AppFixture fixture;
    fixture.open();
    fixture.app().Prefs_DefaultPeriod = 8;
    QVERIFY(QFile::remove(fixture.preferencesFile()));
    fixture.app().Prefs_Save();
    const QByteArray written = readAll(fixture.preferencesFile());
    QCOMPARE(keysOf(written), kSavedKeys);
    QVERIFY(written.contains("\\DefaultPeriod=\t8\n"));
}

// A locked or read-only folder still lets an existing file be rewritten in place. The file staying
// byte for byte unchanged therefore means a save goes through a new file in the folder, and one
// that cannot create that file leaves the old preferences alone.
void PreferencesTest::failedSaveKeepsTheOldFile()
{
    AppFixture fixture;
    fixture.open();
    const QByteArray before = readAll(fixture.preferencesFile());
    const QString folder = QFileInfo(fixture.preferencesFile()).absolutePath();

    // Make the folder refuse new files: locked where this account may lock
    // folders (the superuser ignores permissions), read-only otherwise.
    const bool locked = TestFiles::setInodeFlags(folder, FS_IMMUTABLE_FL);
    if (!locked) {
        if (::geteuid() == 0)
            QSKIP("A read-only folder does not stop the superuser from writing");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    fixture.app().Prefs_DefaultPeriod = 9;
    fixture.app().Prefs_Save();

    // Unlocks before comparing, so a failing QCOMPARE, which returns from the slot, does not leave
    // the folder locked or read-only.
    if (locked)
        TestFiles::setInodeFlags(folder, 0);
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readAll(fixture.preferencesFile()), before);
}

// The app is not opened here; Prefs_Load runs with an empty folder path. The test expects exactly
// one message naming Prefs_Load, the defaults still set, and Prefs_Save then reporting its own
// message.
void PreferencesTest::missingFolderStillSetsDefaults()
{
    ScriptedInteraction seam;
    AppFixture fixture;
    Main &app = fixture.app();
    app.Folder_Prefs.clear();
    app.Prefs_Load();
    QCOMPARE(seam.count(QStringLiteral("messageBox")), 1);
    QCOMPARE(seam.calls().first().texts.first(), QStringLiteral("[Prefs_Load]\nNil Object Exception"));
    QCOMPARE(app.Prefs_DefaultCompounding, 3);
    QCOMPARE(app.Prefs_CheckForUpdatesAtLaunch, -1);
    app.Prefs_Save();
    QCOMPARE(seam.calls().last().texts.first(), QStringLiteral("[Prefs_Save]\nNil Object Exception"));
}

// The old file has CR line ends and no version line. It is moved only when no new file exists;
// with both present the new one is kept untouched and the old one stays. An empty old file is
// still removed.
void PreferencesTest::migration_data()
{
    QTest::addColumn<QByteArray>("oldContents");
    QTest::addColumn<bool>("newExists");
    QTest::addColumn<bool>("oldRemains");

    QTest::newRow("old file only") << QByteArray("\\DefaultPeriod=\t7\r") << false << false;
    QTest::newRow("both files") << QByteArray("\\DefaultPeriod=\t7\r") << true << true;
    QTest::newRow("empty old file") << QByteArray() << false << false;
}

void PreferencesTest::migration()
{
    QFETCH(QByteArray, oldContents);
    QFETCH(bool, newExists);
    QFETCH(bool, oldRemains);

    AppFixture fixture;
    const QString oldPath = fixture.configRoot() + QStringLiteral("/Brellum Preferences");
    writeAll(oldPath, oldContents);
    const QByteArray current = "\\FileVersion=\t2\n\\DefaultPeriod=\t3\n";
    if (newExists)
        writeAll(fixture.preferencesFile(), current);

    Main &app = fixture.app();
    app.Prefs_CreateFolders();
    // Prefs_CreateFolders is what sets Folder_Prefs; the copy and the load below run after it.
    QCOMPARE(app.Folder_Prefs, fixture.configRoot() + QStringLiteral("/Orvanto/Brellum"));
    app.Prefs_CopyOldFiles();
    QCOMPARE(QFileInfo::exists(oldPath), oldRemains);
    if (newExists)
        QCOMPARE(readAll(fixture.preferencesFile()), current);
    else
        QCOMPARE(readAll(fixture.preferencesFile()), oldContents);

    // The migrated file has no version line: it is read and rewritten.
    app.Prefs_Load();
    // The period is checked only where old contents were actually moved. In every row the load
    // then rewrites the file so that it starts with the version line.
    if (!newExists && !oldContents.isEmpty())
        QCOMPARE(app.Prefs_DefaultPeriod, 7);
    QVERIFY(readAll(fixture.preferencesFile()).startsWith("\\FileVersion=\t2\n"));
}

// Expects Prefs_CreateFolders to clear the immutable flag on the outer folder and then create the
// app folder inside it. Setting that flag generally needs root and a file system that supports it,
// so the test skips otherwise.
void PreferencesTest::lockedFoldersAreUnlocked()
{
    AppFixture fixture;
    const QString maker = fixture.configRoot() + QStringLiteral("/Orvanto");
    QVERIFY(QDir().mkpath(maker));
    // Lock the folder the way chattr +i does, when this account may.
    const bool locked = TestFiles::setInodeFlags(maker, FS_IMMUTABLE_FL);
    if (!locked)
        QSKIP("This account or file system cannot lock folders");
    QVERIFY(FileFacts::isLocked(maker));

    fixture.app().Prefs_CreateFolders();
    QVERIFY(!FileFacts::isLocked(maker));
    QVERIFY(QFileInfo(fixture.configRoot() + QStringLiteral("/Orvanto/Brellum")).isDir());
}

// The tmpfs covers the outer folder, so the preferences file lives on the small disk. The first
// save runs before filling, so a complete file holding LaunchCount 41 is there to be kept.
void PreferencesTest::fullDiskKeepsThePreferences()
{
    AppFixture fixture;
    SmallDisk disk(fixture.configRoot() + QStringLiteral("/Orvanto"));
    if (!disk.ready())
        QSKIP("Mounting a small file system needs the superuser");
    fixture.open();
    Main &app = fixture.app();
    app.Prefs_DefaultPeriod = 5;
    moReview::LaunchCount = 41;
    app.Prefs_Save();
    const QByteArray before = readAll(fixture.preferencesFile());
    QVERIFY(before.contains("\\LaunchCount=\t41\n"));

    // With the disk full, a save fails and leaves the file it would replace.
    QVERIFY(disk.fill());
    app.Prefs_DefaultPeriod = 7;
    app.Prefs_Save();
    QCOMPARE(readAll(fixture.preferencesFile()), before);

    // The next start reads every setting of it.
    AppFixture next;
    writeAll(next.preferencesFile(), readAll(fixture.preferencesFile()));
    next.open();
    // Period 5 rather than the failed save's 7, and 42 (the kept 41 plus this start), show that
    // the surviving file is whole.
    QCOMPARE(next.app().Prefs_DefaultPeriod, 5);
    QCOMPARE(moReview::LaunchCount, 42);
}

// One row per WholeFile stage; the stage is stored as an int and compared inside the fault hook.
void PreferencesTest::failedWritesKeepThePreferences_data()
{
    QTest::addColumn<int>("stage");
    QTest::newRow("creating the new file") << int(WholeFile::Stage::Open);
    QTest::newRow("writing") << int(WholeFile::Stage::Write);
    QTest::newRow("flushing to disk") << int(WholeFile::Stage::Sync);
    QTest::newRow("putting it in place") << int(WholeFile::Stage::Commit);
}

void PreferencesTest::failedWritesKeepThePreferences()
{
    QFETCH(int, stage);
    // Returns ENOSPC only at the row's stage and 0 everywhere else, so exactly one stage fails in
    // each row.
    const auto failAt = [stage](WholeFile::Stage now) { return int(now) == stage ? ENOSPC : 0; };

    // A save.
    {
        AppFixture fixture;
        fixture.open();
        fixture.app().Prefs_DefaultPeriod = 5;
        fixture.app().Prefs_Save();
        const QByteArray before = readAll(fixture.preferencesFile());
        // The fault is installed only around the save under test and cleared straight after with
        // an empty function, so the setup save and later tests run without faults.
        WholeFile::setFault(failAt);
        fixture.app().Prefs_DefaultPeriod = 7;
        fixture.app().Prefs_Save();
        WholeFile::setFault({});
        QCOMPARE(readAll(fixture.preferencesFile()), before);
    }

    // The move of the older preferences: the old file stays until the new
    // one is whole, and the move is tried again at the next start.
    AppFixture fixture;
    const QString oldPath = fixture.configRoot() + QStringLiteral("/Brellum Preferences");
    // CR line ends and no version line, as an old file has.
    const QByteArray old = "\\DefaultPeriod=\t7\r\\LaunchCount=\t40\r";
    writeAll(oldPath, old);
    Main &app = fixture.app();
    app.Prefs_CreateFolders();
    WholeFile::setFault(failAt);
    app.Prefs_CopyOldFiles();
    WholeFile::setFault({});
    // With the fault in place the old file stays whole and no new file is left behind, whichever
    // stage failed.
    QCOMPARE(readAll(oldPath), old);
    QVERIFY(!QFileInfo::exists(fixture.preferencesFile()));
    // A second call without the fault completes the move: the old file is gone and the new one
    // holds its bytes unchanged.
    app.Prefs_CopyOldFiles();
    QVERIFY(!QFileInfo::exists(oldPath));
    QCOMPARE(readAll(fixture.preferencesFile()), old);
}

// The old file sits at the top of the config root, outside the tmpfs mounted over the app folder,
// so only the destination is full.
void PreferencesTest::fullDiskKeepsTheOldPreferences()
{
    AppFixture fixture;
    const QString oldPath = fixture.configRoot() + QStringLiteral("/Brellum Preferences");
    const QByteArray old = "\\DefaultPeriod=\t7\r\\LaunchCount=\t40\r";
    writeAll(oldPath, old);
    SmallDisk disk(fixture.configRoot() + QStringLiteral("/Orvanto"));
    if (!disk.ready())
        QSKIP("Mounting a small file system needs the superuser");
    Main &app = fixture.app();
    app.Prefs_CreateFolders();
    QVERIFY(disk.fill());
    app.Prefs_CopyOldFiles();

    // The old file stays; a new one, if any, holds all of it.
    QCOMPARE(readAll(oldPath), old);
    // Either outcome passes: the move can be refused, or it can fit in the space left. A partial
    // copy fails the test.
    QVERIFY(!QFileInfo::exists(fixture.preferencesFile()) || readAll(fixture.preferencesFile()) == old);
}

void PreferencesTest::manyRecentDocumentsAreBoundWhileReading()
{
    // 100,000 Recent_Document lines (more than the reading limit holds)
    // took a minute before the first window: every line made a menu entry
    // and dropped the oldest. The menu keeps 26, so only the newest lines
    // that name an existing file are taken.
    AppFixture fixture;
    const QString folder = fixture.configRoot() + QStringLiteral("/docs");
    QStringList files;
    for (int i = 0; i < 30; ++i) {
        files << QStringLiteral("%1/D%2.loan").arg(folder).arg(i);
        writeAll(files.last(), "x");
    }
    QByteArray contents = "\\FileVersion=\t2\n";
    const int lines = 100000;
    for (int k = 0; k < lines; ++k) {
        // Oldest first; every seventh names a file that is gone.
        const QString path = k % 7 == 3 ? folder + QStringLiteral("/gone.loan") : files.at(k % 30);
        contents += "\\Recent_Document=\t" + path.toUtf8().toBase64() + "\n";
    }
    // The file must exceed kMaximumReadBytes, so the expected menu below depends on reading
    // stopping at the limit.
    QVERIFY(contents.size() > PreferencesFormat::kMaximumReadBytes);
    writeAll(fixture.preferencesFile(), contents);

    // What every line within the limit would give, one by one: the menu
    // keeps the entries of the newest 26 lines that name an existing file,
    // and shows each file once, newest first.
    const QList<QByteArray> read =
        contents.left(PreferencesFormat::kMaximumReadBytes).split('\n');
    QStringList expected;
    int taken = 0;
    // Starts at read.size() - 2 because the last piece of the split is the line cut by the limit
    // (or an empty piece), and it is never taken. The walk back stops after 26 lines that name an
    // existing file.
    for (qsizetype i = read.size() - 2; i >= 0 && taken < 26; --i) {
        if (!read.at(i).startsWith("\\Recent_Document=\t"))
            continue;
        // mid(18) skips the 18-byte "\Recent_Document=\t" prefix before decoding.
        const QString path = QString::fromUtf8(QByteArray::fromBase64(read.at(i).mid(18)));
        if (!QFileInfo::exists(path))
            continue;
        ++taken;
        // completeBaseName turns ".../D5.loan" into "D5", the text the menu shows.
        if (!expected.contains(QFileInfo(path).completeBaseName()))
            expected << QFileInfo(path).completeBaseName();
    }

    // Counts the entries created under the recent documents menu that carry a non-empty tag; the
    // difference across open() is the number of entries loading made.
    const auto entriesMade = [] {
        int made = 0;
        for (cRecentMenuItem *item : Menu::instance().FileMenuRecentDocuments()->findChildren<cRecentMenuItem *>()) {
            if (!MenuItems::tag(item).toString().isEmpty())
                ++made;
        }
        return made;
    };
    const int before = entriesMade();
    fixture.open();
    Main &app = fixture.app();
    QStringList shown;
    for (cRecentMenuItem *entry : app.RecentMenuItem) {
        if (entry->isVisible())
            shown << MenuItems::text(entry);
    }
    QCOMPARE(shown, expected);
    // There are 26 entries even where fewer names are shown, because the older entries of a
    // repeated file stay hidden.
    QCOMPARE(app.RecentMenuItem.size(), 26);
    // The work is bound by the menu, not by the file: one entry made per
    // line taken.
    QCOMPARE(entriesMade() - before, 26);
}

void PreferencesTest::readingStopsAtTheLimit()
{
    AppFixture fixture;
    // A line that straddles the limit is not taken cut short ("12" read as
    // "1"), and nothing after the limit is read.
    QByteArray contents = "\\FileVersion=\t2\n\\DefaultCompounding=\t4\n";
    const QByteArray straddling = "\\DefaultPeriod=\t12\n";
    // The file starts at 39 bytes (16 + 23). The 11 covers "\Comment=\t" (10 bytes) and its LF;
    // the 17 covers "\DefaultPeriod=\t1". After this line the file is 17 bytes short of the limit,
    // so the limit falls just after the "1" of the straddling line.
    contents += "\\Comment=\t" + QByteArray(PreferencesFormat::kMaximumReadBytes - contents.size() - 11 - 17, 'x') + "\n";
    contents += straddling;
    QVERIFY(contents.size() > PreferencesFormat::kMaximumReadBytes);
    QVERIFY(contents.size() - straddling.size() < PreferencesFormat::kMaximumReadBytes);
    contents += "\\DefaultInterestType=\t1\n";
    writeAll(fixture.preferencesFile(), contents);
    fixture.open();
    QCOMPARE(fixture.app().Prefs_DefaultCompounding, 4);
    // Reading the cut "1" would give 1. Instead the whole line is dropped and the default 2 stays;
    // DefaultInterestType, past the limit, keeps its default 0.
    QCOMPARE(fixture.app().Prefs_DefaultPeriod, 2);
    QCOMPARE(fixture.app().Prefs_DefaultInterestType, 0);
}

// Numbers_CurrencySymbol is stored as plain bytes, while the other keys hold Base64 of UTF-8.
void PreferencesTest::storedTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("stored"); // as the file holds it
    QTest::addColumn<QString>("read");

    const auto base64 = [](const QByteArray &bytes) { return bytes.toBase64(); };
    // A symbol that freezes the window on every document it formats is
    // damage: it is cut to 16 characters, whole ones.
    QTest::newRow("symbol of a million characters") << "Numbers_CurrencySymbol" << QByteArray(1000000, 'A')
                                                    << QString(16, QLatin1Char('A'));
    QTest::newRow("symbol of 16") << "Numbers_CurrencySymbol" << QByteArray("1234567890123456")
                                  << "1234567890123456";
    // Twenty characters beyond the basic plane, each two UTF-16 units, are cut to 16 whole
    // characters, never to half a pair.
    QTest::newRow("symbol beyond the basic plane")
        << "Numbers_CurrencySymbol" << QString::fromUcs4(std::u32string(20, U'\U0001F4B0').data(), 20).toUtf8()
        << QString::fromUcs4(std::u32string(16, U'\U0001F4B0').data(), 16);
    // The NUL, 0x01 and 0x7f bytes are removed, leaving "kr".
    QTest::newRow("NUL and controls in the symbol") << "Numbers_CurrencySymbol" << QByteArray("\0k\x01r\x7f", 5)
                                                    << "kr";
    QTest::newRow("NUL in the review title") << "Review_Title" << base64(QByteArray("Go\0od\x07!", 7)) << "Good!";
    QTest::newRow("line breaks stay in the review") << "Review_Text" << base64("one\ntwo\tthree\r\n")
                                                    << "one\ntwo\tthree\r\n";
    QTest::newRow("NUL in the page setup") << "PrinterSetup" << base64(QByteArray("a=1\n\0b=2", 8)) << "a=1\nb=2";
}

// Picks the field the row's key loads into; any other key falls to PrinterSettings.
void PreferencesTest::storedTexts()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);

    AppFixture fixture;
    writeAll(fixture.preferencesFile(), "\\FileVersion=\t2\n\\" + key.toLatin1() + "=\t" + stored + "\n");
    fixture.open();
    Main &app = fixture.app();
    const QString inMemory = key == QLatin1String("Numbers_CurrencySymbol") ? app.Prefs_Numbers_CurrencySymbol
        : key == QLatin1String("Review_Title")                            ? moReview::Review_Title
        : key == QLatin1String("Review_Text")                             ? moReview::Review_Text
                                                                          : app.Prefs_PrinterSettings;
    QCOMPARE(inMemory, read);

    // No control character is written back, wherever it came from.
    app.Prefs_Numbers_CurrencySymbol += QChar(0);
    moReview::Review_Title += QChar(0);
    app.Prefs_Save();
    const QByteArray written = readAll(fixture.preferencesFile());
    QVERIFY(!written.contains('\0'));
    for (const auto &line : PreferencesFormat::parse(written)) {
        // Only the Base64 fields need decoding; the plain symbol is already covered by the raw
        // contains('\0') check above.
        if (line.keyField.startsWith(QLatin1String("\\Review_")) || line.keyField == QLatin1String("\\PrinterSetup="))
            QVERIFY(!PreferencesFormat::fromBase64(line.value).contains(QChar(0)));
    }
    // Even after the million-character row, the number format built from the settings stays under
    // 100 characters.
    QVERIFY(app.Interface_GenerateNumberFormat().size() < 100);
}

// Both rows must load as the largest qint64.
void PreferencesTest::launchCountSaturates_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("the largest count") << QByteArray("9223372036854775807");
    QTest::newRow("beyond it") << QByteArray("1e30");
}

void PreferencesTest::launchCountSaturates()
{
    QFETCH(QByteArray, stored);
    AppFixture fixture;
    writeAll(fixture.preferencesFile(), "\\FileVersion=\t2\n\\LaunchCount=\t" + stored + "\n");
    fixture.open();
    // Opening adds a launch, yet the count stays at the maximum instead of wrapping, and the save
    // writes that maximum back.
    QCOMPARE(moReview::LaunchCount, std::numeric_limits<qint64>::max());
    fixture.app().Prefs_Save();
    QVERIFY(readAll(fixture.preferencesFile()).contains("\\LaunchCount=\t9223372036854775807\n"));
}

BRELLUM_TEST(PreferencesTest)
#include "tst_preferences.moc"
