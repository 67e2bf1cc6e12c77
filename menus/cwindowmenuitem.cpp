#include "menus/cwindowmenuitem.h"

cWindowMenuItem::cWindowMenuItem(QObject *parent)
    : MenuItem(parent)
{
}

bool cWindowMenuItem::Event_MenuItemSelected()
{
    // Bringing the window forward needs the application's list of loan
    // windows by number; the entry comes to life with that list.
    return false;
}
