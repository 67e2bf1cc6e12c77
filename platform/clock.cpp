/*
 * Keeps one pinned date in a function-local static, and an invalid one means the real clock is
 * used.
 */
#include "platform/clock.h"

namespace Clock {

namespace {
QDate &pinned()
{
    static QDate date;
    return date;
}
} // namespace

QDate today()
{
    return pinned().isValid() ? pinned() : QDate::currentDate();
}

void setToday(QDate date)
{
    pinned() = date;
}

} // namespace Clock
