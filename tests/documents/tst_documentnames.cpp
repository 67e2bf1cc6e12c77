/*
 * Checks the document helpers that work outside a window. It covers how a title becomes a proposed
 * file name and a closing proposal, how a saved path becomes each kind of title, and which folder
 * a Save dialog starts in. It also covers which alert each save failure and each other situation
 * builds, how alerts reach the interaction seam, and where an opened document's window is placed
 * across two screens. Most checks are table driven: a _data slot fills rows and its paired slot
 * fetches each row with QFETCH. proposedSavePath, otherAlerts and alertsGoThroughTheToolbox check
 * fixed values inline.
 */
#include "documents/documentalerts.h"
#include "documents/documentnames.h"
#include "documents/documentplacement.h"
#include "platform/screens.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QStandardPaths>
#include <QtTest>

using LoanDocumentFile::SaveResult;

// Registers the content type so QtTest can hold it in a data column, as openedGeometry_data needs.
Q_DECLARE_METATYPE(LoanDocumentContent)

class DocumentNamesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first and then runs the slot that follows once per row of its
    // table.
    void proposedFileName_data();
    void proposedFileName();
    void titles_data();
    void titles();
    void proposedSavePath();
    void saveFailureAlerts_data();
    void saveFailureAlerts();
    void otherAlerts();
    void alertsGoThroughTheToolbox();
    void openedGeometry_data();
    void openedGeometry();
};

// The proposal needs a usable name, while the closing proposal keeps the title nearly as typed. An
// empty or blank title therefore proposes untitled.loan but closes as the title unchanged.
void DocumentNamesTest::proposedFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("closing");

    QTest::newRow("new window") << "untitled 2" << "untitled 2.loan" << "untitled 2";
    QTest::newRow("empty") << "" << "untitled.loan" << "";
    QTest::newRow("blanks only") << "   " << "untitled.loan" << "   ";
    // Leading blanks are dropped from the proposal, but the closing proposal keeps them.
    QTest::newRow("leading blanks") << "  Car loan" << "Car loan.loan" << "  Car loan";
    QTest::newRow("title of a saved file") << "Car loan" << "Car loan.loan" << "Car loan";
    // A title that already ends in .loan is not extended a second time, and the closing proposal
    // strips that extension.
    QTest::newRow("whole file name after a closing save")
        << "Car loan.loan" << "Car loan.loan" << "Car loan";
    // Only leading blanks are cut, so the blank just before the extension survives in both
    // results.
    QTest::newRow("blank before the extension") << "x .loan" << "x .loan" << "x ";
    // The stem is empty here, so the proposal falls back to untitled.loan just as for an empty
    // title.
    QTest::newRow("only the extension") << ".loan" << "untitled.loan" << "";
    // The extension is matched without regard to case and comes back in lower case: a.LOAN
    // proposes a.loan and closes as a.
    QTest::newRow("extension in capitals") << "a.LOAN" << "a.loan" << "a";
}

// Both functions take the same title, so each row pins their differing rules side by side.
void DocumentNamesTest::proposedFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    QFETCH(QString, closing);
    QCOMPARE(DocumentNames::proposedFileName(title), proposed);
    QCOMPARE(DocumentNames::closingProposal(title), closing);
}

// One saved path gives three titles. Save and Save As drop the .loan extension, and the title
// after a closing save keeps the whole file name.
void DocumentNamesTest::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("afterSave");
    QTest::addColumn<QString>("afterSaveAs");
    QTest::addColumn<QString>("afterClosingSave");

    QTest::newRow("plain") << "/home/u/Car loan.loan" << "Car loan" << "Car loan" << "Car loan.loan";
    QTest::newRow("no extension") << "/home/u/Car loan" << "Car loan" << "Car loan" << "Car loan";
    // Both .loan suffixes are removed for the Save and Save As titles, leaving a.
    QTest::newRow("twice") << "/home/u/a.loan.loan" << "a" << "a" << "a.loan.loan";
    // Save keeps the blanks around the name, and Save As trims them from both ends.
    QTest::newRow("blanks kept by Save, cut by Save As")
        << "/home/u/ Car loan .loan" << " Car loan " << "Car loan" << " Car loan .loan";
    QTest::newRow("extension in capitals") << "/home/u/Car.LOAN" << "Car" << "Car" << "Car.LOAN";
    // Only the file's own name is looked at. A .txt name is left whole because only .loan is
    // stripped.
    QTest::newRow("extension in the folder does not count")
        << "/home/u/x.loan/b.txt" << "b.txt" << "b.txt" << "b.txt";
}

void DocumentNamesTest::titles()
{
    QFETCH(QString, path);
    QFETCH(QString, afterSave);
    QFETCH(QString, afterSaveAs);
    QFETCH(QString, afterClosingSave);
    QCOMPARE(DocumentNames::titleForFile(path), afterSave);
    QCOMPARE(DocumentNames::titleAfterSaveAs(path), afterSaveAs);
    QCOMPARE(DocumentNames::titleAfterClosingSave(path), afterClosingSave);
}

// The proposed path is the new name joined to a folder. That folder is the current file's folder
// when it exists, and otherwise the home folder.
void DocumentNamesTest::proposedSavePath()
{
    QTemporaryDir dir;
    // old.loan itself is never created, so the existing folder alone is enough for it to be
    // offered.
    const QString current = dir.filePath(QStringLiteral("old.loan"));
    QCOMPARE(DocumentNames::proposedSavePath(QStringLiteral("new.loan"), current),
             dir.filePath(QStringLiteral("new.loan")));
    // A document never saved starts in the user's home folder, as File >
    // Open does, never in the folder the program was started from.
    const QString startedIn = QDir::currentPath();
    // Making the temporary folder current means a fallback to the working directory would give a
    // different path from the home folder, so the comparison can tell the two apart.
    QDir::setCurrent(dir.path());
    QCOMPARE(DocumentNames::proposedSavePath(QStringLiteral("untitled.loan"), QString()),
             QDir(QDir::homePath()).filePath(QStringLiteral("untitled.loan")));
    // The folder of a file that is gone is not offered.
    QCOMPARE(DocumentNames::proposedSavePath(QStringLiteral("b.loan"), dir.filePath("gone/a.loan")),
             QDir(QDir::homePath()).filePath(QStringLiteral("b.loan")));
    // Restores the working directory before QTemporaryDir removes the folder at the end of this
    // slot, so later tests do not run from a deleted folder.
    QDir::setCurrent(startedIn);
    QCOMPARE(DocumentNames::dialogFilter(), QStringLiteral("Brellum Documents (*.loan)"));
}

// NoFile, NotWriteable and CannotCreate share the generic message. ErrorCode rows put "Error" and
// the code directly before the creating-file text with no separator between them. Each listed code
// picks its own explanation, and codes without one, such as 7 and -28, get the restart advice.
void DocumentNamesTest::saveFailureAlerts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");

    const QString unexpected = QStringLiteral("An unexpected error has occurred.");
    // NotWriteable and code 102 both quote the folder from the result, which saveFailureAlerts
    // sets to /data/My Loans.
    const QString folderText = QStringLiteral(
        "Destination directory '/data/My Loans' has wrong privileges or is set as Read Only. "
        "Please repair privileges on your computer or set this folder as Read/Write.");
    QTest::newRow("no file") << int(SaveResult::NoFile) << 0 << unexpected
                             << "Error creating file!";
    QTest::newRow("not writeable") << int(SaveResult::NotWriteable) << 0 << unexpected
                                   << folderText;
    QTest::newRow("cannot create") << int(SaveResult::CannotCreate) << 0 << unexpected
                                   << "Error creating file!";
    QTest::newRow("100") << int(SaveResult::ErrorCode) << 100 << "Error 100Error creating file!"
                         << "File does not exist.";
    QTest::newRow("101") << int(SaveResult::ErrorCode) << 101 << "Error 101Error creating file!"
                         << "File not found.";
    QTest::newRow("102") << int(SaveResult::ErrorCode) << 102 << "Error 102Error creating file!"
                         << folderText;
    QTest::newRow("103") << int(SaveResult::ErrorCode) << 103 << "Error 103Error creating file!"
                         << "Not enough memory.";
    QTest::newRow("104") << int(SaveResult::ErrorCode) << 104 << "Error 104Error creating file!"
                         << "File is in use.";
    QTest::newRow("105") << int(SaveResult::ErrorCode) << 105 << "Error 105Error creating file!"
                         << "File name is invalid.";
    QTest::newRow("7") << int(SaveResult::ErrorCode) << 7 << "Error 7Error creating file!"
                       << "An unexpected error has occurred. Please quit and restart the application.";
    QTest::newRow("disk full") << int(SaveResult::ErrorCode) << -28 << "Error -28Error creating file!"
                               << "An unexpected error has occurred. Please quit and restart the application.";
}

// Every save failure alert has one shape: the title Error, a single OK button with the cancel and
// alternate buttons hidden and their captions empty, and a beep. Only the message and the
// explanation vary by row.
void DocumentNamesTest::saveFailureAlerts()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, explanation);

    SaveResult result;
    // The table stores the kind as an int, and it is cast back to SaveResult::Kind here.
    result.kind = SaveResult::Kind(kind);
    result.code = code;
    result.folder = QStringLiteral("/data/My Loans");
    const DocumentAlert alert = DocumentAlerts::saveFailed(result);
    QCOMPARE(alert.spec.iconKind, 2);
    QCOMPARE(alert.spec.title, QStringLiteral("Error"));
    QCOMPARE(alert.spec.message, message);
    QCOMPARE(alert.spec.explanation, explanation);
    QCOMPARE(alert.spec.actionCaption, QStringLiteral("OK"));
    QVERIFY(!alert.spec.cancelVisible);
    QVERIFY(!alert.spec.alternateVisible);
    QVERIFY(alert.spec.cancelCaption.isEmpty() && alert.spec.alternateCaption.isEmpty());
    QVERIFY(alert.beep);
}

// Three fixed alerts. The closing question is the only one that shows all three buttons, and it is
// the only one that does not beep.
void DocumentNamesTest::otherAlerts()
{
    const DocumentAlert open = DocumentAlerts::cannotOpen();
    QCOMPARE(open.spec.iconKind, 2);
    QCOMPARE(open.spec.title, QStringLiteral("Error"));
    QCOMPARE(open.spec.message, QStringLiteral("An unexpected error has occurred."));
    QCOMPARE(open.spec.explanation, QStringLiteral("Selected file cannot be found."));
    QVERIFY(open.beep);

    const DocumentAlert locked = DocumentAlerts::lockedFile();
    QCOMPARE(locked.spec.iconKind, 1);
    QCOMPARE(locked.spec.title, QStringLiteral("Warning"));
    QCOMPARE(locked.spec.message,
             QStringLiteral("The file can't be saved because it is locked or read only."));
    QVERIFY(locked.spec.explanation.isEmpty());
    QCOMPARE(locked.spec.actionCaption, QStringLiteral("OK"));
    QVERIFY(!locked.spec.cancelVisible && !locked.spec.alternateVisible);
    QVERIFY(locked.beep);

    const DocumentAlert closing = DocumentAlerts::closingQuestion();
    QCOMPARE(closing.spec.iconKind, 3);
    QCOMPARE(closing.spec.title, QStringLiteral("Caution"));
    QCOMPARE(closing.spec.message,
             QStringLiteral("Do you want to save changes to this document before closing?"));
    QCOMPARE(closing.spec.explanation,
             QString::fromUtf8("If you don\u2019t save, your changes will be lost."));
    QCOMPARE(closing.spec.actionCaption, QStringLiteral("Save"));
    QCOMPARE(closing.spec.cancelCaption, QStringLiteral("Cancel"));
    QCOMPARE(closing.spec.alternateCaption, QStringLiteral("&Don't Save"));
    QVERIFY(closing.spec.cancelVisible && closing.spec.alternateVisible);
    QVERIFY(!closing.beep);
}

// ScriptedInteraction stands in for the real dialogs: it records every call to the seam and
// returns the scripted answer.
void DocumentNamesTest::alertsGoThroughTheToolbox()
{
    ScriptedInteraction seam;
    seam.answer(2);
    QCOMPARE(DocumentAlerts::show(DocumentAlerts::closingQuestion()), 2);
    // The second show call yields 1, not the scripted 2, and the test pins that result.
    QCOMPARE(DocumentAlerts::show(DocumentAlerts::cannotOpen()), 1);
    // The order of the recorded calls matches the beep flags in otherAlerts: the closing question
    // goes straight to its alert, while cannotOpen beeps and then shows its alert.
    QCOMPARE(seam.kinds(), QStringList({"alert", "beep", "alert"}));
    // Index 2 is cannotOpen's alert, which comes after the closing question's alert at 0 and the
    // beep at 1.
    QCOMPARE(seam.calls().at(2).alert.explanation, QStringLiteral("Selected file cannot be found."));
}

// Each row changes one stored field and expects the window rectangle that openedGeometry computes
// against the two screens in openedGeometry.
void DocumentNamesTest::openedGeometry_data()
{
    QTest::addColumn<LoanDocumentContent>("content");
    QTest::addColumn<QRect>("expected");

    // Placed at (2, 30), 540 x 529; one screen of 1920 x 1080 whose top 25
    // points are a panel, a second one to its right.
    LoanDocumentContent stored;
    stored.version = 2;
    stored.width = 700;
    stored.height = 600;
    stored.left = 300;
    stored.top = 200;
    QTest::newRow("stored bounds") << stored << QRect(300, 200, 700, 600);

    LoanDocumentContent old = stored;
    old.version = 1;
    // In a version 1 document the stored top is replaced by the default 30, while left, width and
    // height are kept.
    QTest::newRow("version 1: the top stays") << old << QRect(300, 30, 700, 600);

    LoanDocumentContent high = stored;
    high.top = 50;
    // A version 2 top of 50 is not used either, and the default 30 stays; the stored row's top of
    // 200 is kept.
    QTest::newRow("top below 100 stays") << high << QRect(300, 30, 700, 600);

    LoanDocumentContent second = stored;
    second.left = 2000;
    second.top = 150;
    // Left 2000 lies inside the second screen, which spans x 1920 to 3520, so both the position
    // and the size are kept.
    QTest::newRow("second screen") << second << QRect(2000, 150, 700, 600);

    LoanDocumentContent away = stored;
    away.left = 5000;
    // A left edge past every screen brings the position back to the default (2, 30), but the
    // stored 700 x 600 size is kept.
    QTest::newRow("right of every screen") << away << QRect(2, 30, 700, 600);

    LoanDocumentContent missing;
    missing.version = 2;
    // With only a version stored, the window takes the default 540 x 529 size, at x 0 rather than
    // the default's 2.
    QTest::newRow("no position: raised to the screen's corner") << missing << QRect(0, 30, 540, 529);

    LoanDocumentContent tall = stored;
    tall.height = 2000;
    tall.width = 2500;
    // A 2500 x 2000 window does not fit the first screen's 1920 x 1055 available area. Both sides
    // fall back to 540 x 500, a height below the default's 529, while the position is kept.
    QTest::newRow("too large for the screen") << tall << QRect(300, 200, 540, 500);

    LoanDocumentContent tallOnSecond = second;
    tallOnSecond.height = 1100; // fits the second screen's 1200
    QTest::newRow("size checked against its own screen") << tallOnSecond << QRect(2000, 150, 700, 1100);
}

// Each screen record pairs a full geometry with an available one. On the first screen a 25 point
// panel removes the top strip, and the second screen is the same both ways.
void DocumentNamesTest::openedGeometry()
{
    QFETCH(LoanDocumentContent, content);
    QFETCH(QRect, expected);
    const QList<ScreenRecord> screens = {
        {QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)},
        {QRect(1920, 0, 1600, 1200), QRect(1920, 0, 1600, 1200)},
    };
    QCOMPARE(DocumentPlacement::openedGeometry(content, QRect(2, 30, 540, 529), screens), expected);
}

BRELLUM_TEST(DocumentNamesTest)
#include "tst_documentnames.moc"
