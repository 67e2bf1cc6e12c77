#include "toolbox/motoolbox.h"

#include "platform/screens.h"

namespace moToolbox {

namespace {

// The box of a screen starts at its available area's corner but ends its
// available size away from the screen's own corner, so a panel at the top
// or left shortens it at the far side too. Windows restored there have
// always been judged this way; keep it.
bool inBox(const ScreenRecord &screen, qint64 left, qint64 top)
{
    const qint64 fromLeft = screen.available.left();
    const qint64 toRight = qint64(screen.geometry.left()) + screen.available.width();
    const qint64 fromTop = screen.available.top();
    const qint64 toBottom = qint64(screen.geometry.top()) + screen.available.height();
    return left >= fromLeft && left < toRight && top >= fromTop && top < toBottom;
}

bool onAnyScreen(const QList<ScreenRecord> &screens, qint64 left, qint64 top)
{
    for (const ScreenRecord &screen : screens) {
        if (inBox(screen, left, top))
            return true;
    }
    return false;
}

} // namespace

qint64 Screen_Which(const QList<ScreenRecord> &screens, qint64 left, qint64 top)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (inBox(screens.at(i), left, top))
            return i;
    }
    return 0;
}

qint64 Screen_Which(qint64 left, qint64 top)
{
    return Screen_Which(Screens::all(), left, top);
}

bool Screen_ValidCoordinates(const QList<ScreenRecord> &screens, qint64 &left, qint64 &top)
{
    if (screens.isEmpty())
        return false;
    const ScreenRecord &screen = screens.at(Screen_Which(screens, left, top));
    if (left < screen.available.left())
        left = screen.available.left();
    if (top < screen.available.top())
        top = screen.available.top();
    return onAnyScreen(screens, left, top);
}

bool Screen_ValidCoordinates(qint64 &left, qint64 &top)
{
    return Screen_ValidCoordinates(Screens::all(), left, top);
}

bool Screen_ValidCoordinates(int &left, int &top)
{
    qint64 l = left;
    qint64 t = top;
    const bool valid = Screen_ValidCoordinates(l, t);
    // Only ever raised, and only up to a screen's corner, so it fits.
    left = int(l);
    top = int(t);
    return valid;
}

} // namespace moToolbox
