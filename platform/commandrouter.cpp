/*
 * Routes chosen menu items and shortcuts to handlers that are registered by item name for each
 * top-level window and for the application object, and runs the enabling pass that sets every
 * item's enabled state. The tables live in a hash keyed by their owner, and each table is dropped
 * when its owner is destroyed. The router filters every application event so it can refresh just
 * before a possible shortcut, and it also refreshes when the focus window changes. dispatch()
 * tries the item's own MenuItem hook first, then the front window's handler, then the
 * application's, then the item's PlatformCommand.
 */
#include "platform/commandrouter.h"

#include "platform/exceptions.h"
#include "platform/menuitems.h"
#include "platform/namedmenubar.h"
#include "platform/textediting.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QWidget>

namespace {

// This is the name of the dynamic property that stores an item's PlatformCommand on its QAction.
constexpr const char *kPlatformCommand = "brellumPlatformCommand";

// Paste is the fallback for every other value, so callers pass only Undo, Cut, Copy or Paste.
TextEditing::Command editCommandOf(CommandRouter::PlatformCommand command)
{
    switch (command) {
    case CommandRouter::PlatformCommand::Undo:
        return TextEditing::Command::Undo;
    case CommandRouter::PlatformCommand::Cut:
        return TextEditing::Command::Cut;
    case CommandRouter::PlatformCommand::Copy:
        return TextEditing::Command::Copy;
    default:
        return TextEditing::Command::Paste;
    }
}

bool isEditCommand(CommandRouter::PlatformCommand command)
{
    return command != CommandRouter::PlatformCommand::None
        && command != CommandRouter::PlatformCommand::Quit;
}

// Only a key that could be one of the menus' shortcuts makes the enabling
// pass run: typing plain text costs nothing.
bool mayBeShortcut(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Any Ctrl, Alt or Meta combination counts, while Shift alone does not, so typing capital
    // letters costs nothing.
    if (event->modifiers() & commandKeys)
        return true;
    // The function keys F1 to F35 count even with no modifier held.
    return event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
}

} // namespace

CommandRouter &CommandRouter::instance()
{
    // Lives as long as the program; it is parented to nothing so that it
    // never outlives the application object in a destructor of its own.
    static CommandRouter *router = new CommandRouter();
    return *router;
}

CommandRouter::CommandRouter()
{
    // Without an application object no filter is installed, and changes of the focus window are
    // not followed.
    if (qApp) {
        // Filtering qApp lets eventFilter see the events of every object in the program.
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this] { guardEntry([this] { refresh(); }); });
    }
}

void CommandRouter::setMenuBar(NamedMenuBar *bar)
{
    m_bar = bar;
}

NamedMenuBar *CommandRouter::menuBar() const
{
    return m_bar;
}

CommandRouter::Table &CommandRouter::tableOf(QObject *target)
{
    auto found = m_tables.find(target);
    if (found != m_tables.end())
        return *found;
    // The table leaves with its owner, so no handler outlives the object it
    // calls into.
    connect(target, &QObject::destroyed, this, [this, target] { m_tables.remove(target); });
    // operator[] inserts an empty table the first time a target is seen, so the destroyed
    // connection is made once per target.
    return m_tables[target];
}

const CommandRouter::Table *CommandRouter::findTable(const QObject *target) const
{
    if (!target)
        return nullptr;
    auto found = m_tables.constFind(target);
    return found == m_tables.constEnd() ? nullptr : &*found;
}

CommandRouter::Table &CommandRouter::applicationTable(QObject *application)
{
    Exceptions::nonNull(application);
    // One application level at a time: a new application object replaces
    // what an earlier one registered.
    if (m_application != application) {
        if (m_application)
            m_tables.remove(m_application.data());
        m_application = application;
    }
    return tableOf(application);
}

void CommandRouter::putHandler(Table &table, const QString &itemName, Handler handler)
{
    // Handlers stay in registration order, and replacing one keeps its place in that order.
    for (auto &entry : table.handlers) {
        if (entry.first == itemName) {
            entry.second = std::move(handler);
            return;
        }
    }
    table.handlers.append({itemName, std::move(handler)});
}

void CommandRouter::addApplicationHandler(QObject *application, const QString &itemName,
                                          Handler handler)
{
    putHandler(applicationTable(application), itemName, std::move(handler));
}

void CommandRouter::setApplicationEnabler(QObject *application, Enabler enabler)
{
    applicationTable(application).enabler = std::move(enabler);
}

void CommandRouter::addWindowHandler(QWidget *window, const QString &itemName, Handler handler)
{
    // window() maps any widget to its top-level window, so every widget of a window shares one
    // table.
    putHandler(tableOf(Exceptions::nonNull(window)->window()), itemName, std::move(handler));
}

void CommandRouter::setWindowEnabler(QWidget *window, Enabler enabler)
{
    tableOf(Exceptions::nonNull(window)->window()).enabler = std::move(enabler);
}

QStringList CommandRouter::handlerNames(const QObject *target) const
{
    QStringList names;
    if (const Table *table = findTable(target)) {
        for (const auto &entry : table->handlers)
            names.append(entry.first);
    }
    return names;
}

void CommandRouter::setPlatformCommand(QAction *item, PlatformCommand command)
{
    // The command is stored as an int. An item that was never given a command reads back 0, which
    // is None.
    item->setProperty(kPlatformCommand, int(command));
}

CommandRouter::PlatformCommand CommandRouter::platformCommand(const QAction *item)
{
    return PlatformCommand(item->property(kPlatformCommand).toInt());
}

QWidget *CommandRouter::frontWindow() const
{
    QWidget *active = QApplication::activeWindow();
    // While a pop-up menu is up the window it belongs to is still in front.
    if (active && active->windowType() == Qt::Popup)
        return m_lastFront;
    // m_lastFront is updated on every call that finds no pop-up in front, and is set to nullptr
    // when no window is active.
    m_lastFront = active;
    return active;
}

bool CommandRouter::runHandler(const QObject *target, const QString &itemName)
{
    const Table *table = findTable(target);
    if (!table)
        return false;
    Handler handler;
    // putHandler keeps each name only once, so at most one entry matches.
    for (const auto &entry : table->handlers) {
        if (entry.first == itemName)
            handler = entry.second;
    }
    if (!handler)
        return false;
    // A copy runs: the handler may close its window and with it the table.
    bool handled = false;
    // handled stays false if the handler does not finish.
    guardEntry([&] { handled = handler(); });
    return handled;
}

bool CommandRouter::dispatch(const QString &itemName)
{
    if (itemName.isEmpty())
        return false;
    // The application is read before the window handler runs. The same object is therefore asked
    // even if that handler registers another application, and QPointer turns null if the object is
    // destroyed in the meantime.
    QPointer<QObject> application = m_application;
    if (QWidget *front = frontWindow()) {
        if (runHandler(front, itemName))
            return true;
    }
    return application && runHandler(application.data(), itemName);
}

bool CommandRouter::dispatch(QAction *item)
{
    if (!item)
        return false;
    const QString name = item->objectName();
    const PlatformCommand command = platformCommand(item);
    // A MenuItem's own hook comes first and can end the command before any name is looked up.
    if (auto *own = qobject_cast<MenuItem *>(item)) {
        bool handled = false;
        guardEntry([&] { handled = own->menuItemSelected(); });
        if (handled)
            return true;
    }
    if (dispatch(name))
        return true;
    // An item that nobody handled and that has no platform command reports false.
    if (command == PlatformCommand::None)
        return false;
    runPlatformCommand(command);
    return true;
}

void CommandRouter::runPlatformCommand(PlatformCommand command)
{
    if (command == PlatformCommand::Quit) {
        // Quit ends the program only when closeAllWindows finds no window still open.
        if (closeAllWindows())
            QCoreApplication::quit();
        return;
    }
    QWidget *front = frontWindow();
    // Edit commands act on the focused widget of the front window, or on nullptr when there is no
    // front window.
    TextEditing::perform(editCommandOf(command), front ? front->focusWidget() : nullptr);
}

bool CommandRouter::closeAllWindows()
{
    // Each window gets its close event and may refuse it. Afterwards, any visible window that is
    // not a pop-up, a tool tip or the desktop counts as a refusal.
    QApplication::closeAllWindows();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() != Qt::Popup
            && window->windowType() != Qt::ToolTip && window->windowType() != Qt::Desktop)
            return false;
    }
    return true;
}

void CommandRouter::applyBaseline()
{
    if (!m_bar)
        return;
    QWidget *front = frontWindow();
    QWidget *focus = front ? front->focusWidget() : nullptr;
    const QList<QAction *> items = m_bar->allItems();
    for (QAction *item : items) {
        const PlatformCommand command = platformCommand(item);
        // Top-level menus are always enabled, edit items follow the focused text control, and all
        // other items follow their auto-enable flag. The enablers then adjust this baseline.
        if (m_bar->isTopLevel(item))
            item->setEnabled(true);
        else if (isEditCommand(command))
            item->setEnabled(TextEditing::canPerform(editCommandOf(command), focus));
        else
            item->setEnabled(MenuItems::isAutoEnabled(item));
    }
}

void CommandRouter::runEnabler(const QObject *target)
{
    const Table *table = findTable(target);
    if (!table || !table->enabler)
        return;
    // The enabler is copied before it runs because it may register handlers or enablers. That can
    // rehash m_tables and leave a reference into the table dangling.
    const Enabler enabler = table->enabler;
    guardEntry(enabler);
}

void CommandRouter::refresh()
{
    // m_refreshing makes a nested call return at once instead of starting a second pass.
    if (m_refreshing)
        return;
    m_refreshing = true;
    guardEntry([this] {
        applyBaseline();
        // The front window is held by a QPointer across the application enabler, which may close
        // it.
        QPointer<QWidget> front = frontWindow();
        runEnabler(m_application.data());
        if (front)
            runEnabler(front.data());
    });
    m_refreshing = false;
}

bool CommandRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers a key to the focused control as a ShortcutOverride before it
    // looks for a shortcut; running the pass here means a shortcut always
    // meets the states of this moment, even before any menu was opened.
    if (event->type() == QEvent::ShortcutOverride && !m_refreshing
        && mayBeShortcut(static_cast<QKeyEvent *>(event)))
        guardEntry([this] { refresh(); });
    // The event is never consumed and always goes on to its target.
    return QObject::eventFilter(watched, event);
}
