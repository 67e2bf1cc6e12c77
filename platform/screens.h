#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// A screen as placement logic needs it, in global desktop coordinates:
// its whole area (whose top-left corner is the screen's corner) and its
// available area (without panels and docks).
struct ScreenRecord
{
    QRect geometry;
    QRect available;

    QPoint topLeft() const { return geometry.topLeft(); }
};

namespace Screens {

// The screens, the main (primary) screen first. Read from QGuiApplication
// unless a test set a list of its own.
QList<ScreenRecord> all();

// Tests: replace the screens by a made-up list; std::nullopt restores the
// real ones.
void setOverride(std::optional<QList<ScreenRecord>> screens);

} // namespace Screens
