/*
 * Tests the document commands (saving, File > Save, Save As, the closing question and opening)
 * against a FakeWindow that records every call the commands make on it, with a ScriptedInteraction
 * that supplies queued dialog answers and logs each beep, alert, message box and save dialog by
 * kind. init gives each test a fresh temporary folder, and cleanup resets the save fault hook, the
 * remote volume test and the screen override, so no hook set by one test reaches the next. Faults
 * are injected at a chosen save stage, and locked files are made by refuseWriting. Each test
 * checks the returned flag, the window's fields, the recorded calls and the bytes left on disk.
 */
#include "documents/documentcommands.h"
#include "documents/loandocumentfile.h"
#include "platform/exceptions.h"
#include "platform/filefacts.h"
#include "platform/screens.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A loan window reduced to what the document commands touch.
class FakeWindow : public DocumentWindow
{
public:
    // Title and menu text are kept apart so a test can see a title change without a menu rename,
    // as the closing question's save expects.
    QString windowTitle = QStringLiteral("untitled");
    QString menuText = QStringLiteral("untitled");
    QString file;
    // Starts true so a save that fails can be seen to leave the window still changed.
    bool changed = true;
    bool saving = false;
    // Holds the value of saving at the moment documentValues ran, showing whether the save flag
    // was raised around the read.
    bool savingWhileRead = false;
    int menuRefreshes = 0;
    QStringList recent;
    int preferenceSaves = 0;
    LoanDocument values;
    // When set, documentValues throws, so tests can reach the commands' catch of unexpected
    // exceptions.
    bool throwWhileReading = false;
    bool throwWhileApplying = false;
    // Stays empty unless applyDocument ran without throwing, so an open that stops early is
    // visible.
    std::optional<LoanDocumentContent> applied;
    // The starting place that openUnreadableFile expects to find unchanged after a failed open.
    QRect geometry = QRect(2, 30, 540, 529);
    int computations = 0;
    bool shown = false;

    QWidget *dialogParent() override { return nullptr; }
    QString title() const override { return windowTitle; }
    void setTitle(const QString &t) override { windowTitle = t; }
    void setWindowMenuText(const QString &t) override { menuText = t; }
    void refreshMenus() override { ++menuRefreshes; }
    QString loanFile() const override { return file; }
    void setLoanFile(const QString &p) override { file = p; }
    bool isChanged() const override { return changed; }
    void setChanged(bool c) override { changed = c; }
    void setSavingDocument(bool s) override { saving = s; }
    LoanDocument documentValues() const override
    {
        // documentValues is const in the interface, so the const_cast lets it record the save flag
        // anyway.
        const_cast<FakeWindow *>(this)->savingWhileRead = saving;
        if (throwWhileReading)
            throw NilObjectException();
        return values;
    }
    void recordRecentDocument(const QString &p) override { recent.append(p); }
    void savePreferences() override { ++preferenceSaves; }
    void applyDocument(const LoanDocumentContent &c) override
    {
        if (throwWhileApplying)
            throw OutOfBoundsException();
        applied = c;
    }
    QRect contentGeometry() const override { return geometry; }
    void setContentGeometry(const QRect &g) override { geometry = g; }
    void computeSilently() override { ++computations; }
    void showWindow() override { shown = true; }
};

// Fixed values that tests both save and compare against LoanDocumentFormat::write, so equal bytes
// prove these values were written.
LoanDocument sampleLoan()
{
    LoanDocument doc;
    doc.amountText = QStringLiteral("12,000.00");
    doc.interestText = QStringLiteral("7.5");
    doc.yearsText = QStringLiteral("4.00");
    doc.startDayText = QStringLiteral("2");
    doc.startYearText = QStringLiteral("2027");
    return doc;
}

// A missing file yields the marker "<missing>" rather than empty bytes, so it never compares equal
// to an expected empty or written content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The QFile closes when it leaves scope, so the bytes are on disk before the command under test
// runs.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the inode flags, sets or clears FS_IMMUTABLE_FL, and writes them back; returns false if
// the file cannot be opened or either ioctl fails.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Its text differs from anything the tests write, so a comparison against it tells an untouched
// file from a rewritten one.
const QByteArray kOld = "FileVersion\t2\nLoan_Amount\t1\nan older, longer document .......\n";

} // namespace

class DocumentCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveLoanFileSucceeds();
    void saveOnARemoteVolumeSkipsRecentDocuments();
    void failedSaveChangesNothing();
    void saveWithoutAFile();
    void saveOntoAnUnwriteableFile();
    void saveReportsUnexpectedExceptions();
    void fileSaveAsksOnlyTheFirstTime();
    void fileSaveCancelledEndsQuietly();
    void fileSaveRefusesALockedFile();
    void tagsSurviveSaveNotSaveAs();
    void fileSaveAs();
    void fileSaveAsCancelledKeepsTheFile();
    void closingQuestion_data();
    void closingQuestion();
    void closingSaveOfANeverSavedWindow();
    void saveDialogsAddTheLoanSuffix_data();
    void saveDialogsAddTheLoanSuffix();
    void openFillsPlacesAndShows();
    void openUnreadableFile();
    void openStopsOnUnexpectedExceptions();

private:
    // Created in init and deleted in cleanup, so every test works in its own empty folder.
    QTemporaryDir *m_dir = nullptr;
    // Remembers the file made immutable so cleanup can clear the flag; an immutable file cannot be
    // removed, so the folder could not be deleted otherwise.
    QString m_immutable;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Makes the file refuse writing: the immutable attribute where that may
    // be set, else read-only permissions (which only root would ignore).
    bool refuseWriting(const QString &file)
    {
        if (setImmutable(file, true)) {
            m_immutable = file;
            return true;
        }
        // Root ignores permission bits, so for root this returns false and the caller skips the
        // test.
        return ::geteuid() != 0 && QFile::setPermissions(file, QFile::ReadOwner);
    }
};

void DocumentCommandsTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void DocumentCommandsTest::cleanup()
{
    // The hooks are global, so each is reset here even if the test that set it failed part way.
    LoanDocumentFile::setSaveFault({});
    FileFacts::setRemoteVolumeTest({});
    Screens::setOverride(std::nullopt);
    if (!m_immutable.isEmpty())
        setImmutable(m_immutable, false);
    m_immutable.clear();
    delete m_dir;
    m_dir = nullptr;
}

void DocumentCommandsTest::saveLoanFileSucceeds()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.values = sampleLoan();
    window.file = path(QStringLiteral("a.loan"));
    writeFile(window.file, kOld);

    QVERIFY(DocumentCommands::saveLoanFile(window));
    QCOMPARE(contentOf(window.file), LoanDocumentFormat::write(sampleLoan()));
    QVERIFY(!window.changed);
    // The save flag was on while the values were read and is off again afterwards.
    QVERIFY(window.savingWhileRead);
    QVERIFY(!window.saving);
    QCOMPARE(window.recent, QStringList{window.file});
    QCOMPARE(window.preferenceSaves, 1);
    QCOMPARE(window.menuRefreshes, 1);
    // A successful save makes no beep, alert or dialog.
    QVERIFY(seam.calls().isEmpty());

    // Saving an unchanged window leaves it unchanged, and saves again.
    QVERIFY(DocumentCommands::saveLoanFile(window));
    QVERIFY(!window.changed);
    // The second save of an unchanged window still counts as a save.
    QCOMPARE(window.preferenceSaves, 2);
}

void DocumentCommandsTest::saveOnARemoteVolumeSkipsRecentDocuments()
{
    ScriptedInteraction seam;
    // Every path counts as remote, so the file is written but never recorded as a recent document.
    FileFacts::setRemoteVolumeTest([](const QString &) { return true; });
    FakeWindow window;
    window.file = path(QStringLiteral("remote.loan"));
    QVERIFY(DocumentCommands::saveLoanFile(window));
    QVERIFY(QFile::exists(window.file));
    QVERIFY(window.recent.isEmpty());
    QCOMPARE(window.preferenceSaves, 1);
}

void DocumentCommandsTest::failedSaveChangesNothing()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.values = sampleLoan();
    window.file = path(QStringLiteral("busy.loan"));
    writeFile(window.file, kOld);
    // Only the Open stage fails, with EBUSY; the other stages pass because the hook returns 0.
    LoanDocumentFile::setSaveFault(
        [](LoanDocumentFile::SaveStage s) { return s == LoanDocumentFile::SaveStage::Open ? EBUSY : 0; });

    QVERIFY(!DocumentCommands::saveLoanFile(window));
    // A failed save beeps first, then shows one alert.
    QCOMPARE(seam.kinds(), QStringList({"beep", "alert"}));
    const AlertSpec alert = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("Error 104Error creating file!"));
    QCOMPARE(alert.explanation, QStringLiteral("File is in use."));
    QVERIFY(window.changed);
    QVERIFY(!window.saving);
    QVERIFY(window.recent.isEmpty());
    QCOMPARE(window.preferenceSaves, 0);
    // The failure came before anything was written, so the old bytes remain.
    QCOMPARE(contentOf(window.file), kOld);

    // A write that fails half-way: the same, and the old file is whole.
    seam.clear();
    // This time only the Write stage fails, with ENOSPC.
    LoanDocumentFile::setSaveFault(
        [](LoanDocumentFile::SaveStage s) { return s == LoanDocumentFile::SaveStage::Write ? ENOSPC : 0; });
    QVERIFY(!DocumentCommands::saveLoanFile(window));
    QCOMPARE(seam.callsOf(QStringLiteral("alert")).first().alert.message,
             QStringLiteral("Error -28Error creating file!"));
    QVERIFY(window.changed);
    // The old content survives a failure part way through writing, so the save does not overwrite
    // the original in place before it fails.
    QCOMPARE(contentOf(window.file), kOld);
}

void DocumentCommandsTest::saveWithoutAFile()
{
    ScriptedInteraction seam;
    FakeWindow window;
    // With no file name there is nothing to write to, and the alert reports an unexpected error.
    QVERIFY(!DocumentCommands::saveLoanFile(window));
    const AlertSpec alert = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.message, QStringLiteral("An unexpected error has occurred."));
    QCOMPARE(alert.explanation, QStringLiteral("Error creating file!"));
    QVERIFY(window.changed);
}

void DocumentCommandsTest::saveOntoAnUnwriteableFile()
{
    // The closing question's path: no locked test of its own, the saving
    // refuses and names the folder.
    ScriptedInteraction seam;
    FakeWindow window;
    window.file = path(QStringLiteral("locked.loan"));
    writeFile(window.file, kOld);
    if (!refuseWriting(window.file))
        QSKIP("root without CAP_LINUX_IMMUTABLE can write any file");

    QVERIFY(!DocumentCommands::saveLoanFile(window));
    const AlertSpec alert = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.message, QStringLiteral("An unexpected error has occurred."));
    // The explanation names the folder that holds the refused file.
    QVERIFY(alert.explanation.startsWith(QStringLiteral("Destination directory '") + m_dir->path() + "'"));
    // The file counts as locked only when the immutable attribute was used; read-only permissions
    // alone are not expected to be reported as locked.
    QCOMPARE(FileFacts::isLocked(window.file), !m_immutable.isEmpty());
    QCOMPARE(contentOf(window.file), kOld);
    QVERIFY(window.changed);
}

void DocumentCommandsTest::saveReportsUnexpectedExceptions()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.file = path(QStringLiteral("a.loan"));
    window.throwWhileReading = true;
    // The exception from reading the values is caught and shown in one message box tagged with the
    // command's name; the save flag is lowered again and no file is made.
    QVERIFY(!DocumentCommands::saveLoanFile(window));
    QCOMPARE(seam.kinds(), QStringList{"messageBox"});
    QCOMPARE(seam.calls().first().texts.first(), QStringLiteral("[SaveLoanFile]\nNil Object Exception"));
    QVERIFY(!window.saving);
    QVERIFY(window.changed);
    QVERIFY(!QFile::exists(window.file));
}

void DocumentCommandsTest::fileSaveAsksOnlyTheFirstTime()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.windowTitle = QStringLiteral("untitled 2");
    window.values = sampleLoan();
    const QString chosen = path(QStringLiteral("Car loan.loan"));
    seam.answer(chosen);

    // With no file yet, fileSave asks for a name through one save dialog.
    QVERIFY(DocumentCommands::fileSave(window));
    const auto dialogs = seam.callsOf(QStringLiteral("saveFileName"));
    QCOMPARE(dialogs.size(), 1);
    // The dialog texts are, in order, an empty first text, the filter, and the proposed path,
    // which ends with the title plus ".loan".
    QCOMPARE(dialogs.first().texts.at(0), QString());
    QCOMPARE(dialogs.first().texts.at(1), QStringLiteral("Brellum Documents (*.loan)"));
    QVERIFY(dialogs.first().texts.at(2).endsWith(QStringLiteral("/untitled 2.loan")));
    QCOMPARE(window.file, chosen);
    // Both title and menu text take the chosen file's name without its suffix.
    QCOMPARE(window.windowTitle, QStringLiteral("Car loan"));
    QCOMPARE(window.menuText, QStringLiteral("Car loan"));
    QVERIFY(!window.changed);
    QCOMPARE(contentOf(chosen), LoanDocumentFormat::write(sampleLoan()));

    window.changed = true;
    // Now the window has a file, so a second save writes without asking.
    QVERIFY(DocumentCommands::fileSave(window));
    QCOMPARE(seam.count(QStringLiteral("saveFileName")), 1);
    QVERIFY(!window.changed);
}

void DocumentCommandsTest::fileSaveCancelledEndsQuietly()
{
    ScriptedInteraction seam; // the dialog answers a cancel
    FakeWindow window;
    // No answer is queued, so the dialog cancels, the command returns false and nothing changes.
    QVERIFY(!DocumentCommands::fileSave(window));
    QCOMPARE(seam.kinds(), QStringList{"saveFileName"});
    QVERIFY(window.file.isEmpty());
    QCOMPARE(window.windowTitle, QStringLiteral("untitled"));
    QVERIFY(window.changed);
}

void DocumentCommandsTest::fileSaveRefusesALockedFile()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.windowTitle = QStringLiteral("Old title");
    window.menuText = QStringLiteral("Old title");
    window.file = path(QStringLiteral("Locked.loan"));
    writeFile(window.file, kOld);
    if (!refuseWriting(window.file))
        QSKIP("root without CAP_LINUX_IMMUTABLE can write any file");
    const QString locked = window.file;

    // Run twice to show that a refusal leaves the window as it was, so the next attempt is refused
    // the same way.
    for (int time = 0; time < 2; ++time) {
        QVERIFY(!DocumentCommands::fileSave(window));
        QCOMPARE(seam.kinds(), QStringList({"beep", "alert"}));
        QCOMPARE(seam.calls().at(1).alert.message,
                 QStringLiteral("The file can't be saved because it is locked or read only."));
        seam.clear();
    }
    QCOMPARE(window.windowTitle, QStringLiteral("Old title"));
    QCOMPARE(window.menuText, QStringLiteral("Old title"));
    QVERIFY(window.changed);
    QCOMPARE(contentOf(window.file), kOld);

    // Save As onto it is refused the same way, and the window keeps the
    // file it chose.
    seam.answer(window.file);
    window.file = path(QStringLiteral("elsewhere.loan"));
    QVERIFY(!DocumentCommands::fileSaveAs(window));
    QCOMPARE(seam.callsOf(QStringLiteral("alert")).size(), 1);
    // The window ends with the chosen locked path, not the "elsewhere.loan" it held just before,
    // while its title stays unchanged.
    QCOMPARE(window.file, locked);
    QCOMPARE(window.windowTitle, QStringLiteral("Old title"));
}

void DocumentCommandsTest::tagsSurviveSaveNotSaveAs()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.file = path(QStringLiteral("tagged.loan"));
    writeFile(window.file, kOld);
    const FileFacts::FileTags tags = FileFacts::FileTags::fromNames({"Bank", "House"});
    if (!FileFacts::writeTags(window.file, tags))
        QSKIP("this file system keeps no user extended attributes");

    // A plain save onto the same file keeps its tags.
    QVERIFY(DocumentCommands::fileSave(window));
    QCOMPARE(FileFacts::readTags(window.file), tags);

    // Save As to a new file carries nothing over; onto a tagged file, the
    // new content does not take that file's tags either.
    const QString copy = path(QStringLiteral("copy.loan"));
    seam.answer(copy);
    QVERIFY(DocumentCommands::fileSaveAs(window));
    // present is false: the new file carries no tags.
    QVERIFY(!FileFacts::readTags(copy).present);

    const QString other = path(QStringLiteral("other.loan"));
    writeFile(other, kOld);
    QVERIFY(FileFacts::writeTags(other, tags));
    seam.answer(other);
    QVERIFY(DocumentCommands::fileSaveAs(window));
    QVERIFY(!FileFacts::readTags(other).present);
    // Save As read the tagged file's values but left its tags in place.
    QCOMPARE(FileFacts::readTags(path(QStringLiteral("tagged.loan"))), tags);

    // The closing question's Save keeps them like File > Save.
    window.file = path(QStringLiteral("tagged.loan"));
    window.changed = true;
    // Answer 1 is Save in the closing question.
    seam.answer(1);
    // false means the closing may go ahead.
    QVERIFY(!DocumentCommands::cancelClosing(window, false));
    QCOMPARE(FileFacts::readTags(window.file), tags);
}

void DocumentCommandsTest::fileSaveAs()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.windowTitle = QStringLiteral("Car loan");
    window.file = path(QStringLiteral("first.loan"));
    // The chosen name has blanks before and after the title.
    const QString chosen = path(QStringLiteral(" Car loan .loan"));
    seam.answer(chosen);

    QVERIFY(DocumentCommands::fileSaveAs(window));
    // The name comes from the title, not the file; the folder from the file.
    QCOMPARE(seam.callsOf(QStringLiteral("saveFileName")).first().texts.at(2),
             path(QStringLiteral("Car loan.loan")));
    QCOMPARE(window.file, chosen);
    QCOMPARE(window.windowTitle, QStringLiteral("Car loan"));
    QCOMPARE(window.menuText, QStringLiteral("Car loan"));
    QVERIFY(!window.changed);
    QVERIFY(QFile::exists(chosen));
    // Save As writes only the chosen name and creates nothing under the window's old file name.
    QVERIFY(!QFile::exists(path(QStringLiteral("first.loan"))));

    // File > Save to that name keeps its blanks.
    window.file.clear();
    seam.answer(chosen);
    QVERIFY(DocumentCommands::fileSave(window));
    // fileSave takes the file's name as it stands, blanks included, while the Save As above left
    // the title as "Car loan".
    QCOMPARE(window.windowTitle, QStringLiteral(" Car loan "));
}

void DocumentCommandsTest::fileSaveAsCancelledKeepsTheFile()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.windowTitle = QStringLiteral("Mine");
    window.file = path(QStringLiteral("Mine.loan"));
    // No answer is queued, so the dialog cancels and the window keeps its file and its changed
    // state.
    QVERIFY(!DocumentCommands::fileSaveAs(window));
    QCOMPARE(seam.kinds(), QStringList{"saveFileName"});
    QCOMPARE(window.file, path(QStringLiteral("Mine.loan")));
    QVERIFY(window.changed);
}

void DocumentCommandsTest::closingQuestion_data()
{
    QTest::addColumn<bool>("changedBefore");
    QTest::addColumn<bool>("hasFile");
    // Alert answers follow the row names: 1 is Save, 2 is Don't Save and 0 is Cancel.
    QTest::addColumn<QVariantList>("answers"); // alert answer, then dialog answer
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("keepOpen");
    QTest::addColumn<bool>("changedAfter");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("unchanged: no question") << false << true << QVariantList() << false << false
                                            << false << false << QStringList();
    QTest::newRow("Save, file known") << true << true << QVariantList{1} << false << false << false
                                      << true << QStringList{"alert"};
    QTest::newRow("Save, file chosen") << true << false << QVariantList{1, QStringLiteral("chosen.loan")}
                                       << false << false << false << true
                                       << QStringList{"alert", "saveFileName"};
    // An empty string as the dialog answer cancels it, so the window stays open and still changed.
    QTest::newRow("Save, dialog cancelled") << true << false << QVariantList{1, QString()} << false
                                            << true << true << false
                                            << QStringList{"alert", "saveFileName"};
    // The save fails at Commit, so a beep and an error alert follow the question and the window
    // stays open.
    QTest::newRow("Save fails") << true << true << QVariantList{1} << true << true << true << false
                                << QStringList{"alert", "beep", "alert"};
    QTest::newRow("Don't Save") << true << true << QVariantList{2} << false << false << false
                                << false << QStringList{"alert"};
    QTest::newRow("Cancel") << true << true << QVariantList{0} << false << true << true << false
                            << QStringList{"alert"};
}

void DocumentCommandsTest::closingQuestion()
{
    QFETCH(bool, changedBefore);
    QFETCH(bool, hasFile);
    QFETCH(QVariantList, answers);
    QFETCH(bool, saveFails);
    QFETCH(bool, keepOpen);
    QFETCH(bool, changedAfter);
    QFETCH(bool, written);
    QFETCH(QStringList, calls);

    // A close and a quit ask the same and end the same.
    for (const bool quitting : {false, true}) {
        // Each pass has its own file, removed first together with chosen.loan, so the exists check
        // sees only that pass's writing.
        const QString file = path(quitting ? QStringLiteral("q.loan") : QStringLiteral("c.loan"));
        QFile::remove(file);
        QFile::remove(path(QStringLiteral("chosen.loan")));
        ScriptedInteraction seam;
        for (const QVariant &answer : answers) {
            // A non-empty name is made into a path in the test folder; an empty string or a number
            // is queued as it stands.
            if (answer.typeId() == QMetaType::QString && !answer.toString().isEmpty())
                seam.answer(path(answer.toString()));
            else
                seam.answer(answer);
        }
        // Only the Commit stage fails, and only in rows that ask for a failure.
        LoanDocumentFile::setSaveFault([saveFails](LoanDocumentFile::SaveStage s) {
            return saveFails && s == LoanDocumentFile::SaveStage::Commit ? EIO : 0;
        });
        FakeWindow window;
        window.windowTitle = QStringLiteral("untitled 3");
        window.changed = changedBefore;
        if (hasFile)
            window.file = file;

        QCOMPARE(DocumentCommands::cancelClosing(window, quitting), keepOpen);
        QCOMPARE(window.changed, changedAfter);
        QCOMPARE(seam.kinds(), calls);
        const QString target = hasFile ? file : path(QStringLiteral("chosen.loan"));
        QCOMPARE(QFile::exists(target), written);
        // Whenever anything was asked, the first call is the question alert with its Caution
        // title.
        if (calls.size() > 0) {
            const AlertSpec question = seam.calls().first().alert;
            QCOMPARE(question.title, QStringLiteral("Caution"));
            QCOMPARE(question.alternateCaption, QStringLiteral("&Don't Save"));
        }
        if (written) {
            // After a closing save the title becomes the full file name with suffix, such as
            // "c.loan", while the menu text stays "untitled".
            QCOMPARE(window.windowTitle, QFileInfo(target).fileName());
            QCOMPARE(window.menuText, QStringLiteral("untitled")); // not renamed
        }
    }
}

void DocumentCommandsTest::closingSaveOfANeverSavedWindow()
{
    ScriptedInteraction seam;
    // Only the Save answer is queued, so the save dialog that follows cancels and the window stays
    // open.
    seam.answer(1);
    FakeWindow window;
    window.windowTitle = QStringLiteral("untitled 3");
    QVERIFY(DocumentCommands::cancelClosing(window, true));
    // The title as it stands, without an extension.
    QVERIFY(seam.callsOf(QStringLiteral("saveFileName")).first().texts.at(2).endsWith(
        QStringLiteral("/untitled 3")));
    QVERIFY(window.file.isEmpty());
}

void DocumentCommandsTest::saveDialogsAddTheLoanSuffix_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("title");
    // A bare name gains ".loan" on disk, and the title drops it again; the closing question's
    // title keeps the suffix.
    QTest::newRow("Save, a bare name") << "save" << "budget" << "budget.loan" << "budget";
    QTest::newRow("Save As, a bare name") << "saveAs" << "budget" << "budget.loan" << "budget";
    QTest::newRow("closing question, its proposal taken")
        << "closing" << "untitled 3" << "untitled 3.loan" << "untitled 3.loan";
    QTest::newRow("a name with the suffix") << "save" << "Car.loan" << "Car.loan" << "Car";
}

void DocumentCommandsTest::saveDialogsAddTheLoanSuffix()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, title);

    // Every save dialog of a document adds ".loan" to a name given without
    // a suffix, so that File > Open lists what was saved.
    ScriptedInteraction seam;
    // The closing question needs its Save answer before the dialog's name.
    if (command == QLatin1String("closing"))
        seam.answer(1); // Save
    seam.answer(path(typed));
    FakeWindow window;
    window.windowTitle = QStringLiteral("untitled 3");
    window.values = sampleLoan();
    if (command == QLatin1String("save"))
        QVERIFY(DocumentCommands::fileSave(window));
    else if (command == QLatin1String("saveAs"))
        QVERIFY(DocumentCommands::fileSaveAs(window));
    else
        QVERIFY(!DocumentCommands::cancelClosing(window));

    const auto dialogs = seam.callsOf(QStringLiteral("saveFileName"));
    QCOMPARE(dialogs.size(), 1);
    // The fourth dialog text is the suffix, given without a dot.
    QCOMPARE(dialogs.first().texts.at(3), QStringLiteral("loan"));
    QCOMPARE(window.file, path(written));
    QCOMPARE(contentOf(path(written)), LoanDocumentFormat::write(sampleLoan()));
    QCOMPARE(window.windowTitle, title);
    // A bare typed name leaves no second file beside the one with the suffix.
    QVERIFY(!QFile::exists(path(typed)) || typed == written);
}

void DocumentCommandsTest::openFillsPlacesAndShows()
{
    ScriptedInteraction seam;
    // One screen: its full rectangle, then the rectangle available for windows.
    Screens::setOverride(QList<ScreenRecord>{{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}});
    FakeWindow window;
    window.changed = false;
    window.file = path(QStringLiteral("Car loan.loan"));
    LoanDocument stored = sampleLoan();
    // A stored size of 300 by 2000 at 400, 300, to see which of the stored values the open keeps.
    stored.width = 300;
    stored.height = 2000;
    stored.left = 400;
    stored.top = 300;
    stored.termsYear = 24;
    // Saving through LoanDocumentFile puts a real file on disk for the open to read.
    QVERIFY(LoanDocumentFile::save(window.file, stored).ok());
    window.changed = true; // as the pop-ups' selection handling leaves it

    QVERIFY(DocumentCommands::openLoanFile(window));
    QVERIFY(seam.calls().isEmpty());
    QVERIFY(window.applied.has_value());
    // The period row expected for the stored termsYear of 24.
    QCOMPARE(window.applied->periodRow, std::optional<int>(7));
    QCOMPARE(window.applied->amount, std::optional<double>(12000.0));
    // The stored left and top are kept, while the size comes out as 540 by 500 rather than the
    // stored 300 by 2000.
    QCOMPARE(window.geometry, QRect(400, 300, 540, 500));
    // Opening clears the changed state that the pop-ups left set.
    QVERIFY(!window.changed);
    // One silent computation, then the window is shown.
    QCOMPARE(window.computations, 1);
    QVERIFY(window.shown);
}

void DocumentCommandsTest::openUnreadableFile()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.changed = false;
    window.file = path(QStringLiteral("gone.loan"));
    // The file was never written, so the open beeps and alerts that it cannot be found.
    QVERIFY(!DocumentCommands::openLoanFile(window));
    QCOMPARE(seam.kinds(), QStringList({"beep", "alert"}));
    QCOMPARE(seam.calls().at(1).alert.explanation, QStringLiteral("Selected file cannot be found."));
    // The window stays hidden and unfilled, for its creator to discard.
    QVERIFY(!window.applied.has_value());
    QCOMPARE(window.geometry, QRect(2, 30, 540, 529));
    QCOMPARE(window.computations, 0);
    QVERIFY(!window.shown);

    // A folder in the document's place says so.
    seam.clear();
    // mkpath makes a folder under the document's name.
    QVERIFY(QDir().mkpath(window.file));
    QVERIFY(!DocumentCommands::openLoanFile(window));
    QCOMPARE(seam.calls().at(1).alert.explanation, QStringLiteral("The selected item is a folder, not a document."));
    QVERIFY(!window.shown);
}

void DocumentCommandsTest::openStopsOnUnexpectedExceptions()
{
    ScriptedInteraction seam;
    FakeWindow window;
    window.file = path(QStringLiteral("a.loan"));
    QVERIFY(LoanDocumentFile::save(window.file, sampleLoan()).ok());
    window.throwWhileApplying = true;
    // The exception from applying the document is caught and shown in one message box tagged with
    // the command's name.
    QVERIFY(!DocumentCommands::openLoanFile(window));
    QCOMPARE(seam.kinds(), QStringList{"messageBox"});
    QCOMPARE(seam.calls().first().texts.first(), QStringLiteral("[OpenLoanFile]\nOut of Bounds Exception"));
    // Opening stops there: nothing is computed and the window stays hidden.
    QCOMPARE(window.computations, 0);
    QVERIFY(!window.shown);
}

BRELLUM_TEST(DocumentCommandsTest)
#include "tst_documentcommands.moc"
