/*
 * Lists screen rectangles from QGuiApplication with the primary screen first, or returns a list
 * that a test stored in a function-local optional.
 */
#include "platform/screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Screens {

namespace {
std::optional<QList<ScreenRecord>> &overridden()
{
    static std::optional<QList<ScreenRecord>> list;
    return list;
}
} // namespace

QList<ScreenRecord> all()
{
    if (overridden())
        return *overridden();
    QList<ScreenRecord> result;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        result.append({primary->geometry(), primary->availableGeometry()});
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        // The primary is skipped here because it was already added first; with no primary screen,
        // every screen is added in Qt's order.
        if (screen != primary)
            result.append({screen->geometry(), screen->availableGeometry()});
    }
    return result;
}

void setOverride(std::optional<QList<ScreenRecord>> screens)
{
    overridden() = std::move(screens);
}

} // namespace Screens
