#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QAction;
class QWidget;
class NamedMenuBar;

// Commands by item name, and the enabling of the menu items.
//
// Handlers. The application object and each window register one handler per
// item name. A chosen item first asks the item itself (MenuItem::
// menuItemSelected), then the front window's handler for its name, then the
// application's. A handler answers whether it handled the command: true stops
// the command there, false (or no handler) lets it go on. A window's handlers
// and enabler leave with the window, the application's with the object that
// registered them. Handlers run inside guardEntry, so nothing thrown in one
// unwinds into Qt.
//
// Enabling. The pass runs before a menu opens, before a keyboard shortcut can
// fire, when the active window changes and whenever code calls refresh():
//   1. every item that is auto-enabled is enabled and every other item is
//      disabled (a top-level menu stays enabled, or Qt could not open it);
//   2. the platform enables Undo, Cut, Copy and Paste by the state of the
//      focused text control of the front window;
//   3. the application's enabler runs, then the front window's.
//
// The front window is the active top-level window (a pop-up menu does not
// count); it may be a window without a menu bar, whose commands then arrive by
// shortcut (NamedMenuBar::attachShortcuts).
//
// Typical use:
//   auto &router = CommandRouter::instance();
//   router.addApplicationHandler(app, "FileNew", [app] { return app->newDocument(); });
//   router.setApplicationEnabler(app, [app] { app->enableItems(); });
//   router.addWindowHandler(window, "FileSave", [window] { return window->save(); });
//   router.setWindowEnabler(window, [window] { window->enableItems(); });
//   router.refresh();                 // after a change that moves the states
class CommandRouter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool()>;
    using Enabler = std::function<void()>;

    // Commands that the platform carries out itself when no handler answered
    // true: the editing commands on the focused text control, and Quit, which
    // closes every window (each may refuse) and ends the program when all
    // have closed.
    enum class PlatformCommand { None, Undo, Cut, Copy, Paste, Quit };

    static CommandRouter &instance();

    // The menu tree whose items the enabling pass walks. Not owned.
    void setMenuBar(NamedMenuBar *bar);
    NamedMenuBar *menuBar() const;

    // The application's handlers and enabler. `application` is the object
    // they belong to; registering for another object replaces the whole
    // application level. A second handler for one name replaces the first.
    void addApplicationHandler(QObject *application, const QString &itemName, Handler handler);
    void setApplicationEnabler(QObject *application, Enabler enabler);

    // A window's handlers and enabler; `window` may be any widget of the
    // window, they belong to its top-level window.
    void addWindowHandler(QWidget *window, const QString &itemName, Handler handler);
    void setWindowEnabler(QWidget *window, Enabler enabler);

    // The item names `target` (the application object or a top-level window)
    // registered, in registration order.
    QStringList handlerNames(const QObject *target) const;

    static void setPlatformCommand(QAction *item, PlatformCommand command);
    static PlatformCommand platformCommand(const QAction *item);

    // Runs the command of a chosen item, as a click or a shortcut does.
    // Answers true when someone handled it: the item itself, a handler that
    // answered true, or the platform's own command.
    bool dispatch(QAction *item);
    // Runs the window's and then the application's handler for `itemName`.
    bool dispatch(const QString &itemName);

    // Runs the enabling pass at once. A request made while the pass runs
    // (an enabler asking again) is ignored: the pass is already under way.
    void refresh();

    // The window that commands go to, or nullptr.
    QWidget *frontWindow() const;

    // The platform's Quit without ending the program: closes the windows
    // front to back until one refuses. Answers whether none is left open.
    static bool closeAllWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CommandRouter();

    struct Table
    {
        QList<std::pair<QString, Handler>> handlers;
        Enabler enabler;
    };

    Table &tableOf(QObject *target);
    Table &applicationTable(QObject *application);
    static void putHandler(Table &table, const QString &itemName, Handler handler);
    const Table *findTable(const QObject *target) const;
    bool runHandler(const QObject *target, const QString &itemName);
    void runEnabler(const QObject *target);
    void applyBaseline();
    void runPlatformCommand(PlatformCommand command);

    QPointer<NamedMenuBar> m_bar;
    QPointer<QObject> m_application;
    QHash<const QObject *, Table> m_tables;
    mutable QPointer<QWidget> m_lastFront;
    bool m_refreshing = false;
};
