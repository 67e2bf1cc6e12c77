#pragma once

#include "platform/menuitems.h"

// An entry of the Window menu. It knows its loan window only by the
// window's number, kept in its tag as decimal text ("0", "1", ...); the
// Window menu's template item (index -1) is one too.
class cWindowMenuItem : public MenuItem
{
    Q_OBJECT

public:
    explicit cWindowMenuItem(QObject *parent = nullptr);

    // The user chose the entry: its window comes to the front. Always
    // answers false: no window or application handler is registered under
    // an entry's name, so nothing else runs for it.
    virtual bool Event_MenuItemSelected();

    bool menuItemSelected() override { return Event_MenuItemSelected(); }
};
