#include "support/supportlayout.h"

#include "platform/windowplacement.h"
#include "toolbox/motoolbox.h"

#include <QtGlobal>

namespace SupportLayout {

namespace {

// Far beyond any desktop, and far from where int arithmetic on a
// rectangle could overflow.
constexpr qint64 kCoordinateLimit = 1000000;

} // namespace

int toCoordinate(qint64 value)
{
    return int(qBound(-kCoordinateLimit, value, kCoordinateLimit));
}

AroundSplitter aroundSplitter(int splitterTop, int windowHeight)
{
    AroundSplitter places;
    places.listHeight = splitterTop - kListTop - kListGap;
    places.viewTop = splitterTop + kSplitterHeight + kViewGap;
    places.viewHeight = windowHeight - places.viewTop - kBottomRow;
    return places;
}

int splitterTopAfterResize(int splitterTop, int windowHeight)
{
    const int limit = windowHeight - kMinAfterArea;
    return limit < splitterTop ? limit : splitterTop;
}

int clampSplitterTop(qint64 splitterTop, int windowHeight)
{
    const int highest = kMinBeforeArea;
    const int lowest = qMax(highest, windowHeight - kMinAfterArea);
    return qBound(highest, toCoordinate(splitterTop), lowest);
}

ButtonPlace contactButton(int windowWidth, qint64 captionWidth)
{
    ButtonPlace place;
    place.width = int(qBound(qint64(0), captionWidth, qint64(kMaximumSize))) + 40;
    place.left = windowWidth - place.width - 20;
    return place;
}

std::optional<QRect> restoredBounds(const Stored &stored, const QSize &minimum, const QMargins &frame,
                                    const QList<ScreenRecord> &screens)
{
    qint64 left = stored.left;
    qint64 top = stored.top;
    if (!moToolbox::Screen_ValidCoordinates(screens, left, top))
        return std::nullopt;
    const int width = qBound(minimum.width(), toCoordinate(stored.width), kMaximumSize);
    const int height = qBound(minimum.height(), toCoordinate(stored.height), kMaximumSize);
    const QRect wanted(toCoordinate(left), toCoordinate(top), width, height);
    // The size is held against the screen's room, not against the window's
    // size before restoring: a window stored taller than its screen (moved
    // there from a larger one) comes back whole, its title bar in reach.
    return WindowPlacement::fitOnScreen(wanted, frame, minimum, screens);
}

} // namespace SupportLayout
