/*
 * Checks the menu bar against a table of every expected item. kRows gives each item's parent,
 * kind, English text, shortcuts and automatic enabling in build order; everyItem checks it row by
 * row and buildOrderIsTheTable checks the order. The other tests cover menu roles, which items
 * stay enabled after a router refresh with no active window, one set of menus shared by every
 * window's bar, the named accessors, localised texts, and shortcuts on a fresh window reaching the
 * window's or the application's handler through CommandRouter. cleanup resets the texts and hides
 * top-level windows, so each test starts with no active window.
 */
#include "menus/crecentmenuitem.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "support/testmain.h"
#include "texts/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>

namespace {

// Every item of the bar in the order it is built: each menu's row comes
// right before its own items.
struct Row
{
    // The action's object name, also used as the data row's tag in everyItem.
    const char *name;
    // Object name of the containing menu; empty for a top-level menu on the bar.
    const char *parent;
    const char *kind; // menu, submenu, item, separator, quit, appmenu, window, recent
    const char *text;
    const char *shortcuts; // portable text, "|" between several
    // Expected result of MenuItems::isAutoEnabled. passLeavesOnlyAutomaticItemsOn also expects
    // exactly these items and the top-level menus to stay enabled after a refresh.
    bool autoEnabled;
};

// The order matters. everyItem_data derives each item's position within its parent from it, and
// buildOrderIsTheTable compares it with allItems directly.
const Row kRows[] = {
    {"FileMenu", "", "menu", "File", "", false},
    {"FileNew", "FileMenu", "item", "New", "Ctrl+N", false},
    {"FileOpen", "FileMenu", "item", "Open...", "Ctrl+O", false},
    {"FileClose", "FileMenu", "item", "Close", "Ctrl+W", false},
    {"FileSave", "FileMenu", "item", "Save", "Ctrl+S", false},
    {"FileSaveas", "FileMenu", "item", "Save As...", "Ctrl+Shift+S", false},
    {"UntitledMenu8", "FileMenu", "separator", "", "", false},
    {"FileMenuRecentDocuments", "FileMenu", "submenu", "Recent Documents", "", false},
    {"RecentDocumentNoneMenu", "FileMenuRecentDocuments", "item", "None", "", false},
    {"RecentDocumentsSeparator", "FileMenuRecentDocuments", "separator", "", "", false},
    {"RecentDocumentsClearMenu", "FileMenuRecentDocuments", "recent", "Clear Menu", "", false},
    {"UntitledMenu7", "FileMenu", "separator", "", "", false},
    {"kFileMenukExportMenu", "FileMenu", "submenu", "Export...", "", true},
    {"FileExportAsText", "kFileMenukExportMenu", "item", "As Plain Text...", "", true},
    {"FileExportAsExcelSheet", "kFileMenukExportMenu", "item", "As Excel Sheet...", "", true},
    {"FileExportAsHTML", "kFileMenukExportMenu", "item", "As HTML...", "", true},
    {"UntitledMenu6", "FileMenu", "separator", "", "", false},
    {"FilePageSetup", "FileMenu", "item", "Page Setup...", "", false},
    {"FilePrint", "FileMenu", "item", "Print...", "Ctrl+P", false},
    {"UntitledMenu5", "FileMenu", "separator", "", "", false},
    {"FileQuit", "FileMenu", "quit", "Quit", "Ctrl+Q", true},
    {"EditMenu", "", "menu", "Edit", "", false},
    {"EditUndo", "EditMenu", "item", "Undo", "Ctrl+Z", false},
    {"UntitledMenu4", "EditMenu", "separator", "", "", false},
    {"EditCut", "EditMenu", "item", "Cut", "Ctrl+X", false},
    {"EditCopy", "EditMenu", "item", "Copy", "Ctrl+C", false},
    {"EditPaste", "EditMenu", "item", "Paste", "Ctrl+V", false},
    {"EditClear", "EditMenu", "item", "Clear", "", false},
    {"UntitledMenu3", "EditMenu", "separator", "", "", false},
    {"EditSelectAllMenu", "EditMenu", "item", "Select All", "Ctrl+A", false},
    {"UntitledMenu2", "EditMenu", "separator", "", "", false},
    {"EditPreferences", "EditMenu", "item", "Preferences...", "", false},
    {"ComputeMenu", "", "menu", "Compute", "", false},
    {"ComputeCompute", "ComputeMenu", "item", "Compute", "Ctrl+K", false},
    {"WindowMenu", "", "menu", "Window", "", false},
    {"WindowMenuUntitled", "WindowMenu", "window", "untitled", "", true},
    {"HelpMenu", "", "menu", "Help", "", true},
    {"HelpAppMenu", "HelpMenu", "item", "%1 Help", "Ctrl+?|F1", true},
    {"HelpWhatsNewMenu", "HelpMenu", "item", "What's new?", "", true},
    {"UntitledMenu1", "HelpMenu", "separator", "", "", true},
    {"HelpHomePageMenu", "HelpMenu", "item", "%1 Home Page", "", true},
    {"HelpSupportMenu", "HelpMenu", "item", "Contact Support", "", true},
    {"UntitledMenu0", "HelpMenu", "separator", "", "", true},
    {"AppleAboutMenu", "HelpMenu", "appmenu", "About %1...", "", false},
    {"AppleCheckForUpdatesMenu", "HelpMenu", "appmenu", "Check for Updates...", "", true},
};

// Converts each shortcut to portable text, keeping the action's order, so it compares with the
// table's split list; "Ctrl+?|F1" must match {"Ctrl+?", "F1"}.
QStringList shortcutTexts(const QAction *item)
{
    QStringList texts;
    const QList<QKeySequence> keys = item->shortcuts();
    for (const QKeySequence &key : keys)
        texts << key.toString(QKeySequence::PortableText);
    return texts;
}

// Reports whether the window became active within QTest's default wait.
bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class MenuTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void everyItem_data();
    void everyItem();
    void buildOrderIsTheTable();
    void onlyApplicationItemsHaveRoles();
    void passLeavesOnlyAutomaticItemsOn();
    void sharedByEveryWindow();
    void accessorsFindItemsByName();
    void localisedTextsSameShortcuts();
    void shortcutsOnFreshWindow_data();
    void shortcutsOnFreshWindow();
};

// Resets installed language tables and hides leftover windows, so the next test starts in English
// with no active window.
void MenuTest::cleanup()
{
    Texts::reset();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->windowType() != Qt::Popup)
            w->hide();
    }
}

void MenuTest::everyItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::addColumn<bool>("autoEnabled");

    // Counts the rows seen under each parent, so a row's position is its index among its siblings,
    // separators included. FileMenu is 0 and EditMenu 1 under the empty parent; FileNew is 0 and
    // FileOpen 1 under FileMenu.
    QHash<QString, int> positions;
    for (const Row &row : kRows) {
        const QString parent = QString::fromLatin1(row.parent);
        const int position = positions.value(parent, 0);
        positions[parent] = position + 1;
        const QString keys = QString::fromLatin1(row.shortcuts);
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << parent << position
                                << QString::fromLatin1(row.kind) << QString::fromLatin1(row.text)
                                << (keys.isEmpty() ? QStringList() : keys.split(QLatin1Char('|')))
                                << row.autoEnabled;
    }
}

void MenuTest::everyItem()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, shortcuts);
    QFETCH(bool, autoEnabled);

    // Each row builds its own Menu rather than using the shared instance.
    Menu bar;
    QAction *item = bar.item(name);
    QVERIFY(item);
    QCOMPARE(MenuItems::isAutoEnabled(item), autoEnabled);
    QVERIFY(item->isVisible());
    QCOMPARE(shortcutTexts(item), shortcuts);
    QVERIFY(!MenuItems::hasCheckMark(item));
    QVERIFY(!MenuItems::tag(item).isValid());
    QVERIFY(item->icon().isNull());

    if (parent.isEmpty()) {
        // Top-level rows are placed by the index of their QMenu among the bar's menus, not by an
        // action list.
        QCOMPARE(bar.menus().indexOf(item->menu()), position);
        QVERIFY(bar.isTopLevel(item));
    } else {
        QMenu *menu = bar.menu(parent);
        QVERIFY(menu);
        QCOMPARE(menu->actions().indexOf(item), position);
    }

    // Only menu and submenu rows carry a QMenu, and that QMenu's object name must equal the row's
    // name.
    const bool isMenu = kind == QLatin1String("menu") || kind == QLatin1String("submenu");
    QCOMPARE(item->menu() != nullptr, isMenu);
    QCOMPARE(item->isSeparator(), kind == QLatin1String("separator"));
    if (isMenu)
        QCOMPARE(item->menu()->objectName(), name);
    // Separators have no text to check.
    if (kind != QLatin1String("separator"))
        QCOMPARE(MenuItems::text(item), text);
    QCOMPARE(qobject_cast<cWindowMenuItem *>(item) != nullptr, kind == QLatin1String("window"));
    QCOMPARE(qobject_cast<cRecentMenuItem *>(item) != nullptr, kind == QLatin1String("recent"));
    // The Window menu's item reports index -1; every other item reports 0.
    QCOMPARE(MenuItems::index(item), kind == QLatin1String("window") ? -1 : 0);
}

// allItems must list each menu's own row right before its items, in the order the table gives.
void MenuTest::buildOrderIsTheTable()
{
    Menu bar;
    QStringList expected;
    for (const Row &row : kRows)
        expected << QString::fromLatin1(row.name);
    QStringList built;
    for (QAction *item : bar.allItems())
        built << item->objectName();
    QCOMPARE(built, expected);
}

// Exactly three items carry a menu role. Any other item with a role fails, and the failure message
// names it.
void MenuTest::onlyApplicationItemsHaveRoles()
{
    Menu bar;
    for (QAction *item : bar.allItems()) {
        const QString name = item->objectName();
        QAction::MenuRole expected = QAction::NoRole;
        if (name == QLatin1String("AppleAboutMenu"))
            expected = QAction::AboutRole;
        else if (name == QLatin1String("AppleCheckForUpdatesMenu"))
            expected = QAction::ApplicationSpecificRole;
        else if (name == QLatin1String("FileQuit"))
            expected = QAction::QuitRole;
        QVERIFY2(item->menuRole() == expected, qPrintable(name));
    }
    // Quit and the editing items are the platform's own commands.
    QCOMPARE(CommandRouter::platformCommand(bar.item(QStringLiteral("FileQuit"))),
             CommandRouter::PlatformCommand::Quit);
    // Paste maps to a platform command, but Clear maps to none, even though both sit in the Edit
    // menu.
    QCOMPARE(CommandRouter::platformCommand(bar.item(QStringLiteral("EditPaste"))),
             CommandRouter::PlatformCommand::Paste);
    QCOMPARE(CommandRouter::platformCommand(bar.item(QStringLiteral("EditClear"))),
             CommandRouter::PlatformCommand::None);
}

// Works on the singleton bar, because that is the one the router refreshes.
void MenuTest::passLeavesOnlyAutomaticItemsOn()
{
    Menu &bar = Menu::instance();
    QCOMPARE(CommandRouter::instance().menuBar(), &bar);
    QObject application;
    // An empty enabler, so the application turns nothing on.
    CommandRouter::instance().setApplicationEnabler(&application, {});
    // Polls, because the windows hidden in cleanup may stop being active only after events are
    // processed.
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    CommandRouter::instance().refresh();
    for (const Row &row : kRows) {
        // A row stays on if it is automatic or is a top-level menu. EditMenu stays on, FileQuit
        // stays on, and FileNew goes off.
        const bool enabled = row.autoEnabled || QString::fromLatin1(row.parent).isEmpty();
        QVERIFY2(bar.item(QString::fromLatin1(row.name))->isEnabled() == enabled, row.name);
    }
}

// Each createMenuBar call gives a separate QMenuBar that holds the same top-level actions.
void MenuTest::sharedByEveryWindow()
{
    Menu &bar = Menu::instance();
    QCOMPARE(&Menu::instance(), &bar);
    QMainWindow first;
    QMainWindow second;
    first.setMenuBar(bar.createMenuBar());
    second.setMenuBar(bar.createMenuBar());
    QCOMPARE(first.menuBar()->actions(), second.menuBar()->actions());
    QStringList titles;
    for (QAction *top : first.menuBar()->actions())
        titles << MenuItems::text(top);
    QCOMPARE(titles, (QStringList{"File", "Edit", "Compute", "Window", "Help"}));
    // The fourth top-level action opens the shared Window menu.
    QCOMPARE(first.menuBar()->actions().at(3)->menu(), bar.WindowMenu());
    // Alt and a menu's first letter open it; items in the menus keep no
    // mnemonic, so an "&" in a file name shows as it is.
    QStringList mnemonics;
    // QKeySequence::mnemonic reads the "&" marker in each title, so File must give Alt+F.
    for (QAction *top : first.menuBar()->actions())
        mnemonics << QKeySequence::mnemonic(top->text()).toString(QKeySequence::PortableText);
    QCOMPARE(mnemonics, (QStringList{"Alt+F", "Alt+E", "Alt+C", "Alt+W", "Alt+H"}));
    QVERIFY(QKeySequence::mnemonic(bar.item(QStringLiteral("FileNew"))->text()).isEmpty());

    // A window closing takes its bar, never the shared menus.
    auto third = std::make_unique<QMainWindow>();
    third->setMenuBar(bar.createMenuBar());
    // Destroying the third window must leave the shared Window menu with its single item and the
    // second bar with all five menus.
    third.reset();
    QCOMPARE(bar.WindowMenu()->actions().size(), 1);
    QCOMPARE(second.menuBar()->actions().size(), 5);
}

void MenuTest::accessorsFindItemsByName()
{
    Menu bar;
    QCOMPARE(bar.AppleAboutMenu(), bar.item(QStringLiteral("AppleAboutMenu")));
    QCOMPARE(bar.HelpAppMenu(), bar.item(QStringLiteral("HelpAppMenu")));
    QCOMPARE(bar.HelpHomePageMenu(), bar.item(QStringLiteral("HelpHomePageMenu")));
    QCOMPARE(bar.EditSelectAllMenu(), bar.item(QStringLiteral("EditSelectAllMenu")));
    QCOMPARE(bar.FileMenuRecentDocuments()->objectName(), QStringLiteral("FileMenuRecentDocuments"));
    // Index -1 gives the Window menu's first item, matching the -1 index everyItem expects; index
    // 0 throws NilObjectException.
    QCOMPARE(bar.WindowMenuUntitled(-1), bar.WindowMenu()->actions().first());
    QVERIFY_THROWS_EXCEPTION(NilObjectException, bar.WindowMenuUntitled(0));

    // A later entry appended to the Window menu, as the application does.
    auto *entry = new cWindowMenuItem();
    MenuItems::setText(entry, QStringLiteral("untitled 1"));
    MenuItems::setTag(entry, QStringLiteral("1"));
    // After the append the new entry is last, and the -1 lookup still returns the original first
    // item.
    bar.appendItem(QStringLiteral("WindowMenu"), entry);
    QCOMPARE(bar.WindowMenu()->actions().last(), entry);
    QCOMPARE(bar.WindowMenuUntitled(-1), bar.WindowMenu()->actions().first());

    // Filling "%1" as the application's Opening does.
    MenuItems::setText(bar.AppleAboutMenu(),
                       Texts::replaceFirst(StandardMenus::kAppleAboutMenu(), QStringLiteral("%1"),
                                           QStringLiteral("Brellum")));
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("AppleAboutMenu"))),
             QStringLiteral("About Brellum..."));
}

void MenuTest::localisedTextsSameShortcuts()
{
    // Table keys are the text constant's class and name joined by a dot. Texts missing from the
    // table fall back to English.
    Texts::installTable(QStringLiteral("de"),
                        {{QStringLiteral("StandardMenus.kFileMenu"), QStringLiteral("Ablage")},
                         {QStringLiteral("StandardMenus.kFileSaveasMenu"),
                          QStringLiteral("Sichern unter ...")},
                         {QStringLiteral("GenericMenus.kComputeMenu"), QStringLiteral("Rechnen")}});
    Texts::setLanguage(QStringLiteral("de"));
    Menu bar;
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("FileMenu"))), QStringLiteral("Ablage"));
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("FileSaveas"))),
             QStringLiteral("Sichern unter ..."));
    // Shortcuts do not come from the text table, so Save As keeps Ctrl+Shift+S in German.
    QCOMPARE(bar.item(QStringLiteral("FileSaveas"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("ComputeMenu"))), QStringLiteral("Rechnen"));
    // The Compute item shows the same text as the Compute menu, so the one table entry renames
    // both.
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("ComputeCompute"))), QStringLiteral("Rechnen"));
    // A text the table lacks falls back to English.
    QCOMPARE(MenuItems::text(bar.item(QStringLiteral("FileNew"))), QStringLiteral("New"));
}

void MenuTest::shortcutsOnFreshWindow_data()
{
    // The key and the modifiers are stored as int and cast back in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    // Each expected value is the one log entry "scope:name" that the key should produce; an empty
    // value means no handler may run.
    QTest::newRow("Ctrl+K computes") << int(Qt::Key_K) << int(Qt::ControlModifier)
                                     << QStringLiteral("window:ComputeCompute");
    QTest::newRow("Ctrl+Shift+S is Save As")
        << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("window:FileSaveas");
    QTest::newRow("Ctrl+S is Save") << int(Qt::Key_S) << int(Qt::ControlModifier)
                                    << QStringLiteral("window:FileSave");
    QTest::newRow("F1 is Help") << int(Qt::Key_F1) << int(Qt::NoModifier)
                                << QStringLiteral("app:HelpAppMenu");
    QTest::newRow("Ctrl+? is Help") << int(Qt::Key_Question) << int(Qt::ControlModifier)
                                    << QStringLiteral("app:HelpAppMenu");
    QTest::newRow("Ctrl+N reaches the application")
        << int(Qt::Key_N) << int(Qt::ControlModifier) << QStringLiteral("app:FileNew");
    // FilePrint has an application handler, but neither enabler turns it on, so the key must reach
    // no handler.
    QTest::newRow("Ctrl+P: Print is not enabled by anyone")
        << int(Qt::Key_P) << int(Qt::ControlModifier) << QString();
}

// Registers application and window enablers and handlers that log their scope and name. A key
// typed into the focused field must then reach exactly the handler of the enabled item that owns
// that shortcut.
void MenuTest::shortcutsOnFreshWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    Menu &bar = Menu::instance();
    auto &router = CommandRouter::instance();
    QStringList log;
    QObject application;
    // Only FileNew is turned on by the application. HelpAppMenu is automatic, so its handler can
    // run without an enabler.
    router.setApplicationEnabler(&application, [&bar] {
        bar.item(QStringLiteral("FileNew"))->setEnabled(true);
    });
    for (const char *name : {"FileNew", "HelpAppMenu", "FilePrint"}) {
        router.addApplicationHandler(&application, QString::fromLatin1(name), [&log, name] {
            log << QStringLiteral("app:") + QString::fromLatin1(name);
            return false;
        });
    }

    QMainWindow window;
    window.setMenuBar(bar.createMenuBar());
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    // The window turns on Compute, Save and Save As, so those keys go to the window's handlers and
    // not the application's.
    router.setWindowEnabler(&window, [&bar] {
        for (const char *name : {"ComputeCompute", "FileSave", "FileSaveas"})
            bar.item(QString::fromLatin1(name))->setEnabled(true);
    });
    for (const char *name : {"ComputeCompute", "FileSave", "FileSaveas"}) {
        router.addWindowHandler(&window, QString::fromLatin1(name), [&log, name] {
            log << QStringLiteral("window:") + QString::fromLatin1(name);
            return false;
        });
    }
    QVERIFY(activate(&window));
    // The key starts from a text field, as a user's typing would, so shortcuts must work past a
    // focused line edit.
    field->setFocus();
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(log, expected.isEmpty() ? QStringList() : QStringList{expected});
}

BRELLUM_TEST(MenuTest)
#include "tst_menu.moc"
