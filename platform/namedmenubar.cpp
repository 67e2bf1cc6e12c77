/*
 * Builds and searches one tree of named Qt menus. appendMenu adds a top-level menu with no parent
 * widget and keeps it in m_menus. The other append calls find their parent menu by name through
 * parentMenu, which searches the list flattened by allItems. Every lookup walks the tree afresh,
 * so items added later are found with no index to update. createMenuBar and attachShortcuts hand
 * the same actions to windows, and the destructor deletes the top-level menus along with the
 * submenus and items parented to them.
 */
#include "platform/namedmenubar.h"

#include "platform/commandrouter.h"
#include "platform/exceptions.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// The menu's own action goes first, then each item in order; a submenu is visited in place of its
// action, so that action appears once, just ahead of the submenu's own items.
void collect(const QMenu *menu, QList<QAction *> &into)
{
    into.append(menu->menuAction());
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (QMenu *sub = action->menu())
            collect(sub, into);
        else
            into.append(action);
    }
}

} // namespace

NamedMenuBar::NamedMenuBar(QObject *parent)
    : QObject(parent)
{
}

NamedMenuBar::~NamedMenuBar()
{
    // A menu already destroyed elsewhere has a null QPointer here, and deleting null does nothing,
    // so no menu is deleted twice.
    for (const QPointer<QMenu> &menu : std::as_const(m_menus))
        delete menu.data();
}

QMenu *NamedMenuBar::appendMenu(const QString &name, const QString &text, bool autoEnabled)
{
    // No parent widget, because several menu bars show the same menu; m_menus holds it and the
    // destructor deletes it.
    auto *menu = new QMenu();
    menu->setObjectName(name);
    // The menu action carries the name too, because collect lists menu actions rather than menus,
    // and item() and menu() search by action name.
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setMenuRole(QAction::NoRole);
    menu->setTitle(MenuItems::menuBarTitle(text));
    MenuItems::setAutoEnabled(menu->menuAction(), autoEnabled);
    // The enabling pass runs as a menu opens, so its items show their
    // states as of this moment.
    connect(menu, &QMenu::aboutToShow, this,
            [] { guardEntry([] { CommandRouter::instance().refresh(); }); });
    m_menus.append(menu);
    return menu;
}

QMenu *NamedMenuBar::appendSubmenu(const QString &parentName, const QString &name,
                                   const QString &text, bool autoEnabled)
{
    // The parent is looked up before the submenu is made, so an unknown parent name throws before
    // anything is created.
    QMenu *parent = parentMenu(parentName);
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setMenuRole(QAction::NoRole);
    // A submenu title is only escaped; unlike a top-level title it gets no mnemonic.
    menu->setTitle(MenuItems::escapeText(text));
    MenuItems::setAutoEnabled(menu->menuAction(), autoEnabled);
    parent->addMenu(menu);
    return menu;
}

MenuItem *NamedMenuBar::appendItem(const QString &parentName, const QString &name,
                                   const QString &text, const QList<QKeySequence> &shortcuts,
                                   bool autoEnabled)
{
    auto *item = new MenuItem(name, text);
    item->setShortcuts(shortcuts);
    MenuItems::setAutoEnabled(item, autoEnabled);
    return appendItem(parentName, item);
}

MenuItem *NamedMenuBar::appendItem(const QString &parentName, MenuItem *item)
{
    QMenu *parent = parentMenu(parentName);
    // The parent menu takes ownership, so the item is destroyed with the tree.
    item->setParent(parent);
    parent->addAction(item);
    return item;
}

MenuItem *NamedMenuBar::insertItemAtTop(const QString &parentName, MenuItem *item)
{
    QMenu *parent = parentMenu(parentName);
    item->setParent(parent);
    const QList<QAction *> present = parent->actions();
    // For an empty menu a null "before" action makes insertAction append, which is then the same
    // as the top.
    parent->insertAction(present.isEmpty() ? nullptr : present.first(), item);
    return item;
}

QAction *NamedMenuBar::appendSeparator(const QString &parentName, const QString &name,
                                       bool autoEnabled)
{
    QMenu *parent = parentMenu(parentName);
    QAction *separator = parent->addSeparator();
    separator->setObjectName(name);
    separator->setMenuRole(QAction::NoRole);
    MenuItems::setAutoEnabled(separator, autoEnabled);
    return separator;
}

QList<QMenu *> NamedMenuBar::menus() const
{
    QList<QMenu *> result;
    // Menus deleted from outside are skipped, since their QPointer has turned null.
    for (const QPointer<QMenu> &menu : m_menus) {
        if (menu)
            result.append(menu.data());
    }
    return result;
}

QList<QAction *> NamedMenuBar::allItems() const
{
    QList<QAction *> result;
    for (QMenu *menu : menus())
        collect(menu, result);
    return result;
}

QAction *NamedMenuBar::item(const QString &name) const
{
    // A linear search over the whole flattened tree on every call; with duplicate names the first
    // found depth first wins.
    const QList<QAction *> items = allItems();
    for (QAction *action : items) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

QAction *NamedMenuBar::item(const QString &name, int index) const
{
    const QList<QAction *> items = allItems();
    for (QAction *action : items) {
        // An item never given an index counts as index 0 here.
        if (action->objectName() == name && MenuItems::index(action) == index)
            return action;
    }
    return nullptr;
}

QMenu *NamedMenuBar::menu(const QString &name) const
{
    QAction *action = item(name);
    return action ? action->menu() : nullptr;
}

bool NamedMenuBar::isTopLevel(const QAction *item) const
{
    // Only top-level menu actions match; a submenu's action answers false.
    for (const QPointer<QMenu> &menu : m_menus) {
        if (menu && menu->menuAction() == item)
            return true;
    }
    return false;
}

QMenuBar *NamedMenuBar::createMenuBar(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MenuBar"));
    bar->setNativeMenuBar(false);
    for (QMenu *menu : menus())
        bar->addMenu(menu);
    return bar;
}

void NamedMenuBar::attachShortcuts(QWidget *window) const
{
    // Exceptions::nonNull throws on a null window; the shortcuts go on the top-level window of the
    // widget given, not on the widget itself.
    QWidget *target = Exceptions::nonNull(window)->window();
    const QList<QAction *> items = allItems();
    for (QAction *action : items) {
        // Menu actions are skipped, and so is any item without at least one shortcut.
        if (!action->menu() && !action->shortcuts().isEmpty())
            target->addAction(action);
    }
}

QMenu *NamedMenuBar::parentMenu(const QString &parentName) const
{
    // menu() gives null for an unknown name and also for the name of a plain item, which has no
    // menu; either way nonNull throws.
    return Exceptions::nonNull(menu(parentName));
}
