/*
 * Tests how a loan document window saves and closes: the name it takes on a first save, later Save
 * and Save As, failed saves, the closing question on close and on quit, where that question shows,
 * and file tags. Each test builds a DocFixture, drives windows through menu commands with
 * DocFixture::choose, and queues answers on the fixture's scripted seam in the order the alerts
 * and save dialogs will ask. The seam also records each call, and the checks read back that
 * record. Save failures are made with LoanDocumentFile::setSaveFault, which returns an errno for a
 * chosen save stage. init pins one screen record and cleanup removes it and the fault, so no row
 * leaks into the next.
 */
#include "docfixture.h"

#include "app/mainapp.h"
#include "documents/loandocument.h"
#include "documents/loandocumentfile.h"
#include "loan/dlg_loan.h"
#include "menus/menu.h"
#include "platform/filefacts.h"
#include "platform/screens.h"
#include "support/testmain.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// An older document of the same loan: saving over it must replace all of it.
LoanDocument olderLoan()
{
    // Every text field is set, so the file holds a full document whose amount, 1.00, differs from
    // each amount the tests type.
    LoanDocument document;
    document.amountText = QStringLiteral("1.00");
    document.interestText = QStringLiteral("5.00");
    document.yearsText = QStringLiteral("10.00");
    document.startDayText = QStringLiteral("1");
    document.startYearText = QStringLiteral("2025");
    return document;
}

// The amount that a document on disk holds, or -1 when it holds none.
double storedAmount(const QString &path)
{
    const std::optional<LoanDocumentContent> content = LoanDocumentFile::open(path);
    // A file that does not open and one that opens without an amount both give -1, which no test
    // types, so a comparison with a typed amount fails either way.
    return content && content->amount ? *content->amount : -1;
}

// Takes the Window menu's visible items with a valid tag; hidden ones are skipped, so an entry a
// closed window leaves behind does not count.
QStringList visibleWindowMenuTexts()
{
    QStringList texts;
    for (QAction *action : Menu::instance().WindowMenu()->actions()) {
        if (action->isVisible() && MenuItems::tag(action).isValid())
            texts << MenuItems::text(action);
    }
    return texts;
}

// Counts only alerts titled Caution, the closing question's title, so the Error alert of a failed
// save is not counted.
int closingQuestions(const ScriptedInteraction &seam)
{
    int count = 0;
    for (const ScriptedInteraction::Call &call : seam.callsOf(QStringLiteral("alert"))) {
        if (call.alert.title == QLatin1String("Caution"))
            ++count;
    }
    return count;
}

// A seam that does something while an alert is up, as a user could choose
// a menu item then.
class SeamWithAlertAction : public ScriptedInteraction
{
public:
    // Runs once, at the next alert; while empty, alerts behave as in ScriptedInteraction.
    std::function<void()> duringNextAlert;

    int alert(const AlertSpec &spec) override
    {
        if (duringNextAlert) {
            // The action is moved out and the member cleared before it runs, so an alert raised
            // inside the action cannot run it again.
            const std::function<void()> action = std::move(duringNextAlert);
            duringNextAlert = nullptr;
            action();
        }
        // The answer still comes from the queue after the action, so the action runs while the
        // alert is up and not yet answered.
        return ScriptedInteraction::alert(spec);
    }
};

} // namespace

// Each slot with a _data twin runs once per row added there, and init and cleanup run around every
// row.
class SavingWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveNamesTheDocument_data();
    void saveNamesTheDocument();
    void laterSavesAndSaveAs();
    void failedSaveKeepsTheChanges_data();
    void failedSaveKeepsTheChanges();
    void closeWaitsForTheSave();
    void closingQuestion_data();
    void closingQuestion();
    void quitStopsAtTheFirstWindowThatStays_data();
    void quitStopsAtTheFirstWindowThatStays();
    void closingQuestionShowsOverItsWindow();
    void tagsSurviveSaveNotSaveAs();
};

void SavingWindowTest::init()
{
    // One fixed screen record, so window placement does not depend on the screens of the machine
    // running the tests.
    Screens::setOverride(QList<ScreenRecord>{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)}});
}

void SavingWindowTest::cleanup()
{
    // A failed QCOMPARE returns from the test early, so clearing the fault here keeps saves from
    // failing in the next row.
    LoanDocumentFile::setSaveFault({});
    Screens::setOverride(std::nullopt);
}

void SavingWindowTest::saveNamesTheDocument_data()
{
    QTest::addColumn<QString>("command"); // a menu item, or "closing" for the closing question's Save
    QTest::addColumn<int>("window");      // the first window of the run (0) or the second (1)
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("menuText");

    // The proposal is the window's title plus .loan: untitled for the first window of the run,
    // untitled 1 for the second.
    QTest::newRow("Save, first window") << "FileSave" << 0 << "Car loan.loan" << "untitled.loan"
                                        << "Car loan" << "Car loan";
    // Save keeps the blanks of the typed name, while the Save As row below trims them; only the
    // last .loan leaves the title, so a.loan.loan becomes a.
    QTest::newRow("Save keeps blanks") << "FileSave" << 1 << " Car loan .loan" << "untitled 1.loan"
                                       << " Car loan " << " Car loan ";
    QTest::newRow("Save, two extensions") << "FileSave" << 1 << "a.loan.loan" << "untitled 1.loan" << "a"
                                          << "a";
    // A bare name gets ".loan" from the dialog; another suffix stays.
    QTest::newRow("Save, another extension") << "FileSave" << 1 << "Plain.txt" << "untitled 1.loan"
                                             << "Plain.txt" << "Plain.txt";
    QTest::newRow("Save As removes blanks") << "FileSaveas" << 1 << " Car loan .loan" << "untitled 1.loan"
                                            << "Car loan" << "Car loan";
    QTest::newRow("Save As, first window") << "FileSaveas" << 0 << "Car.LOAN" << "untitled.loan" << "Car"
                                           << "Car";
    // Through the closing question the dialog proposes the bare title untitled 1; after the window
    // closes its title is expected to be the full file name, while its menu text stays untitled 1.
    QTest::newRow("closing Save") << "closing" << 1 << "Car loan.loan" << "untitled 1" << "Car loan.loan"
                                  << "untitled 1";
}

void SavingWindowTest::saveNamesTheDocument()
{
    QFETCH(QString, command);
    QFETCH(int, window);
    QFETCH(QString, fileName);
    QFETCH(QString, proposal);
    QFETCH(QString, title);
    QFETCH(QString, menuText);

    DocFixture fixture;
    // Two windows are always made so that the second is named untitled 1; window picks the one the
    // row saves.
    Dlg_Loan *windows[] = {fixture.newWindow(), fixture.newWindow()};
    // A QPointer, because the closing row closes the window; QVERIFY(w) below holds only while the
    // object still exists.
    QPointer<Dlg_Loan> w = windows[window];
    QCOMPARE(w->windowTitle(), window == 0 ? QStringLiteral("untitled") : QStringLiteral("untitled 1"));
    // Typing an amount marks the window changed, and only a changed window gets the closing
    // question.
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("2500"));
    QVERIFY(w->Changed);

    const QString file = fixture.path(fileName);
    if (command == QLatin1String("closing")) {
        // Answer 1 takes Save in the closing question, and the file then answers the save dialog
        // that follows.
        fixture.seam().answer(1);
        fixture.seam().answer(file);
        DocFixture::choose(w, "FileClose");
    } else {
        fixture.seam().answer(file);
        DocFixture::choose(w, command.toLatin1().constData());
    }

    const QList<ScriptedInteraction::Call> dialogs = fixture.seam().callsOf(QStringLiteral("saveFileName"));
    // One save dialog for every command; in its texts, index 1 is the filter and index 2 the
    // proposed path.
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(QFileInfo(dialogs.first().texts.at(2)).fileName(), proposal);
    QCOMPARE(dialogs.first().texts.at(1), QStringLiteral("Brellum Documents (*.loan)"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(DocFixture::windowMenuText(w), menuText);
    QVERIFY(!w->Changed);
    QCOMPARE(w->LoanFile, file);
    QCOMPARE(storedAmount(file), 2500.0);
    // The saved file is expected first in the recent files.
    QCOMPARE(fixture.recentFiles().value(0), file);

    if (command == QLatin1String("closing")) {
        // Saved, so it closed, and its entry left the Window menu.
        QVERIFY(!w->isVisible());
        // Only the other, untouched window is still counted and listed.
        QCOMPARE(fixture.app().MainWindowCount, 1);
        QCOMPARE(visibleWindowMenuTexts(), QStringList{"untitled"});
    } else {
        QVERIFY(w->isVisible());
        QVERIFY(visibleWindowMenuTexts().contains(menuText));
    }
}

void SavingWindowTest::laterSavesAndSaveAs()
{
    DocFixture fixture;
    ScriptedInteraction &seam = fixture.seam();
    Dlg_Loan *w = fixture.newWindow();
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("1000"));
    const QString first = fixture.path(QStringLiteral("First.loan"));
    seam.answer(first);
    // A new window has no file yet, so this first Save asks, and the queued path answers it.
    DocFixture::choose(w, "FileSave");
    QCOMPARE(storedAmount(first), 1000.0);

    // Once the window has its file, Save asks nothing.
    seam.clear();
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("2000"));
    QVERIFY(w->Changed);
    DocFixture::choose(w, "FileSave");
    QVERIFY(seam.calls().isEmpty());
    QCOMPARE(storedAmount(first), 2000.0);
    QVERIFY(!w->Changed);

    // Save As proposes the title in the folder of the file, and leaves the
    // first file as it was.
    const QByteArray firstBytes = DocFixture::contentOf(first);
    const QString second = fixture.path(QStringLiteral("Second.loan"));
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("3000"));
    seam.answer(second);
    DocFixture::choose(w, "FileSaveas");
    // The window is titled First here, so Save As proposes the full path of First.loan: the title
    // in the file's folder.
    QCOMPARE(seam.callsOf(QStringLiteral("saveFileName")).first().texts.at(2), first);
    QCOMPARE(w->windowTitle(), QStringLiteral("Second"));
    QCOMPARE(w->LoanFile, second);
    QCOMPARE(storedAmount(second), 3000.0);
    QCOMPARE(DocFixture::contentOf(first), firstBytes);
    // Save As puts the new file first and keeps the old one second in the recent files.
    QCOMPARE(fixture.recentFiles().mid(0, 2), QStringList({second, first}));

    // A cancelled Save As changes nothing, and a later Save goes to the same
    // file without asking.
    seam.clear();
    // No answer is queued, and the test relies on an unanswered save dialog counting as cancelled.
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("4000"));
    DocFixture::choose(w, "FileSaveas");
    QCOMPARE(seam.kinds(), QStringList{"saveFileName"});
    QCOMPARE(w->LoanFile, second);
    QCOMPARE(w->windowTitle(), QStringLiteral("Second"));
    QVERIFY(w->Changed);
    DocFixture::choose(w, "FileSave");
    // kinds() still lists only the cancelled Save As's dialog, which shows that the later Save
    // asked nothing.
    QCOMPARE(seam.kinds(), QStringList{"saveFileName"});
    QCOMPARE(storedAmount(second), 4000.0);
}

void SavingWindowTest::failedSaveKeepsTheChanges_data()
{
    // stage holds a LoanDocumentFile::SaveStage as an int, and error is the errno the fault
    // returns at that stage.
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    // Each stage of a save fails in turn: open, write, sync and the final commit.
    QTest::newRow("file in use") << int(LoanDocumentFile::SaveStage::Open) << EBUSY
                                 << "Error 104Error creating file!";
    QTest::newRow("disk full while writing") << int(LoanDocumentFile::SaveStage::Write) << ENOSPC
                                             << "Error -28Error creating file!";
    QTest::newRow("flush to disk fails") << int(LoanDocumentFile::SaveStage::Sync) << EIO
                                         << "Error -5Error creating file!";
    QTest::newRow("replacing the file fails") << int(LoanDocumentFile::SaveStage::Commit) << EIO
                                              << "Error -5Error creating file!";
}

void SavingWindowTest::failedSaveKeepsTheChanges()
{
    QFETCH(int, stage);
    QFETCH(int, error);
    QFETCH(QString, message);

    DocFixture fixture;
    const QString file = fixture.path(QStringLiteral("Loan.loan"));
    // The file is written through the format, not through a window, so its bytes are the baseline
    // for unchanged.
    const QByteArray old = LoanDocumentFormat::write(olderLoan());
    QVERIFY(DocFixture::writeFile(file, old));
    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("7777"));
    // The preferences are copied before the save, because a failed save must leave them as they
    // were.
    const QByteArray prefs = DocFixture::contentOf(fixture.preferencesFile());

    // The row's error is returned only at the chosen stage; 0 at the others lets those stages go
    // through.
    LoanDocumentFile::setSaveFault([stage, error](LoanDocumentFile::SaveStage s) {
        return int(s) == stage ? error : 0;
    });
    DocFixture::choose(w, "FileSave");
    // A failed save beeps, then shows one Error alert; no save dialog comes, since the window
    // already has its file.
    QCOMPARE(fixture.seam().kinds(), QStringList({"beep", "alert"}));
    const AlertSpec alert = fixture.seam().callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, message);

    // Nothing moved: the changes are still there to save, the file and the
    // preferences are as they were, the window is named as before.
    QVERIFY(w->Changed);
    QVERIFY(!w->Status_Saving_Document);
    QCOMPARE(DocFixture::contentOf(file), old);
    // The folder holds only Loan.loan, so a failing save leaves no other file beside it.
    QCOMPARE(QFileInfo(file).dir().entryList(QDir::Files), QStringList{"Loan.loan"});
    QCOMPARE(DocFixture::contentOf(fixture.preferencesFile()), prefs);
    QCOMPARE(w->windowTitle(), QStringLiteral("Loan"));

    // So closing still asks.
    fixture.seam().clear();
    // Answer 0 is Cancel, so the window stays and can be checked as still visible.
    fixture.seam().answer(0);
    DocFixture::choose(w, "FileClose");
    QCOMPARE(closingQuestions(fixture.seam()), 1);
    QVERIFY(w->isVisible());
}

void SavingWindowTest::closeWaitsForTheSave()
{
    DocFixture fixture;
    const QString file = fixture.path(QStringLiteral("Busy.loan"));
    QVERIFY(DocFixture::writeFile(file, LoanDocumentFormat::write(olderLoan())));
    QPointer<Dlg_Loan> w = fixture.openDocument(file);
    QVERIFY(w);
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("5000"));

    // While the failed save shows its alert, the save is still running:
    // File > Close does nothing then, and asks nothing.
    SeamWithAlertAction seam;
    bool savingDuringAlert = false;
    // Captured by reference: the lambda runs inside the save while the error alert is up, notes
    // whether the window still counts itself as saving, then tries File > Close.
    seam.duringNextAlert = [&] {
        savingDuringAlert = w->Status_Saving_Document;
        DocFixture::choose(w, "FileClose");
    };
    // Write fails with EIO, so the save reaches its error alert while it is still running.
    LoanDocumentFile::setSaveFault(
        [](LoanDocumentFile::SaveStage s) { return s == LoanDocumentFile::SaveStage::Write ? EIO : 0; });
    DocFixture::choose(w, "FileSave");
    QVERIFY(savingDuringAlert);
    // Only the beep and the alert: the Close tried during the alert asked nothing.
    QCOMPARE(seam.kinds(), QStringList({"beep", "alert"}));
    QVERIFY(w && w->isVisible());
    QVERIFY(w->Changed);
    QVERIFY(!w->Status_Saving_Document);

    // Once the save is over, Close asks, saves and closes.
    LoanDocumentFile::setSaveFault({});
    seam.clear();
    // Answer 1 is Save; the window has its file, so no save dialog follows.
    seam.answer(1);
    DocFixture::choose(w, "FileClose");
    QCOMPARE(closingQuestions(seam), 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(storedAmount(file), 5000.0);
    // Only after releaseClosed is the closed window deleted, as the null QPointer shows.
    DocFixture::releaseClosed();
    QVERIFY(!w);
}

void SavingWindowTest::closingQuestion_data()
{
    // Each outcome runs twice, once through File > Close and once through quit, with the same
    // expectations.
    QTest::addColumn<bool>("quit");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QVariantList>("answers"); // the question's answer, then the save dialog's
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("fileAfter"); // "old", "new" or "none"
    // calls is the exact sequence of seam kinds expected, in order.
    QTest::addColumn<QStringList>("calls");

    // A bare name; closingQuestion turns each non-empty string answer into a path in the fixture's
    // folder.
    const QString chosen = QStringLiteral("chosen.loan");
    for (const bool quit : {false, true}) {
        const char *how = quit ? "quit" : "close";
        QTest::addRow("%s: unchanged, no question", how)
            << quit << false << true << QVariantList() << false << false << "old" << QStringList();
        QTest::addRow("%s: Save to its file", how)
            << quit << true << true << QVariantList{1} << false << false << "new" << QStringList{"alert"};
        QTest::addRow("%s: Save, file chosen", how)
            << quit << true << false << QVariantList{1, chosen} << false << false << "new"
            << QStringList{"alert", "saveFileName"};
        // Cancelling the dialog keeps the window open and writes no file, so fileAfter is none.
        QTest::addRow("%s: Save, dialog cancelled", how)
            << quit << true << false << QVariantList{1, QString()} << false << true << "none"
            << QStringList{"alert", "saveFileName"};
        // A failed save beeps and shows its Error alert after the question, and the window stays
        // open with the old file untouched.
        QTest::addRow("%s: Save fails", how)
            << quit << true << true << QVariantList{1} << true << true << "old"
            << QStringList{"alert", "beep", "alert"};
        QTest::addRow("%s: Don't Save", how)
            << quit << true << true << QVariantList{2} << false << false << "old" << QStringList{"alert"};
        QTest::addRow("%s: Cancel", how)
            << quit << true << true << QVariantList{0} << false << true << "old" << QStringList{"alert"};
    }
}

void SavingWindowTest::closingQuestion()
{
    QFETCH(bool, quit);
    QFETCH(bool, changed);
    QFETCH(bool, hasFile);
    QFETCH(QVariantList, answers);
    QFETCH(bool, saveFails);
    QFETCH(bool, staysOpen);
    QFETCH(QString, fileAfter);
    QFETCH(QStringList, calls);

    DocFixture fixture;
    ScriptedInteraction &seam = fixture.seam();
    const QByteArray old = LoanDocumentFormat::write(olderLoan());
    // Without a file, the path is where the save dialog's answer will point, so fileAfter checks
    // that chosen file.
    const QString file = fixture.path(hasFile ? QStringLiteral("Loan.loan") : QStringLiteral("chosen.loan"));
    QPointer<Dlg_Loan> w;
    if (hasFile) {
        QVERIFY(DocFixture::writeFile(file, old));
        w = fixture.openDocument(file);
    } else {
        w = fixture.newWindow();
    }
    QVERIFY(w);
    if (changed)
        DocFixture::type(w->ImportePrestadoField(), QStringLiteral("2500"));
    QCOMPARE(w->Changed, changed);
    const QString title = w->windowTitle();

    seam.clear();
    for (const QVariant &answer : answers) {
        // Non-empty strings name files and become fixture paths; ints and the null string pass
        // through as they are.
        if (answer.typeId() == QMetaType::QString && !answer.toString().isEmpty())
            seam.answer(fixture.path(answer.toString()));
        else
            seam.answer(answer);
    }
    LoanDocumentFile::setSaveFault([saveFails](LoanDocumentFile::SaveStage s) {
        // The fault is set in every row but fails only at Commit, and only when saveFails is set.
        return saveFails && s == LoanDocumentFile::SaveStage::Commit ? EIO : 0;
    });

    if (quit)
        DocFixture::quit();
    else
        DocFixture::choose(w, "FileClose");

    QCOMPARE(seam.kinds(), calls);
    // Any recorded call means the closing question came first, so the first alert is that
    // question.
    if (!calls.isEmpty()) {
        const AlertSpec question = seam.callsOf(QStringLiteral("alert")).first().alert;
        QCOMPARE(question.title, QStringLiteral("Caution"));
        QCOMPARE(question.message, QStringLiteral("Do you want to save changes to this document before closing?"));
        QCOMPARE(question.actionCaption, QStringLiteral("Save"));
        QCOMPARE(question.cancelCaption, QStringLiteral("Cancel"));
        QCOMPARE(question.alternateCaption, QStringLiteral("&Don't Save"));
    }
    if (calls.contains(QLatin1String("saveFileName"))) {
        // The closing question proposes the title as it stands.
        QCOMPARE(QFileInfo(seam.callsOf(QStringLiteral("saveFileName")).first().texts.at(2)).fileName(), title);
    }

    QVERIFY(w);
    QCOMPARE(w->isVisible(), staysOpen);
    // This is the only window, so both counts are 0 once it closes and 1 while it stays.
    QCOMPARE(fixture.app().MainWindowCount, staysOpen ? 1 : 0);
    QCOMPARE(DocFixture::visibleLoanWindows(), staysOpen ? 1 : 0);
    if (staysOpen) {
        // Still open with its changes: nothing is lost, and a quit is over.
        QVERIFY(w->Changed);
    } else {
        // The bounds of a closed window are the next new window's.
        QCOMPARE(fixture.app().Prefs_Window_Width, qint64(w->geometry().width()));
        QCOMPARE(fixture.app().Prefs_Window_Height, qint64(w->geometry().height()));
    }

    // old compares raw bytes, new reads back the amount, and none checks that no file was written.
    if (fileAfter == QLatin1String("old"))
        QCOMPARE(DocFixture::contentOf(file), old);
    else if (fileAfter == QLatin1String("new"))
        QCOMPARE(storedAmount(file), 2500.0);
    else
        QVERIFY(!QFileInfo::exists(file));

    DocFixture::releaseClosed();
    // After release a closed window is deleted, while one that stayed is kept.
    QCOMPARE(w.isNull(), !staysOpen);
}

void SavingWindowTest::quitStopsAtTheFirstWindowThatStays_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<bool>("saveFails");

    // saved picks windows opened from files; the dialog row needs windows without a file, so it
    // uses new ones.
    QTest::newRow("Cancel") << true << QVariantList{0} << false;
    QTest::newRow("save dialog cancelled") << false << QVariantList{1, QString()} << false;
    QTest::newRow("save fails") << true << QVariantList{1} << true;
}

void SavingWindowTest::quitStopsAtTheFirstWindowThatStays()
{
    QFETCH(bool, saved);
    QFETCH(QVariantList, answers);
    QFETCH(bool, saveFails);

    DocFixture fixture;
    ScriptedInteraction &seam = fixture.seam();
    const QByteArray old = LoanDocumentFormat::write(olderLoan());
    QList<QPointer<Dlg_Loan>> windows;
    QStringList files;
    // Two windows, both changed, so a quit that went past the first would ask a second time.
    for (const QString &name : {QStringLiteral("One.loan"), QStringLiteral("Two.loan")}) {
        if (saved) {
            files << fixture.path(name);
            QVERIFY(DocFixture::writeFile(files.last(), old));
            windows << fixture.openDocument(files.last());
        } else {
            windows << fixture.newWindow();
        }
        QVERIFY(windows.last());
        DocFixture::type(windows.last()->ImportePrestadoField(), QStringLiteral("2500"));
    }

    seam.clear();
    for (const QVariant &answer : answers)
        seam.answer(answer);
    // The fault is at Write here, unlike the Commit fault in closingQuestion.
    LoanDocumentFile::setSaveFault([saveFails](LoanDocumentFile::SaveStage s) {
        return saveFails && s == LoanDocumentFile::SaveStage::Write ? EIO : 0;
    });
    DocFixture::quit();

    // The first window asked stays open, and the quit ends there: the other
    // window is not asked.
    QCOMPARE(closingQuestions(seam), 1);
    QCOMPARE(fixture.app().MainWindowCount, 2);
    for (const QPointer<Dlg_Loan> &w : windows) {
        QVERIFY(w && w->isVisible());
        QVERIFY(w->Changed);
    }
    for (const QString &file : files)
        QCOMPARE(DocFixture::contentOf(file), old);

    // Quitting again, answered Don't Save for each, closes them all.
    LoanDocumentFile::setSaveFault({});
    seam.clear();
    // Answer 2 is Don't Save, one per window, so the files keep the old bytes.
    seam.answer(2);
    seam.answer(2);
    DocFixture::quit();
    QCOMPARE(closingQuestions(seam), 2);
    QCOMPARE(fixture.app().MainWindowCount, 0);
    QCOMPARE(DocFixture::visibleLoanWindows(), 0);
    for (const QString &file : files)
        QCOMPARE(DocFixture::contentOf(file), old);
}

void SavingWindowTest::closingQuestionShowsOverItsWindow()
{
    DocFixture fixture;
    ScriptedInteraction &seam = fixture.seam();
    QList<QPointer<Dlg_Loan>> windows;
    // Three changed windows, so each one gets a closing question.
    for (int i = 0; i < 3; ++i) {
        windows << fixture.newWindow();
        DocFixture::type(windows.last()->ImportePrestadoField(), QStringLiteral("2500"));
    }
    // The first window lies minimised; the last one is in front.
    windows.first()->showMinimized();
    QVERIFY(DocFixture::activate(windows.last()));

    // What stands on the screen while each question shows.
    struct Asked
    {
        // about is the window the alert names, front the active window when it showed, minimised
        // whether that window was minimised then.
        QPointer<QWidget> about;
        QPointer<QWidget> front;
        bool minimised;
    };
    QList<Asked> asked;
    seam.onAlert = [&asked](const AlertSpec &spec) {
        // Records what stands on the screen at each alert, through the seam's onAlert hook.
        asked.append({spec.window, QApplication::activeWindow(), spec.window && spec.window->isMinimized()});
    };

    // File > Close: the question shows over its own window.
    seam.answer(0);
    DocFixture::choose(windows.at(1), "FileClose");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().about.data(), windows.at(1).data());

    // Quit asks about each window in turn, each brought to the front (the
    // minimised one restored) before its question shows over it.
    asked.clear();
    // Don't Save for all three, so the quit goes through and closes every window.
    for (int i = 0; i < 3; ++i)
        seam.answer(2);
    // The last window is brought to the front again, so the quit starts from a known active
    // window.
    QVERIFY(DocFixture::activate(windows.last()));
    DocFixture::quit();
    QCOMPARE(asked.size(), 3);
    QList<QWidget *> askedAbout;
    // The questions may come in any order; each must be about the active window, which must not be
    // minimised then.
    for (const Asked &question : asked) {
        QVERIFY(question.about);
        askedAbout << question.about.data();
        QCOMPARE(question.front.data(), question.about.data());
        QVERIFY(!question.minimised);
    }
    // Three questions and each window among them, so every window was asked about exactly once.
    for (const QPointer<Dlg_Loan> &w : windows)
        QVERIFY(askedAbout.contains(w.data()));
    QCOMPARE(fixture.app().MainWindowCount, 0);
}

void SavingWindowTest::tagsSurviveSaveNotSaveAs()
{
    DocFixture fixture;
    const QString file = fixture.path(QStringLiteral("Tagged.loan"));
    QVERIFY(DocFixture::writeFile(file, LoanDocumentFormat::write(olderLoan())));
    const FileFacts::FileTags tags = FileFacts::FileTags::fromNames({"Bank", "House"});
    // Tags are written before the window opens the file, so the Save below has to carry them over.
    if (!FileFacts::writeTags(file, tags))
        QSKIP("this file system keeps no user extended attributes");

    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("2500"));
    // A Save to the window's own file keeps the tags the file had.
    DocFixture::choose(w, "FileSave");
    QCOMPARE(storedAmount(file), 2500.0);
    QCOMPARE(FileFacts::readTags(file), tags);

    // Save As onto another tagged document: the saved file does not take
    // those tags back, nor this document's.
    const QString other = fixture.path(QStringLiteral("Other.loan"));
    QVERIFY(DocFixture::writeFile(other, LoanDocumentFormat::write(olderLoan())));
    QVERIFY(FileFacts::writeTags(other, FileFacts::FileTags::fromNames({"Old"})));
    // The save dialog is answered with Other.loan, which already exists and carries its own tag.
    fixture.seam().answer(other);
    DocFixture::choose(w, "FileSaveas");
    QCOMPARE(storedAmount(other), 2500.0);
    // present is false, so the saved file has no tags at all: neither Old nor Bank and House.
    QVERIFY(!FileFacts::readTags(other).present);
    QCOMPARE(FileFacts::readTags(file), tags);
}

BRELLUM_TEST(SavingWindowTest)
#include "tst_savingwindow.moc"
