#pragma once

#include "documents/loandocument.h"

#include <QList>
#include <QRect>

struct ScreenRecord;

namespace DocumentPlacement {

// Where and how large a window opens with a document, from where it was
// placed at creation (`placed`, its content area in global coordinates) and
// the screens (main screen first):
//  - the size is the stored one (already held to the window's limits), or
//    the placed one for a missing line;
//  - the stored left and top go through moToolbox::Screen_ValidCoordinates;
//    when the point (raised to the screen's available left and top) lies on
//    a screen, the left is taken, and the top too when the document is of
//    version 2 or later and that top is 100 or more; otherwise the window
//    stays where it was placed;
//  - on the screen that moToolbox::Screen_Which names for that point, a
//    height above the available height becomes the minimum height (500),
//    then a width above the available width the minimum width (540).
// The window never opens maximised.
QRect openedGeometry(const LoanDocumentContent &content, const QRect &placed,
                     const QList<ScreenRecord> &screens);

} // namespace DocumentPlacement
