#pragma once

#include "platform/screens.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// The support window's layout and its remembered place, as plain rules:
// the list above a splitter, the article below it, the Contact button in
// the bottom right corner, and the bounds and splitter position kept in
// the preferences between runs. Sizes in logical pixels (points).
namespace SupportLayout {

// The window's form size, which is also its minimum size.
constexpr int kWidth = 600;
constexpr int kHeight = 600;
constexpr int kMaximumSize = 32000;

// The splitter: its height and where the form puts its top.
constexpr int kSplitterHeight = 17;
constexpr int kSplitterTop = 272;
// The least room the splitter leaves above its top (from the window's top)
// and below its top (to the window's bottom).
constexpr int kMinBeforeArea = 250;
constexpr int kMinAfterArea = 250;

// The list's top; the gaps from the list to the splitter, from the
// splitter to the article and from the article to the window's bottom
// (the row of the Contact button).
constexpr int kListTop = 20;
constexpr int kListGap = 2;
constexpr int kViewGap = 3;
constexpr int kBottomRow = 57;

// A number read from the preferences, brought within what a window
// coordinate can hold before it becomes one.
int toCoordinate(qint64 value);

// The list and the article laid out around a splitter whose top is
// `splitterTop`, in a window `windowHeight` high.
struct AroundSplitter
{
    int listHeight = 0;
    int viewTop = 0;
    int viewHeight = 0;
};
AroundSplitter aroundSplitter(int splitterTop, int windowHeight);

// Where the splitter's top goes when the window becomes `windowHeight`
// high: pushed up to keep kMinAfterArea below it when it would leave less,
// left alone otherwise (enlarging never moves it).
int splitterTopAfterResize(int splitterTop, int windowHeight);

// A splitter top to show in a window `windowHeight` high: kept between
// the least room above it and the least room below it, so that a stored
// value from a larger window, or a damaged one, leaves both panes in sight.
int clampSplitterTop(qint64 splitterTop, int windowHeight);

// The Contact button's left edge and width: the caption's measure plus 40,
// its right edge 20 inside the window's.
struct ButtonPlace
{
    int left = 0;
    int width = 0;
};
ButtonPlace contactButton(int windowWidth, qint64 captionWidth);

// The window's remembered state, as the preferences keep it.
struct Stored
{
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
    qint64 splitterTop = 0; // 0: none stored
};

// The bounds to restore from `stored`, for a window whose minimum size is
// `minimum`, whose frame adds `frame` around its content area, on these
// screens. Nothing when the stored corner, raised to the available area
// of its screen, lies on no screen: the window then keeps the place the
// desktop gives it. Otherwise the stored size, at least the minimum, is
// made to fit the screen that holds the corner (its own width and height
// are compared with the screen's, never less than the minimum) and the
// whole frame, title bar included, is moved onto that screen.
std::optional<QRect> restoredBounds(const Stored &stored, const QSize &minimum, const QMargins &frame,
                                    const QList<ScreenRecord> &screens);

} // namespace SupportLayout
