#pragma once

#include "platform/screens.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// Keeping a window's frame on the screen. A window's geometry is its client
// area (what the program draws); the window manager adds its frame around
// it, the title bar above. A client area placed right at the screen's top
// edge puts the title bar above the screen, where nobody can take hold of
// the window to move it.
namespace WindowPlacement {

// The client area `client` moved, and made smaller where it has to be (never
// below `minimum`), so that the frame `frame` adds around it lies on the
// available area of a screen: the screen that holds the client area's
// corner, or else the one the frame overlaps most, or else the main screen
// (the first). A frame that fits stays where it is. One that runs past the
// right or bottom edge moves left or up; one that starts left of or above
// the available area moves right or down, and that wins over the other
// edges, so the title bar always stays within reach. No screens: `client`
// as it is.
QRect fitOnScreen(const QRect &client, const QMargins &frame, const QSize &minimum,
                  const QList<ScreenRecord> &screens);

// The frame the window manager puts around `window`: its own once it is on
// the screen, or else that of another window on the screen (the manager
// decorates the program's windows alike), or else none known (zero).
QMargins frameMargins(const QWidget *window);

// Places the top-level `window` so that its client area is `client` where
// its frame fits (fitOnScreen() on the real screens) and answers the client
// area it gets. A window placed before the window manager has told the size
// of any frame is placed as if it had none and, once it is on the screen and
// its frame is known, moved where it has to be for the frame to fit;
// `moved`, when given, then learns the client area it got.
QRect place(QWidget *window, const QRect &client, std::function<void(const QRect &)> moved = {});

// Brings `window` to the front as the desktop's own activation does: a
// minimised window is restored first (to the size it had, maximised or
// not), since raising a minimised window shows nothing.
void bringToFront(QWidget *window);

} // namespace WindowPlacement
