/*
 * Tests the document windows of the application through a fixture app that runs on one overridden
 * screen. The tests cover window placement and size, titles and numbering, the Window and
 * recent-documents menus, the help and web commands, page setup and dialog centring. Every test
 * starts from init(): one screen 800 points high and the default web host. ScriptedInteraction
 * records the beeps, alerts, file dialogs and page openings the app asks for, and returns the
 * answers queued with answer() in their place.
 */
#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/crecentmenuitem.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/screens.h"
#include "platform/webservice.h"
#include "support/appfixture.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

namespace {

// One 1440-wide screen whose second rectangle, starting at y 25, is availableHeight high;
// placementCascade reads that rectangle as the available area, and the first one is 100 points
// taller.
QList<ScreenRecord> screenOfHeight(int availableHeight)
{
    return {{QRect(0, 0, 1440, availableHeight + 100), QRect(0, 25, 1440, availableHeight)}};
}

QString touch(const QString &path)
{
    // The parent folder is created first so that names holding a subfolder work; the single byte
    // makes the file exist for the app's checks, and the absolute path is what the app stores and
    // compares.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return QFileInfo(path).absoluteFilePath();
}

QStringList windowMenuTexts()
{
    QStringList texts;
    for (QAction *action : Menu::instance().WindowMenu()->actions()) {
        // Hidden actions are left out, so the hidden window-menu template does not show up as an
        // entry.
        if (action->isVisible())
            texts << MenuItems::text(action);
    }
    return texts;
}

QStringList recentMenuTexts()
{
    QStringList texts;
    for (QAction *action : Menu::instance().FileMenuRecentDocuments()->actions()) {
        // Only unnamed cRecentMenuItem actions count, which are the entries added for each
        // document.
        if (qobject_cast<cRecentMenuItem *>(action) && action->objectName().isEmpty())
            texts << MenuItems::text(action);
    }
    return texts;
}

} // namespace

class DocumentWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placementCascade();
    void windowSizeFollowsTheMainScreen_data();
    void windowSizeFollowsTheMainScreen();
    void positionOffEveryScreenKeepsTheDefault();
    void titlesAndNumbersAreNeverReused();
    void openedDocIndexes();
    void windowMenuEntries();
    void titleBarShowsABracketedStar_data();
    void titleBarShowsABracketedStar();
    void reopenRequest();
    void alreadyOpenDocument();
    void recentDocuments_data();
    void recentDocuments();
    void recentDocumentsLimit();
    void recentTitles_data();
    void recentTitles();
    void clearMenuAndADocumentNamedClearMenu();
    void missingRecentFileAlerts();
    void recentSubmenuEnabling();
    void applicationEnablingWithoutWindow();
    void webAddressesAndHelp();
    void pageThatCannotBeOpened_data();
    void pageThatCannotBeOpened();
    void pageSetup();
    void cancelledOpenDoesNothing();
    void showDialogCentres();
};

void DocumentWindowsTest::init()
{
    // Each test begins on an 800-high screen and with an empty host; cleanup() removes the
    // override so that it cannot leak into the next test.
    Screens::setOverride(screenOfHeight(800));
    WebService::setHost(QString());
}

void DocumentWindowsTest::cleanup()
{
    Screens::setOverride(std::nullopt);
}

void DocumentWindowsTest::placementCascade()
{
    // Available area (0, 25) to (1440, 1025): windows 700 x 833. The
    // offscreen platform gives each window a frame of 2 all round.
    Screens::setOverride(screenOfHeight(1000));
    const QRect available(0, 25, 1440, 1000);
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    app.Prefs_Window_Left = 300;
    app.Prefs_Window_Top = 200;

    app._FileNew_Action();
    Dlg_Loan *first = app.LoanDlg;
    // The content sits 2 points inside the frame, so the content origin (2, 25) puts the frame's
    // corner at (0, 25), the top left of the available area.
    QCOMPARE(first->geometry(), QRect(2, 25, 700, 833));
    QCOMPARE(app.Prefs_Window_Left, 2);
    QCOMPARE(app.Prefs_Window_Top, 25);
    QVERIFY(!app.Startingup);
    // Placed before its frame was known; once shown, it moves down just
    // enough for the frame's top edge to be on the screen, and the next
    // window cascades from there.
    QTRY_COMPARE(first->frameGeometry().topLeft(), QPoint(0, 25));
    QCOMPARE(first->geometry(), QRect(2, 27, 700, 833));
    QCOMPARE(app.Prefs_Window_Top, 27);

    // Each new window moves 25 points right and down from the stored place: (27, 52), then (52,
    // 77).
    app._FileNew_Action();
    QCOMPARE(app.LoanDlg->geometry(), QRect(27, 52, 700, 833));
    app._FileNew_Action();
    Dlg_Loan *third = app.LoanDlg;
    QCOMPARE(third->geometry(), QRect(52, 77, 700, 833));
    QCOMPARE(app.Prefs_Window_Left, 52);
    QCOMPARE(app.Prefs_Window_Top, 77);

    // The cascade goes on down until a frame would reach past the bottom of
    // the available area; from there it goes on along the bottom.
    for (int i = 0; i < 10; ++i) {
        app._FileNew_Action();
        QVERIFY(available.contains(app.LoanDlg->frameGeometry()));
    }
    // After ten more windows the left edge is 52 + 250 = 302, while the top stays at 1025 - 2 -
    // 833 = 190, so the frame's bottom (190 + 833 + 2) lies exactly on the available bottom at
    // 1025.
    QCOMPARE(app.LoanDlg->geometry(), QRect(52 + 10 * 25, 1025 - 2 - 833, 700, 833));

    // With every window closed, the next one goes back to the top left.
    for (qsizetype i = 1; i < app.OpenedDoc.size(); ++i) {
        if (app.OpenedDoc.at(i))
            app.OpenedDoc.at(i)->close();
    }
    QCOMPARE(app.MainWindowCount, 0);
    app._FileNew_Action();
    QCOMPARE(app.LoanDlg->geometry(), QRect(2, 25, 700, 833));
}

void DocumentWindowsTest::windowSizeFollowsTheMainScreen_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<QSize>("size");
    // The expected heights are not monotonic in the available height, for example 1500 gives 833
    // but 1499 gives 937, so each row pins one exact result.
    QTest::newRow("1575") << 1575 << QSize(700, 875);
    QTest::newRow("1500") << 1500 << QSize(700, 833);
    QTest::newRow("1499") << 1499 << QSize(700, 937);
    QTest::newRow("1415") << 1415 << QSize(700, 884);
    QTest::newRow("1300 ties away") << 1300 << QSize(700, 813);
    QTest::newRow("1250") << 1250 << QSize(700, 893);
    QTest::newRow("875") << 875 << QSize(700, 729);
    QTest::newRow("775") << 775 << QSize(700, 767);
    QTest::newRow("600") << 600 << QSize(700, 594);
    // Below 600 points: the window's own minimum size (its form's 540 x 500
    // plus the menu bar and the toolbar).
    QTest::newRow("599") << 599 << QSize();
}

void DocumentWindowsTest::windowSizeFollowsTheMainScreen()
{
    QFETCH(int, available);
    QFETCH(QSize, size);
    Screens::setOverride(screenOfHeight(available));
    AppFixture fixture;
    fixture.open();
    fixture.app()._FileNew_Action();
    Dlg_Loan *window = fixture.app().LoanDlg;
    // An invalid expected size stands for "the window's own minimum", and the width check ties
    // that minimum to 540.
    QCOMPARE(window->geometry().size(), size.isValid() ? size : window->minimumSize());
    if (!size.isValid())
        QCOMPARE(window->minimumWidth(), 540);
}

void DocumentWindowsTest::positionOffEveryScreenKeepsTheDefault()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    app._FileNew_Action();
    // A second window whose stored position lies on a display that is gone.
    app.Prefs_Window_Left = 5000;
    app.Prefs_Window_Top = 5000;
    auto *window = new Dlg_Loan();
    const QPoint created = window->geometry().topLeft();
    app.LoanDlg = window;
    // Document_SetSize runs on a window created directly, so only its sizing is tested: the stored
    // corner at (5000, 5000) is on no screen, the window keeps the place it was created at, and
    // its size still follows the 800-high screen.
    app.Document_SetSize();
    QCOMPARE(window->geometry().topLeft(), created);
    QCOMPARE(window->geometry().size(), QSize(700, 792));
    window->close();
}

void DocumentWindowsTest::titlesAndNumbersAreNeverReused()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        app._FileNew_Action();
        titles << app.LoanDlg->windowTitle();
    }
    QCOMPARE(titles, QStringList({"untitled", "untitled 1", "untitled 2"}));
    Dlg_Loan *third = app.WindowPtr.at(2);
    // Closing the third window frees neither its title number nor its slot: the next window is
    // numbered 3 and both lists grow to 4.
    third->close();
    app._FileNew_Action();
    QCOMPARE(app.LoanDlg->windowTitle(), QStringLiteral("untitled 3"));
    QCOMPARE(app.LoanDlg->WindowNumber, 3);
    QCOMPARE(app.Window_Number, 3);
    QCOMPARE(app.WindowMenuItem.size(), 4);
    QCOMPARE(app.WindowPtr.size(), 4);
}

void DocumentWindowsTest::openedDocIndexes()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    app._FileNew_Action();
    Dlg_Loan *first = app.LoanDlg;
    app._FileNew_Action();
    QCOMPARE(first->DocumentNumber, 1);
    QCOMPARE(app.LoanDlg->DocumentNumber, 2);
    first->close();
    // Closing a window nulls its OpenedDoc slot instead of removing it, so the slots keep their
    // indexes and the next document is numbered 3 in a list of size 4.
    QVERIFY(app.OpenedDoc.at(1).isNull());
    QVERIFY(app.LoanDlg.isNull());
    app._FileNew_Action();
    QCOMPARE(app.LoanDlg->DocumentNumber, 3);
    QCOMPARE(app.OpenedDoc.size(), 4);
}

void DocumentWindowsTest::windowMenuEntries()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    QVERIFY(!Menu::instance().WindowMenuUntitled(-1)->isVisible());

    const QString doc = touch(fixture.configRoot() + QStringLiteral("/Rates.loan"));
    app.Document_Create(doc, false, false, QString());
    app._FileNew_Action();
    app._FileNew_Action();
    QCOMPARE(windowMenuTexts(), QStringList({"Rates", "untitled 1", "untitled 2"}));
    // Window 0 uses the template entry, tagged "0", so its WindowMenuItem slot is null; later
    // windows get their own entries, each tagged with its window number.
    QCOMPARE(MenuItems::tag(Menu::instance().WindowMenuUntitled(-1)).toString(), QStringLiteral("0"));
    QCOMPARE(MenuItems::tag(app.WindowMenuItem.at(2)).toString(), QStringLiteral("2"));
    QVERIFY(app.WindowMenuItem.at(0).isNull());

    // Activation moves the check mark; deactivation clears it.
    app.WindowPtr.at(1)->Event_Activated();
    QVERIFY(MenuItems::hasCheckMark(app.WindowMenuItem.at(1)));
    app.WindowPtr.at(1)->Event_Deactivated();
    QVERIFY(!MenuItems::hasCheckMark(app.WindowMenuItem.at(1)));

    // Choosing an entry answers false and brings its window forward,
    // restored when it was minimised.
    app.WindowPtr.at(1)->showMinimized();
    // The handler returns false, and the minimised window is checked to be visible and no longer
    // minimised.
    QCOMPARE(app.WindowMenuItem.at(1)->Event_MenuItemSelected(), false);
    QVERIFY(app.WindowPtr.at(1)->isVisible());
    QVERIFY(!app.WindowPtr.at(1)->isMinimized());

    // Window 0 closes: the template hides for good; later entries append.
    app.WindowPtr.at(0)->close();
    QCOMPARE(windowMenuTexts(), QStringList({"untitled 1", "untitled 2"}));
    app._FileNew_Action();
    QCOMPARE(windowMenuTexts(), QStringList({"untitled 1", "untitled 2", "untitled 3"}));
    QVERIFY(!Menu::instance().WindowMenuUntitled(-1)->isVisible());

    // A file name with "&" shows as it is.
    const QString amp = touch(fixture.configRoot() + QStringLiteral("/Tom & Jerry.loan"));
    app.Document_Create(amp, false, false, QString());
    QCOMPARE(windowMenuTexts().last(), QStringLiteral("Tom & Jerry"));
}

void DocumentWindowsTest::titleBarShowsABracketedStar_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("one") << "Plan [*] 2024";
    // The rows repeat "[*]", run it together and nest it inside brackets, so every form of the
    // marker has to come through unchanged.
    QTest::newRow("two in a row") << "[*][*]";
    QTest::newRow("three in a row") << "a[*][*][*]b";
    QTest::newRow("inside brackets") << "[[*]*]";
}

void DocumentWindowsTest::titleBarShowsABracketedStar()
{
    QFETCH(QString, name);
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    const QString file = touch(fixture.configRoot() + QLatin1Char('/') + name + QStringLiteral(".loan"));
    app.Document_Create(file, false, false, QString());
    Dlg_Loan *window = app.LoanDlg;
    QVERIFY(window && window->windowHandle());

    // "[*]" is Qt's place for the modified mark: the title bar would drop it.
    QCOMPARE(window->Title(), name);
    QCOMPARE(window->windowHandle()->title(), name);
    QCOMPARE(windowMenuTexts(), QStringList{name});
    // Everything else takes the name as it is, the save dialog among them.
    seam.clear();
    window->_FileSaveas_Action();
    QCOMPARE(seam.kinds(), QStringList{"saveFileName"});
    // The third text of the save-dialog call is the proposed path, whose file name must still hold
    // "[*]".
    QCOMPARE(QFileInfo(seam.calls().first().texts.at(2)).fileName(), name + QStringLiteral(".loan"));
}

void DocumentWindowsTest::reopenRequest()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    // Still starting up: ignored.
    QCOMPARE(app.Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp")), false);
    QCOMPARE(app.MainWindowCount, 0);

    app.Event_DocumentCreated();
    QCOMPARE(app.MainWindowCount, 1);
    // A window is open: ignored.
    app.Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp"));
    QCOMPARE(app.MainWindowCount, 1);

    app.LoanDlg->close();
    QCOMPARE(app.MainWindowCount, 0);
    // An "odoc" request with no files opens nothing; only "rapp" with no window open creates one,
    // and it still returns false.
    app.Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("odoc"));
    QCOMPARE(app.MainWindowCount, 0);
    QCOMPARE(app.Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp")), false);
    QCOMPARE(app.MainWindowCount, 1);
}

void DocumentWindowsTest::alreadyOpenDocument()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    const QString upper = touch(fixture.configRoot() + QStringLiteral("/Loan.loan"));
    const QString lower = touch(fixture.configRoot() + QStringLiteral("/loan.loan"));

    app.Document_Create(upper, false, false, QString());
    QCOMPARE(app.MainWindowCount, 1);
    const qint64 number = app.Window_Number;
    const QByteArray prefs = QFile(fixture.preferencesFile()).exists() ? QByteArray("x") : QByteArray();

    // The same file again, also through a path with ".." in it: no new window.
    app.Document_Create(fixture.configRoot() + QStringLiteral("/sub/../Loan.loan"), false, false, QString());
    QCOMPARE(app.MainWindowCount, 1);
    QCOMPARE(app.Window_Number, number);
    QVERIFY(app.Document_AlreadyOpened(upper));

    // File names differ in letter case: two files on Linux, two windows.
    QVERIFY(!app.Document_AlreadyOpened(lower));
    app.Document_Create(lower, false, false, QString());
    QCOMPARE(app.MainWindowCount, 2);
    QCOMPARE(app.LoanDlg->windowTitle(), QStringLiteral("loan"));
    // An empty path never matches an open document.
    QVERIFY(!app.Document_AlreadyOpened(QString()));
    Q_UNUSED(prefs);
}

void DocumentWindowsTest::recentDocuments_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("kept");

    // kept counts RecentMenuItem entries and shown counts visible texts: adding the same file
    // twice keeps two entries but shows one.
    QTest::newRow("A twice") << QStringList{"A", "A"} << QStringList{"A"} << 2;
    QTest::newRow("A, B, A") << QStringList{"A", "B", "A"} << QStringList{"A", "B"} << 3;
    QTest::newRow("missing file ignored") << QStringList{"A", "-Gone"} << QStringList{"A"} << 1;
}

void DocumentWindowsTest::recentDocuments()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, shown);
    QFETCH(int, kept);

    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    for (const QString &name : added) {
        QString path = fixture.configRoot() + QLatin1Char('/') + QString(name).remove(QLatin1Char('-'))
                       + QStringLiteral(".loan");
        // A leading "-" marks a file that is never created; its entry is not kept.
        if (!name.startsWith(QLatin1Char('-')))
            touch(path);
        app.Interface_UpdateRecentItemMenu(path);
    }
    QCOMPARE(recentMenuTexts(), shown);
    QCOMPARE(app.RecentMenuItem.size(), kept);
}

void DocumentWindowsTest::recentDocumentsLimit()
{
    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < 27; ++i)
        paths << touch(folder.path() + QStringLiteral("/D%1.loan").arg(i));
    {
        AppFixture fixture;
        fixture.open();
        Main &app = fixture.app();

        for (const QString &path : paths)
            app.Interface_UpdateRecentItemMenu(path);
        // At most 26 entries are kept: of 27 documents the oldest, D0, is dropped, and the newest,
        // D26, comes first.
        QCOMPARE(app.RecentMenuItem.size(), 26);
        QCOMPARE(recentMenuTexts().size(), 26);
        QCOMPARE(recentMenuTexts().first(), QStringLiteral("D26"));
        QVERIFY(!recentMenuTexts().contains(QStringLiteral("D0")));

        // The newest again: the oldest leaves; one hidden entry stays.
        app.Interface_UpdateRecentItemMenu(paths.last());
        QCOMPARE(app.RecentMenuItem.size(), 26);
        QCOMPARE(recentMenuTexts().size(), 25);
        QVERIFY(!recentMenuTexts().contains(QStringLiteral("D1")));
    }

    // The same document 27 times: one entry shown, 26 kept.
    AppFixture other;
    other.open();
    for (int i = 0; i < 27; ++i)
        other.app().Interface_UpdateRecentItemMenu(paths.first());
    QCOMPARE(recentMenuTexts(), QStringList{"D0"});
    QCOMPARE(other.app().RecentMenuItem.size(), 26);
    other.app().Prefs_Save();
    QFile file(other.preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Twenty-seven additions of one document still write only one Recent_Document line to the
    // saved preferences.
    QCOMPARE(file.readAll().count("\\Recent_Document="), 1);
}

void DocumentWindowsTest::recentTitles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("Report.loan") << "Report.loan" << "Report";
    // A doubled extension is removed entirely, an extension of any letter case is removed, another
    // extension stays, and a name that is only ".loan" gives an empty title.
    QTest::newRow("Report.loan.loan") << "Report.loan.loan" << "Report";
    QTest::newRow("notes.txt") << "notes.txt" << "notes.txt";
    QTest::newRow(".loan") << ".loan" << "";
    QTest::newRow("upper-case extension") << "Plan.LOAN" << "Plan";
}

void DocumentWindowsTest::recentTitles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(Main::documentTitle(QStringLiteral("/somewhere/") + fileName), title);
}

void DocumentWindowsTest::clearMenuAndADocumentNamedClearMenu()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    const QString named = touch(fixture.configRoot() + QStringLiteral("/Clear Menu.loan"));
    const QString other = touch(fixture.configRoot() + QStringLiteral("/Other.loan"));
    app.Interface_UpdateRecentItemMenu(other);
    app.Interface_UpdateRecentItemMenu(named);
    QCOMPARE(recentMenuTexts(), QStringList({"Clear Menu", "Other"}));

    // The entry of the document called "Clear Menu" opens that document.
    app.RecentMenuItem.first()->Event_MenuItemSelected();
    QCOMPARE(app.MainWindowCount, 1);
    QCOMPARE(app.LoanDlg->windowTitle(), QStringLiteral("Clear Menu"));
    QCOMPARE(recentMenuTexts().size(), 2);

    // The real Clear Menu item empties the list and saves.
    auto *clear = qobject_cast<cRecentMenuItem *>(Menu::instance().item(QStringLiteral("RecentDocumentsClearMenu")));
    QVERIFY(clear);
    QCOMPARE(clear->Event_MenuItemSelected(), false);
    QVERIFY(app.RecentMenuItem.isEmpty());
    QVERIFY(recentMenuTexts().isEmpty());
    QFile file(fixture.preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Clearing the list also saves the preferences, which then hold no recent entry.
    QVERIFY(!file.readAll().contains("Recent_Document"));

    // Then one document: it shows above the separator and Clear Menu.
    app.Interface_UpdateRecentItemMenu(other);
    // The entry added after clearing becomes the submenu's first action, above the separator and
    // Clear Menu.
    QCOMPARE(Menu::instance().FileMenuRecentDocuments()->actions().first(), app.RecentMenuItem.first());
}

void DocumentWindowsTest::missingRecentFileAlerts()
{
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    const QString path = touch(fixture.configRoot() + QStringLiteral("/Soon gone.loan"));
    app.Interface_UpdateRecentItemMenu(path);
    QFile::remove(path);
    for (int i = 0; i < 2; ++i) {
        app.RecentMenuItem.first()->Event_MenuItemSelected();
        QCOMPARE(app.MainWindowCount, 0);
    }
    // Each of the two choices beeps and then alerts, and opens nothing; the entry stays in the
    // menu.
    QCOMPARE(seam.kinds(), QStringList({"beep", "alert", "beep", "alert"}));
    const AlertSpec alert = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.iconKind, 1);
    QCOMPARE(alert.title, QStringLiteral("Warning"));
    QCOMPARE(alert.message, QStringLiteral("Selected file cannot be found."));
    QVERIFY(!alert.cancelVisible && !alert.alternateVisible);
    QCOMPARE(recentMenuTexts(), QStringList{"Soon gone"});

    // A reference that cannot be read: the user may locate the document.
    const QString located = touch(fixture.configRoot() + QStringLiteral("/Found.loan"));
    // An empty tag stands for an entry whose file reference cannot be read; choosing it opens a
    // file dialog, here answered with Found.loan.
    MenuItems::setTag(app.RecentMenuItem.first(), QString());
    seam.clear();
    seam.answer(located);
    app.RecentMenuItem.first()->Event_MenuItemSelected();
    QCOMPARE(seam.kinds(), QStringList{"openFileName"});
    QCOMPARE(app.LoanDlg->windowTitle(), QStringLiteral("Found"));
}

void DocumentWindowsTest::recentSubmenuEnabling()
{
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    Menu &menu = Menu::instance();
    // refresh() is called first so that enabling and visibility are computed before anything is
    // read.
    CommandRouter::instance().refresh();
    QVERIFY(menu.item(QStringLiteral("RecentDocumentNoneMenu"))->isVisible());
    QVERIFY(!menu.item(QStringLiteral("RecentDocumentNoneMenu"))->isEnabled());
    QVERIFY(!menu.item(QStringLiteral("RecentDocumentsClearMenu"))->isVisible());
    QVERIFY(!menu.item(QStringLiteral("RecentDocumentsSeparator"))->isVisible());

    app.Interface_UpdateRecentItemMenu(touch(fixture.configRoot() + QStringLiteral("/A.loan")));
    QVERIFY(!menu.item(QStringLiteral("RecentDocumentNoneMenu"))->isVisible());
    QVERIFY(menu.item(QStringLiteral("RecentDocumentsClearMenu"))->isVisible());
    QVERIFY(menu.item(QStringLiteral("RecentDocumentsClearMenu"))->isEnabled());
    QVERIFY(menu.item(QStringLiteral("RecentDocumentsSeparator"))->isVisible());
    QVERIFY(app.RecentMenuItem.first()->isEnabled());
}

void DocumentWindowsTest::applicationEnablingWithoutWindow()
{
    AppFixture fixture;
    fixture.open();
    CommandRouter::instance().refresh();
    Menu &menu = Menu::instance();
    // With no document window open, the commands that work without a document are enabled and the
    // ones that act on a document are disabled.
    for (const char *name : {"FileNew", "FileOpen", "FileMenuRecentDocuments", "FilePageSetup", "AppleAboutMenu",
                             "HelpAppMenu", "HelpWhatsNewMenu", "HelpHomePageMenu", "HelpSupportMenu",
                             "AppleCheckForUpdatesMenu"})
        QVERIFY2(menu.item(QString::fromLatin1(name))->isEnabled(), name);
    for (const char *name : {"EditPreferences", "FileSave", "FileSaveas", "FileClose", "ComputeCompute", "EditClear"})
        QVERIFY2(!menu.item(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(MenuItems::text(menu.AppleAboutMenu()), QStringLiteral("About Brellum..."));
    QCOMPARE(MenuItems::text(menu.HelpAppMenu()), QStringLiteral("Brellum Help"));
    QCOMPARE(MenuItems::text(menu.HelpHomePageMenu()), QStringLiteral("Orvanto Home Page"));
}

void DocumentWindowsTest::webAddressesAndHelp()
{
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    // The two web pages return false and help returns true; with the host set, the home page then
    // opens over https on that host.
    QCOMPARE(app._HelpHomePageMenu_Action(), false);
    QCOMPARE(app._HelpSupportMenu_Action(), false);
    QCOMPARE(app._HelpAppMenu_Action(), true);
    WebService::setHost(QStringLiteral("127.0.0.1:8443"));
    app._HelpHomePageMenu_Action();

    const auto urls = seam.callsOf(QStringLiteral("openUrl"));
    QCOMPARE(urls.size(), 3);
    QCOMPARE(urls.at(0).texts.first(), QStringLiteral("https://www.orvanto.com/"));
    QCOMPARE(urls.at(1).texts.first(), QStringLiteral("https://www.orvanto.com/site/support/dashboard.php"));
    QCOMPARE(urls.at(2).texts.first(), QStringLiteral("https://127.0.0.1:8443/"));
    const auto files = seam.callsOf(QStringLiteral("openFile"));
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().texts.first().endsWith(QStringLiteral("/About Brellum.html")));
}

void DocumentWindowsTest::pageThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::newRow("home page") << "HelpHomePageMenu" << "https://www.orvanto.com/";
    QTest::newRow("support") << "HelpSupportMenu" << "https://www.orvanto.com/site/support/dashboard.php";
    QTest::newRow("help") << "HelpAppMenu" << QDir::toNativeSeparators(Main::helpDocumentPath());
}

void DocumentWindowsTest::pageThatCannotBeOpened()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();

    // Handed over: the browser or the opener takes it from there.
    CommandRouter::instance().dispatch(command);
    QCOMPARE(seam.count(QStringLiteral("alert")), 0);

    // Nothing on the computer to open it with: a warning naming the page.
    seam.clear();
    seam.answer(false);
    CommandRouter::instance().dispatch(command);
    // mid(1) skips the attempt to open the page itself, so only the beep and the alert that follow
    // it are compared.
    QCOMPARE(seam.kinds().mid(1), QStringList({"beep", "alert"}));
    const AlertSpec alert = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.iconKind, 1);
    QCOMPARE(alert.title, QStringLiteral("Warning"));
    QCOMPARE(alert.message, QStringLiteral("The page %1 could not be opened.").arg(address));
    QCOMPARE(alert.explanation,
             QStringLiteral("No web browser or other program to show it was found on this computer."));
    QCOMPARE(alert.actionCaption, QStringLiteral("OK"));
    QVERIFY(!alert.cancelVisible && !alert.alternateVisible);
}

void DocumentWindowsTest::pageSetup()
{
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();
    Main &app = fixture.app();
    const QDateTime before = QFileInfo(fixture.preferencesFile()).lastModified();
    QFile::remove(fixture.preferencesFile());

    // A cancelled page setup stores nothing and writes no preferences file; the preferences file
    // is removed beforehand so that this can be checked.
    seam.answer(false); // cancelled
    app._FilePageSetup_Action();
    QCOMPARE(app.Prefs_PrinterSettings, QString());
    QVERIFY(!QFile::exists(fixture.preferencesFile()));

    seam.answer(QStringLiteral("new setup"));
    app._FilePageSetup_Action();
    QCOMPARE(app.Prefs_PrinterSettings, QStringLiteral("new setup"));
    QFile file(fixture.preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The settings are saved base64-encoded after a tab; the dialog is given the current settings,
    // which are still empty after the cancelled call.
    QVERIFY(file.readAll().contains("\\PrinterSetup=\t" + QByteArray("new setup").toBase64()));
    QCOMPARE(seam.callsOf(QStringLiteral("pageSetup")).last().texts.first(), QString());
    Q_UNUSED(before);
}

void DocumentWindowsTest::cancelledOpenDoesNothing()
{
    ScriptedInteraction seam;
    AppFixture fixture;
    fixture.open();
    QCOMPARE(fixture.app()._FileOpen_Action(), false);
    QCOMPARE(seam.kinds(), QStringList{"openFileName"});
    // The second text of the open-dialog call is its file filter.
    QCOMPARE(seam.calls().first().texts.at(1), QStringLiteral("Brellum Documents (*.loan)"));
    QCOMPARE(fixture.app().MainWindowCount, 0);
}

void DocumentWindowsTest::showDialogCentres()
{
    AppFixture fixture;
    QWidget parent;
    parent.setGeometry(100, 100, 540, 529);
    QWidget dialog;
    dialog.resize(600, 400);
    fixture.app().ShowDialog(&dialog, &parent, false);
    // The dialog is centred on its parent with whole-point division: 100 + (540 - 600) / 2 = 70
    // and 100 + (529 - 400) / 2 = 164.
    QCOMPARE(dialog.geometry().topLeft(), QPoint(70, 164));
    QVERIFY(dialog.isVisible());

    // No window: nothing shown, nothing reported.
    ScriptedInteraction seam;
    // A null dialog is ignored, and the interaction records no call.
    fixture.app().ShowDialog(nullptr, &parent, false);
    QCOMPARE(seam.calls().size(), 0);
}

BRELLUM_TEST(DocumentWindowsTest)
#include "tst_documentwindows.moc"
