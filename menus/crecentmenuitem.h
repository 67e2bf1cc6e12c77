#pragma once

#include "platform/menuitems.h"

// An entry of the Recent Documents submenu, whose tag is the document's
// stored reference, and the submenu's "Clear Menu" item, which empties the
// list.
class cRecentMenuItem : public MenuItem
{
    Q_OBJECT

public:
    explicit cRecentMenuItem(QObject *parent = nullptr);

    // The user chose the item: Clear Menu empties the list, an entry opens
    // its document (or reports that it is gone). Always answers false: no
    // window or application handler is registered under these items' names.
    virtual bool Event_MenuItemSelected();

    bool menuItemSelected() override { return Event_MenuItemSelected(); }

    // Takes the item out of every menu that shows it (the framework's
    // close of a menu item).
    void detach();
};
