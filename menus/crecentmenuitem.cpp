#include "menus/crecentmenuitem.h"

cRecentMenuItem::cRecentMenuItem(QObject *parent)
    : MenuItem(parent)
{
}

bool cRecentMenuItem::Event_MenuItemSelected()
{
    // Opening the document or emptying the list needs the application's
    // list of recent documents; the item comes to life with that list.
    return false;
}
