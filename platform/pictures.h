#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, by name. Each is loaded from the compiled-in
// resources (":/icons/<name>.svg", else ":/icons/<name>.png") the first time
// it is asked for and then shared: every window that shows it gets the same
// QIcon, which renders crisply at any scale the screen asks for.
namespace Pictures {

// A picture that does not exist gives a null icon.
QIcon icon(const QString &name);

// The sizes, in device pixels, at which the build draws every SVG picture
// ahead into ":/prerendered/<name>@<pixels>.rgba": 16 and 32 points at one
// and two device pixels a point, the sizes of the first window's toolbar
// and status pictures. A picture asked for at one of these sizes is read
// from there instead of being drawn from its SVG.
inline constexpr int kPrerenderedPixels[] = {16, 32, 64};

// Draws the SVG file at `pixels` device pixels, as the program shows it in
// `mode` (a disabled picture is drawn faded). Used by the icons and by the
// build's drawing ahead.
QPixmap renderSvg(const QString &path, const QSize &pixels, QIcon::Mode mode);

} // namespace Pictures
