#pragma once

#include <QAction>
#include <QString>
#include <QVariant>

// Menu items are QActions (a menu or submenu is reached through its
// menuAction()); the item's name is its objectName. What the menus need
// beyond QAction is kept on the action itself, so every QAction, including
// the ones Qt makes for menus, carries the same flags:
//
//   auto-enabled  the enabling pass enables it; otherwise the pass disables
//                 it and only an enabler may switch it on again
//   index         a number by which an item is found together with its name
//                 (-1 marks the Window menu's template)
//   tag           any value the item carries for the code that made it
//   check mark    a mark beside the item that only code sets or clears
namespace MenuItems {

// Whether the enabling pass enables the item by itself. An action that was
// never given the flag counts as auto-enabled, as a new item does.
void setAutoEnabled(QAction *item, bool autoEnabled);
bool isAutoEnabled(const QAction *item);

// The item's index; 0 unless set.
void setIndex(QAction *item, int index);
int index(const QAction *item);

void setTag(QAction *item, const QVariant &tag);
QVariant tag(const QAction *item);

// Shows or clears the check mark. An item without the mark shows no box at
// all, and choosing a marked item does not clear the mark: only code does.
void setCheckMark(QAction *item, bool mark);
bool hasCheckMark(const QAction *item);

// The item's caption exactly as given: "&" is shown as "&" (it would mark
// a keyboard mnemonic in Qt), so texts taken from file names are safe. A
// menu of the menu bar itself gets its first letter as its mnemonic, so
// that Alt and that letter opens it, as on every Linux desktop.
void setText(QAction *item, const QString &text);
QString text(const QAction *item);
QString escapeText(const QString &text);
// The caption for a menu of the menu bar: escaped, with the mnemonic.
QString menuBarTitle(const QString &text);

// Whether the action is the menuAction() of a menu.
bool isMenu(const QAction *item);

} // namespace MenuItems

// A menu item that can answer its own selection. The command router asks
// the item first; when it answers true nothing else runs, otherwise the
// handlers registered under the item's name get the command. Item classes
// with behaviour of their own derive from it; plain items are MenuItems
// that keep the default answer.
class MenuItem : public QAction
{
    Q_OBJECT

public:
    explicit MenuItem(QObject *parent = nullptr);
    MenuItem(const QString &name, const QString &text, QObject *parent = nullptr);

    // The item's own reaction to being chosen; true stops the command here.
    virtual bool menuItemSelected() { return false; }
};
