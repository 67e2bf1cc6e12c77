#pragma once

#include "platform/menuitems.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

// One tree of named menus shared by every window that shows a menu bar.
// Linux has no menu bar of the application: each window that wants one gets
// its own QMenuBar (createMenuBar) holding these same menus, so an item
// changed once is changed in every window. Items are found by name.
//
// The top-level menus have no parent widget; the tree owns them and with
// them every submenu and item.
class NamedMenuBar : public QObject
{
    Q_OBJECT

public:
    explicit NamedMenuBar(QObject *parent = nullptr);
    ~NamedMenuBar() override;
    NamedMenuBar(const NamedMenuBar &) = delete;
    NamedMenuBar &operator=(const NamedMenuBar &) = delete;

    // Building. `parentName` names a menu already in the tree; an unknown
    // name raises NilObjectException. Texts are shown exactly as given.
    QMenu *appendMenu(const QString &name, const QString &text, bool autoEnabled);
    QMenu *appendSubmenu(const QString &parentName, const QString &name, const QString &text,
                         bool autoEnabled);
    // A plain item; it gets the command router's dispatch by its name.
    MenuItem *appendItem(const QString &parentName, const QString &name, const QString &text,
                         const QList<QKeySequence> &shortcuts, bool autoEnabled);
    // An item of a class of its own, made by the caller; the menu adopts it.
    MenuItem *appendItem(const QString &parentName, MenuItem *item);
    // Puts `item` above every item of the menu, as the newest entry of a list.
    MenuItem *insertItemAtTop(const QString &parentName, MenuItem *item);
    QAction *appendSeparator(const QString &parentName, const QString &name, bool autoEnabled);

    // Finding. The whole tree is searched depth first in menu order; the
    // first item of that name wins. A menu is found by its own name too.
    QList<QMenu *> menus() const;
    QAction *item(const QString &name) const;
    QAction *item(const QString &name, int index) const;
    QMenu *menu(const QString &name) const;
    // Every item of the tree, menus' own actions included, depth first.
    QList<QAction *> allItems() const;
    // Whether the action opens one of the top-level menus. Those are never
    // disabled: Qt could not open a disabled menu to show its items.
    bool isTopLevel(const QAction *item) const;

    // A new menu bar showing the shared menus, for a window to adopt
    // (QMainWindow::setMenuBar takes it over). The bar stays in the window:
    // one set of menus in several desktop-wide menu bars would fight over
    // which window owns them.
    QMenuBar *createMenuBar(QWidget *parent = nullptr) const;

    // Lets a window without a menu bar (preferences, About, support) take
    // the items' keyboard shortcuts: while it is the front window a shortcut
    // reaches the same item and so the same command routing.
    void attachShortcuts(QWidget *window) const;

private:
    QMenu *parentMenu(const QString &parentName) const;

    QList<QPointer<QMenu>> m_menus;
};
