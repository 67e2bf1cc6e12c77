/*
 * Brings the loan window named by the entry's tag to the front: the tag's leading integer indexes
 * App()->WindowPtr, and the entry and its pointer are checked by Exceptions::at and
 * Exceptions::nonNull.
 */
#include "menus/cwindowmenuitem.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "platform/exceptions.h"
#include "platform/numberreading.h"
#include "platform/windowplacement.h"

cWindowMenuItem::cWindowMenuItem(QObject *parent)
    : MenuItem(parent)
{
}

bool cWindowMenuItem::Event_MenuItemSelected()
{
    const qint64 n = NumberReading::readLeadingInt64(MenuItems::tag(this).toString());
    Dlg_Loan *window = Exceptions::nonNull(Exceptions::at(App()->WindowPtr, n).data());
    WindowPlacement::bringToFront(window);
    return false;
}
