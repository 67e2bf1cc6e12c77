#include "platform/commandrouter.h"
#include "platform/menuitems.h"
#include "platform/namedmenubar.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// A small tree in the shape of the program's: menus that are not
// auto-enabled, auto-enabled and plain items, a submenu, the platform's
// editing items and Quit.
std::unique_ptr<NamedMenuBar> makeBar()
{
    // The final bool of each append call is the auto-enabled flag. In enablingPass, FileQuit and
    // HelpAppMenu, passed true, stay enabled though no enabler touches them. Items passed false
    // end disabled unless an enabler switches them on.
    auto bar = std::make_unique<NamedMenuBar>();
    bar->appendMenu(QStringLiteral("FileMenu"), QStringLiteral("File"), false);
    bar->appendItem(QStringLiteral("FileMenu"), QStringLiteral("FileNew"), QStringLiteral("New"),
                    {QKeySequence(QStringLiteral("Ctrl+N"))}, false);
    bar->appendItem(QStringLiteral("FileMenu"), QStringLiteral("FileClose"), QStringLiteral("Close"),
                    {QKeySequence(QStringLiteral("Ctrl+W"))}, false);
    // A submenu is addressed by its own name, so RecentNone goes into FileRecent rather than
    // FileMenu.
    bar->appendSubmenu(QStringLiteral("FileMenu"), QStringLiteral("FileRecent"),
                       QStringLiteral("Recent"), false);
    bar->appendItem(QStringLiteral("FileRecent"), QStringLiteral("RecentNone"), QStringLiteral("None"),
                    {}, false);
    bar->appendSeparator(QStringLiteral("FileMenu"), QStringLiteral("UntitledMenu1"), false);
    QAction *quit = bar->appendItem(QStringLiteral("FileMenu"), QStringLiteral("FileQuit"),
                                    QStringLiteral("Quit"), {QKeySequence(QStringLiteral("Ctrl+Q"))},
                                    true);
    CommandRouter::setPlatformCommand(quit, CommandRouter::PlatformCommand::Quit);

    bar->appendMenu(QStringLiteral("EditMenu"), QStringLiteral("Edit"), false);
    // The four editing items are tagged as platform commands, which ties their enabled state to
    // the focused control. Select All is appended afterwards without a tag, so it acts as a plain
    // item and stays disabled when no enabler sets it.
    const struct
    {
        const char *name;
        const char *keys;
        CommandRouter::PlatformCommand command;
    } edits[] = {
        {"EditUndo", "Ctrl+Z", CommandRouter::PlatformCommand::Undo},
        {"EditCut", "Ctrl+X", CommandRouter::PlatformCommand::Cut},
        {"EditCopy", "Ctrl+C", CommandRouter::PlatformCommand::Copy},
        {"EditPaste", "Ctrl+V", CommandRouter::PlatformCommand::Paste},
    };
    for (const auto &edit : edits) {
        QAction *item = bar->appendItem(QStringLiteral("EditMenu"), QString::fromLatin1(edit.name),
                                        QString::fromLatin1(edit.name),
                                        {QKeySequence(QString::fromLatin1(edit.keys))}, false);
        CommandRouter::setPlatformCommand(item, edit.command);
    }
    bar->appendItem(QStringLiteral("EditMenu"), QStringLiteral("EditSelectAllMenu"),
                    QStringLiteral("Select All"), {QKeySequence(QStringLiteral("Ctrl+A"))}, false);

    bar->appendMenu(QStringLiteral("ComputeMenu"), QStringLiteral("Compute"), false);
    bar->appendItem(QStringLiteral("ComputeMenu"), QStringLiteral("ComputeCompute"),
                    QStringLiteral("Compute"), {QKeySequence(QStringLiteral("Ctrl+K"))}, false);
    bar->appendMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"), true);
    bar->appendItem(QStringLiteral("HelpMenu"), QStringLiteral("HelpAppMenu"), QStringLiteral("Help"),
                    {QKeySequence(QStringLiteral("Ctrl+?")), QKeySequence(Qt::Key_F1)}, true);
    return bar;
}

// An item class that reacts to its own selection.
class SelfHandlingItem : public MenuItem
{
public:
    using MenuItem::MenuItem;
    // answer is what menuItemSelected returns; true means the item handled the selection and the
    // router's handlers are skipped. selections counts the calls.
    bool answer = false;
    int selections = 0;
    bool menuItemSelected() override
    {
        ++selections;
        return answer;
    }
};

// Stand-in for a document window with the shared menus in its menu bar.
class BarWindow : public QMainWindow
{
public:
    // Each window builds a menu bar from the shared tree. The central line edit gives key clicks
    // and editing commands a focused target.
    explicit BarWindow(NamedMenuBar &bar)
    {
        setMenuBar(bar.createMenuBar());
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Field"));
        setCentralWidget(edit);
        resize(320, 200);
    }
    QLineEdit *edit = nullptr;
};

// Stand-in for a window without a menu bar (preferences, About).
class PlainWindow : public QWidget
{
public:
    // attachShortcuts takes the place of the missing menu bar, so the items' key sequences still
    // reach this window, as barlessWindowGetsCommandsByShortcut checks.
    explicit PlainWindow(NamedMenuBar &bar)
    {
        edit = new QLineEdit(this);
        bar.attachShortcuts(this);
        resize(200, 100);
    }
    QLineEdit *edit = nullptr;
};

// Returns whether the window actually became active, so callers wrap it in QVERIFY and stop the
// test when activation does not happen.
bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class CommandRouterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void routesWindowFirstThenApplication_data();
    void routesWindowFirstThenApplication();
    void handlersLeaveWithTheirOwner();
    void itemAnswersBeforeHandlers();
    void laterRegistrationReplacesEarlier();

    void enablingPass_data();
    void enablingPass();
    void enablingRunsWhenMenuOpensAndOnActivation();
    void shortcutWorksOnFreshWindowBeforeAnyMenuOpened();
    void barlessWindowGetsCommandsByShortcut();
    void failingEnablerDoesNotStopThePass();
    void nestedRefreshIsIgnored();

    void editItemsFollowFocusedControl_data();
    void editItemsFollowFocusedControl();
    void editCommandsReachFocusedControl();

    void checkMarkIsOnlyCode();
    void textsShowAmpersands();
    void quitStopsAtRefusingWindow();

private:
    // Looks the item up by name in the current tree; init rebuilds the tree, so no QAction pointer
    // is kept between tests.
    QAction *item(const char *name) { return m_bar->item(QString::fromLatin1(name)); }

    std::unique_ptr<NamedMenuBar> m_bar;
    std::unique_ptr<QObject> m_app;
    QStringList m_log;
};

void CommandRouterTest::init()
{
    m_bar = makeBar();
    m_app = std::make_unique<QObject>();
    m_log.clear();
    // The router is one instance for the whole run, so each test points it at the fresh tree.
    CommandRouter::instance().setMenuBar(m_bar.get());
    // The application level is replaced by this test's stand-in.
    CommandRouter::instance().setApplicationEnabler(m_app.get(), {});
}

void CommandRouterTest::cleanup()
{
    // Popups are left alone; every other top-level window is hidden so none stays active into the
    // next test.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->windowType() != Qt::Popup)
            w->hide();
    }
    m_app.reset();
    m_bar.reset();
}

// windowAnswer 1 makes the front window's handler return true and end dispatch. 0 makes it return
// false so the application handler runs next, and -1 registers no window handler. The application
// handler always returns false, so handled is true only in the first row.
void CommandRouterTest::routesWindowFirstThenApplication_data()
{
    QTest::addColumn<int>("windowAnswer"); // -1: no window handler
    QTest::addColumn<bool>("appHandler");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("handled");

    QTest::newRow("window answers true: app not asked") << 1 << true << QStringList{"window"} << true;
    QTest::newRow("window answers false: app runs next")
        << 0 << true << QStringList{"window", "app"} << false;
    QTest::newRow("no window handler: app runs") << -1 << true << QStringList{"app"} << false;
    QTest::newRow("window answers false, no app handler")
        << 0 << false << QStringList{"window"} << false;
    QTest::newRow("nobody") << -1 << false << QStringList{} << false;
}

void CommandRouterTest::routesWindowFirstThenApplication()
{
    QFETCH(int, windowAnswer);
    QFETCH(bool, appHandler);
    QFETCH(QStringList, expected);
    QFETCH(bool, handled);

    auto &router = CommandRouter::instance();
    BarWindow front(*m_bar);
    BarWindow behind(*m_bar);
    // The window behind also handles FileClose and would log "behind". No row expects that entry,
    // because only the active window's handlers are asked.
    router.addWindowHandler(&behind, QStringLiteral("FileClose"), [this] {
        m_log << QStringLiteral("behind");
        return true;
    });
    if (windowAnswer >= 0) {
        router.addWindowHandler(&front, QStringLiteral("FileClose"), [this, windowAnswer] {
            m_log << QStringLiteral("window");
            return windowAnswer == 1;
        });
    }
    if (appHandler) {
        router.addApplicationHandler(m_app.get(), QStringLiteral("FileClose"), [this] {
            m_log << QStringLiteral("app");
            return false;
        });
    }
    // FileClose is not auto-enabled, so this enabler for the front window is what switches it on
    // during the activation's pass.
    router.setWindowEnabler(&front, [this] { item("FileClose")->setEnabled(true); });
    behind.show();
    QVERIFY(activate(&front));

    // The item's trigger goes the same road as a click in the menu.
    item("FileClose")->trigger();
    QCOMPARE(m_log, expected);
    m_log.clear();
    // Calling dispatch directly runs the same handlers and also returns whether one of them
    // answered true.
    QCOMPARE(router.dispatch(QStringLiteral("FileClose")), handled);
    QCOMPARE(m_log, expected);
}

void CommandRouterTest::handlersLeaveWithTheirOwner()
{
    auto &router = CommandRouter::instance();
    auto window = std::make_unique<BarWindow>(*m_bar);
    router.addWindowHandler(window->edit, QStringLiteral("FileClose"), [this] {
        m_log << QStringLiteral("window");
        return false;
    });
    router.addApplicationHandler(m_app.get(), QStringLiteral("FileClose"), [this] {
        m_log << QStringLiteral("app");
        return false;
    });
    // Registered through a child widget, the handler belongs to the window.
    QCOMPARE(router.handlerNames(window.get()), QStringList{"FileClose"});
    QVERIFY(activate(window.get()));
    router.dispatch(QStringLiteral("FileClose"));
    QCOMPARE(m_log, (QStringList{"window", "app"}));

    // Destroying the window removes its handler, leaving only the application's.
    window.reset();
    m_log.clear();
    router.dispatch(QStringLiteral("FileClose"));
    QCOMPARE(m_log, QStringList{"app"});

    m_app.reset();
    m_log.clear();
    QVERIFY(!router.dispatch(QStringLiteral("FileClose")));
    QVERIFY(m_log.isEmpty());
}

void CommandRouterTest::itemAnswersBeforeHandlers()
{
    auto &router = CommandRouter::instance();
    auto *own = new SelfHandlingItem(QStringLiteral("RecentEntry"), QStringLiteral("a.loan"));
    // insertItemAtTop places the item before RecentNone, as the next check confirms.
    m_bar->insertItemAtTop(QStringLiteral("FileRecent"), own);
    QCOMPARE(m_bar->menu(QStringLiteral("FileRecent"))->actions().first(), own);
    router.addApplicationHandler(m_app.get(), QStringLiteral("RecentEntry"), [this] {
        m_log << QStringLiteral("app");
        return false;
    });

    // With answer false the item does not stop routing, so the application handler still runs
    // after it.
    own->trigger();
    QCOMPARE(own->selections, 1);
    QCOMPARE(m_log, QStringList{"app"});

    // Answering true ends routing at the item: selections still rises but the handler is not
    // called.
    own->answer = true;
    m_log.clear();
    own->trigger();
    QCOMPARE(own->selections, 2);
    QVERIFY(m_log.isEmpty());
}

void CommandRouterTest::laterRegistrationReplacesEarlier()
{
    auto &router = CommandRouter::instance();
    router.addApplicationHandler(m_app.get(), QStringLiteral("FileNew"), [this] {
        m_log << QStringLiteral("first");
        return false;
    });
    router.addApplicationHandler(m_app.get(), QStringLiteral("HelpAppMenu"), [] { return true; });
    // Registering FileNew again under the same owner replaces the first handler, so only "second"
    // is logged and the name appears once in handlerNames.
    router.addApplicationHandler(m_app.get(), QStringLiteral("FileNew"), [this] {
        m_log << QStringLiteral("second");
        return false;
    });
    QCOMPARE(router.handlerNames(m_app.get()), (QStringList{"FileNew", "HelpAppMenu"}));
    router.dispatch(QStringLiteral("FileNew"));
    QCOMPARE(m_log, QStringList{"second"});

    // A new application object takes over the whole application level.
    QObject other;
    router.addApplicationHandler(&other, QStringLiteral("FileOpen"), [] { return false; });
    m_log.clear();
    router.dispatch(QStringLiteral("FileNew"));
    QVERIFY(m_log.isEmpty());
    // The old object's list comes back empty: its whole registration was dropped, not only the
    // FileNew entry.
    QCOMPARE(router.handlerNames(m_app.get()), QStringList());
}

void CommandRouterTest::enablingPass_data()
{
    // front picks the window to activate, enablers lists the enabler calls in the order expected,
    // and enabled and disabled name items checked after the pass.
    QTest::addColumn<QString>("front"); // "none", "bar", "plain"
    QTest::addColumn<QStringList>("enablers");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    // These stay on in every row: the four menus, the auto-enabled FileQuit and HelpAppMenu, and
    // FileNew and FileRecent, which the application enabler switches on.
    const QStringList always = {"FileMenu", "EditMenu", "ComputeMenu", "HelpMenu", "FileQuit",
                                "HelpAppMenu", "FileNew", "FileRecent"};
    // With no active window only the application enabler runs, and with no focused control Copy
    // and Paste end disabled.
    QTest::newRow("no window: application only")
        << QStringLiteral("none") << QStringList{"app"} << always
        << QStringList{"FileClose", "ComputeCompute", "EditSelectAllMenu", "RecentNone",
                       "EditCopy", "EditPaste"};
    // The application enabler runs before the window's. Undo stays off because the untouched line
    // edit has nothing to undo.
    QTest::newRow("document window in front")
        << QStringLiteral("bar") << QStringList{"app", "window"}
        << (always + QStringList{"FileClose", "ComputeCompute"})
        << QStringList{"EditSelectAllMenu", "RecentNone", "EditUndo"};
    // The plain window's enabler turns on FileClose but not Compute, so Compute ends disabled
    // although the document window's enabler would enable it.
    QTest::newRow("window without menu bar in front")
        << QStringLiteral("plain") << QStringList{"app", "plain"}
        << (always + QStringList{"FileClose"})
        << QStringList{"ComputeCompute", "EditSelectAllMenu", "RecentNone"};
}

void CommandRouterTest::enablingPass()
{
    QFETCH(QString, front);
    QFETCH(QStringList, enablers);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);

    auto &router = CommandRouter::instance();
    router.setApplicationEnabler(m_app.get(), [this] {
        m_log << QStringLiteral("app");
        item("FileNew")->setEnabled(true);
        item("FileRecent")->setEnabled(true);
    });
    BarWindow document(*m_bar);
    router.setWindowEnabler(&document, [this] {
        m_log << QStringLiteral("window");
        item("FileClose")->setEnabled(true);
        item("ComputeCompute")->setEnabled(true);
    });
    PlainWindow plain(*m_bar);
    router.setWindowEnabler(&plain, [this] {
        m_log << QStringLiteral("plain");
        item("FileClose")->setEnabled(true);
    });
    // Everything switched on first, so the pass has to switch items off.
    for (QAction *action : m_bar->allItems())
        action->setEnabled(true);
    if (front == QLatin1String("bar"))
        QVERIFY(activate(&document));
    else if (front == QLatin1String("plain"))
        QVERIFY(activate(&plain));
    else
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);

    m_log.clear();
    // refresh runs the pass before returning, so the log can be compared straight after it.
    router.refresh();
    QCOMPARE(m_log, enablers);
    for (const QString &name : enabled)
        QVERIFY2(m_bar->item(name)->isEnabled(), qPrintable(name));
    for (const QString &name : disabled)
        QVERIFY2(!m_bar->item(name)->isEnabled(), qPrintable(name));
}

void CommandRouterTest::enablingRunsWhenMenuOpensAndOnActivation()
{
    auto &router = CommandRouter::instance();
    router.setApplicationEnabler(m_app.get(), [this] { m_log << QStringLiteral("app"); });
    BarWindow first(*m_bar);
    BarWindow second(*m_bar);
    router.setWindowEnabler(&first, [this] { m_log << QStringLiteral("first"); });
    router.setWindowEnabler(&second, [this] { m_log << QStringLiteral("second"); });
    QVERIFY(activate(&first));
    // Activation starts a pass without any refresh call; QTRY polls because the pass can run after
    // activate returns.
    QTRY_VERIFY(m_log.contains(QLatin1String("first")));

    m_log.clear();
    QVERIFY(activate(&second));
    // Once the second window is in front, its enabler is the last one logged, and the application
    // enabler runs in the same pass.
    QTRY_COMPARE(m_log.value(m_log.size() - 1), QStringLiteral("second"));
    QVERIFY(m_log.contains(QLatin1String("app")));

    m_log.clear();
    QMenu *file = m_bar->menu(QStringLiteral("FileMenu"));
    // Opening the menu runs a pass before popup returns, hence a plain QCOMPARE: the application
    // enabler first, then the active window's.
    file->popup(second.mapToGlobal(QPoint(10, 10)));
    QCOMPARE(m_log, (QStringList{"app", "second"}));
    file->hide();
}

void CommandRouterTest::shortcutWorksOnFreshWindowBeforeAnyMenuOpened()
{
    auto &router = CommandRouter::instance();
    // A pass with no window in front leaves Compute disabled...
    router.refresh();
    QVERIFY(!item("ComputeCompute")->isEnabled());

    // ...then a new window appears and Ctrl+K is the first thing the user does.
    BarWindow window(*m_bar);
    router.setWindowEnabler(&window, [this] { item("ComputeCompute")->setEnabled(true); });
    router.addWindowHandler(&window, QStringLiteral("ComputeCompute"), [this] {
        m_log << QStringLiteral("compute");
        return false;
    });
    router.addWindowHandler(&window, QStringLiteral("FileClose"), [this] {
        m_log << QStringLiteral("close");
        return false;
    });
    QVERIFY(activate(&window));
    // Something switched it off again after the activation's pass.
    item("ComputeCompute")->setEnabled(false);

    // Ctrl+K still reaches the handler although the item was left disabled, so a pass runs before
    // the shortcut is acted on and the window's enabler switches the item back on.
    QTest::keyClick(window.edit, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(m_log, QStringList{"compute"});
    // Close is not enabled by this window: its shortcut does nothing.
    QTest::keyClick(window.edit, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m_log, QStringList{"compute"});
}

void CommandRouterTest::barlessWindowGetsCommandsByShortcut()
{
    auto &router = CommandRouter::instance();
    // prefs has no menu bar; its shortcuts come only from attachShortcuts.
    PlainWindow prefs(*m_bar);
    router.setWindowEnabler(&prefs, [this] {
        item("FileClose")->setEnabled(true);
        item("EditSelectAllMenu")->setEnabled(true);
    });
    // The handler closes the window itself, so the final check sees it hidden. It returns false,
    // but no application handler for FileClose exists to run next.
    router.addWindowHandler(&prefs, QStringLiteral("FileClose"), [this, &prefs] {
        m_log << QStringLiteral("close");
        prefs.close();
        return false;
    });
    router.addApplicationHandler(m_app.get(), QStringLiteral("ComputeCompute"), [this] {
        m_log << QStringLiteral("compute");
        return false;
    });
    QVERIFY(activate(&prefs));
    prefs.setFocus();

    // Nobody enables Compute while this window is in front.
    QTest::keyClick(&prefs, Qt::Key_K, Qt::ControlModifier);
    // An application handler alone is not enough: an item no enabler switched on is not
    // dispatched.
    QVERIFY(m_log.isEmpty());
    QTest::keyClick(&prefs, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m_log, QStringList{"close"});
    QVERIFY(!prefs.isVisible());
}

void CommandRouterTest::failingEnablerDoesNotStopThePass()
{
    // seam records the message boxes asked for, which count and callsOf read back.
    ScriptedInteraction seam;
    auto &router = CommandRouter::instance();
    router.setApplicationEnabler(m_app.get(), [] { throw std::runtime_error("broken"); });
    BarWindow window(*m_bar);
    router.setWindowEnabler(&window, [this] {
        m_log << QStringLiteral("window");
        item("FileClose")->setEnabled(true);
    });
    QVERIFY(activate(&window));
    m_log.clear();
    // The activation already ran a pass whose throwing enabler could have recorded a box; clearing
    // makes the count below refer to this refresh alone.
    seam.clear();
    router.refresh();
    QCOMPARE(m_log, QStringList{"window"});
    QVERIFY(item("FileClose")->isEnabled());
    // The failure is shown, not swallowed.
    QCOMPARE(seam.count(QStringLiteral("messageBox")), 1);
}

void CommandRouterTest::nestedRefreshIsIgnored()
{
    auto &router = CommandRouter::instance();
    int runs = 0;
    router.setApplicationEnabler(m_app.get(), [&] {
        ++runs;
        // This nested call comes from inside a running pass and is ignored, so runs stays 1
        // instead of recursing.
        CommandRouter::instance().refresh();
    });
    router.refresh();
    QCOMPARE(runs, 1);
}

// states holds the expected enabled state of Undo, Cut, Copy and Paste in that order. An empty
// clipboard disables Paste. A password field allows Undo and Paste but never Cut or Copy, even
// with a selection. A read-only field allows only Copy, and a button allows none.
void CommandRouterTest::editItemsFollowFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("clipboard");
    // undo, cut, copy, paste
    QTest::addColumn<QList<bool>>("states");

    QTest::newRow("empty field, empty clipboard")
        << "line" << "" << false << false << "" << QList<bool>{false, false, false, false};
    QTest::newRow("typed text, nothing selected")
        << "line" << "12" << false << false << "x" << QList<bool>{true, false, false, true};
    QTest::newRow("typed and selected")
        << "line" << "12" << true << false << "" << QList<bool>{true, true, true, false};
    QTest::newRow("read-only selected")
        << "line" << "12" << true << true << "x" << QList<bool>{false, false, true, false};
    QTest::newRow("password field")
        << "password" << "12" << true << false << "x" << QList<bool>{true, false, false, true};
    QTest::newRow("text area selected")
        << "area" << "ab" << true << false << "x" << QList<bool>{true, true, true, true};
    QTest::newRow("button") << "button" << "" << false << false << "x"
                            << QList<bool>{false, false, false, false};
}

void CommandRouterTest::editItemsFollowFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, select);
    QFETCH(bool, readOnly);
    QFETCH(QString, clipboard);
    QFETCH(QList<bool>, states);

    QApplication::clipboard()->setText(clipboard);
    QMainWindow window;
    // A bare QMainWindow is used because the focused control varies per row, unlike BarWindow's
    // fixed line edit.
    window.setMenuBar(m_bar->createMenuBar());
    QWidget *focus = nullptr;
    if (control == QLatin1String("area")) {
        auto *area = new QPlainTextEdit(&window);
        area->setReadOnly(readOnly);
        focus = area;
    } else if (control == QLatin1String("button")) {
        focus = new QPushButton(QStringLiteral("OK"), &window);
        focus->setFocusPolicy(Qt::StrongFocus);
    } else {
        auto *line = new QLineEdit(&window);
        line->setReadOnly(readOnly);
        if (control == QLatin1String("password"))
            line->setEchoMode(QLineEdit::Password);
        focus = line;
    }
    window.setCentralWidget(focus);
    QVERIFY(activate(&window));
    focus->setFocus();
    // Typed, so that the control has something to undo.
    if (!text.isEmpty()) {
        // Read-only controls ignore typing, so the text is set directly and Undo stays disabled in
        // that row.
        if (readOnly)
            qobject_cast<QLineEdit *>(focus)->setText(text);
        else
            QTest::keyClicks(focus, text);
    }
    if (select) {
        if (auto *line = qobject_cast<QLineEdit *>(focus))
            line->selectAll();
        else if (auto *area = qobject_cast<QPlainTextEdit *>(focus))
            area->selectAll();
    }

    // The pass reads the focused control's state, so it runs only after typing and selecting.
    CommandRouter::instance().refresh();
    const char *names[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste"};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(item(names[i])->isEnabled() == states.at(i), names[i]);
}

void CommandRouterTest::editCommandsReachFocusedControl()
{
    BarWindow window(*m_bar);
    QVERIFY(activate(&window));
    window.edit->setFocus();
    QTest::keyClicks(window.edit, QStringLiteral("1500"));
    window.edit->selectAll();
    // A pass enables the editing items for the selected text before they are triggered.
    CommandRouter::instance().refresh();

    item("EditCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1500"));
    item("EditCut")->trigger();
    QCOMPARE(window.edit->text(), QString());
    item("EditUndo")->trigger();
    QCOMPARE(window.edit->text(), QStringLiteral("1500"));
    // Position 4 is the end of "1500", so pasting "0" there gives "15000".
    window.edit->setCursorPosition(4);
    QApplication::clipboard()->setText(QStringLiteral("0"));
    item("EditPaste")->trigger();
    QCOMPARE(window.edit->text(), QStringLiteral("15000"));

    // A window handler for an editing item still comes first.
    CommandRouter::instance().addWindowHandler(&window, QStringLiteral("EditPaste"), [this] {
        m_log << QStringLiteral("paste");
        return true;
    });
    // The window handler answers true, so the paste never reaches the field and the text is
    // unchanged.
    item("EditPaste")->trigger();
    QCOMPARE(window.edit->text(), QStringLiteral("15000"));
    QCOMPARE(m_log, QStringList{"paste"});
}

void CommandRouterTest::checkMarkIsOnlyCode()
{
    QAction *entry = item("RecentNone");
    QVERIFY(!entry->isCheckable());
    // setCheckMark makes the item checkable and checked, and triggering it as a click would must
    // not clear the mark.
    MenuItems::setCheckMark(entry, true);
    QVERIFY(entry->isChecked());
    entry->trigger();
    QVERIFY(MenuItems::hasCheckMark(entry));
    QVERIFY(entry->isChecked());
    // Clearing the mark also makes the item non-checkable, so a later trigger cannot check it.
    MenuItems::setCheckMark(entry, false);
    QVERIFY(!entry->isCheckable());
    entry->trigger();
    QVERIFY(!entry->isChecked());
}

void CommandRouterTest::textsShowAmpersands()
{
    QAction *entry = item("RecentNone");
    // Every & is doubled so that Qt shows it as a character: "R&D && loans" becomes "R&&D &&&&
    // loans", and MenuItems::text undoes the doubling.
    MenuItems::setText(entry, QStringLiteral("R&D && loans"));
    QCOMPARE(entry->text(), QStringLiteral("R&&D &&&& loans"));
    QCOMPARE(MenuItems::text(entry), QStringLiteral("R&D && loans"));
    // No mnemonic: the menu shows every character.
    QCOMPARE(entry->iconText(), QStringLiteral("R&D && loans"));
}

void CommandRouterTest::quitStopsAtRefusingWindow()
{
    class Refusing : public QWidget
    {
    public:
        bool refuse = true;

    protected:
        // The close is accepted only while refuse is false.
        void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuse); }
    };
    Refusing stubborn;
    stubborn.show();
    // closeAllWindows returns false when a window refuses, and that window stays visible.
    QVERIFY(!CommandRouter::closeAllWindows());
    QVERIFY(stubborn.isVisible());
    stubborn.refuse = false;
    QVERIFY(CommandRouter::closeAllWindows());
    QVERIFY(!stubborn.isVisible());
}

BRELLUM_TEST(CommandRouterTest)
#include "tst_commandrouter.moc"
