/*
 * Works out the rectangle a document's window opens in. It starts from the placed rectangle and
 * the stored size, moves to the stored position only when the screen check accepts it, and then
 * shrinks any side that is too large for the chosen screen's available area.
 */
#include "documents/documentplacement.h"

#include "platform/screens.h"
#include "toolbox/motoolbox.h"

namespace DocumentPlacement {

QRect openedGeometry(const LoanDocumentContent &content, const QRect &placed,
                     const QList<ScreenRecord> &screens)
{
    int width = content.width.value_or(placed.width());
    int height = content.height.value_or(placed.height());
    int x = placed.x();
    int y = placed.y();

    qint64 left = content.left;
    qint64 top = content.top;
    // The check works on qint64 copies, so the values it may raise are the ones x and y then take.
    if (moToolbox::Screen_ValidCoordinates(screens, left, top)) {
        x = int(left);
        if (content.topMayApply() && top >= 100)
            y = int(top);
    }

    if (!screens.isEmpty()) {
        const qint64 index = moToolbox::Screen_Which(screens, left, top);
        // qBound keeps any index Screen_Which answers inside the list; -1, for one, picks the main
        // screen.
        const QRect available = screens.at(qBound<qint64>(0, index, screens.size() - 1)).available;
        if (height > available.height())
            height = LoanDocumentFormat::kMinimumHeight;
        if (width > available.width())
            width = LoanDocumentFormat::kMinimumWidth;
    }
    return QRect(x, y, width, height);
}

} // namespace DocumentPlacement
