#include "platform/carrydate.h"

#include <algorithm>

namespace {
// Keeps dates inside what QDate and our year texts handle comfortably.
constexpr qint64 kMinYear = 1;
constexpr qint64 kMaxYear = 9999;
} // namespace

CarryDate::CarryDate()
    : m_date(2000, 1, 1)
{
}

CarryDate::CarryDate(int year, int month, int day)
{
    set(year, month, day);
}

CarryDate::CarryDate(QDate date)
    : m_date(date.isValid() ? date : QDate(2000, 1, 1))
{
}

void CarryDate::set(qint64 year, qint64 month, qint64 day)
{
    // Months carry into years first (floor division), then the day counts
    // from the first of that month.
    const qint64 zeroBased = month - 1;
    qint64 yearCarry = zeroBased / 12;
    qint64 monthIndex = zeroBased % 12;
    if (monthIndex < 0) {
        monthIndex += 12;
        --yearCarry;
    }
    qint64 y = std::clamp(year + yearCarry, kMinYear, kMaxYear);
    QDate first(int(y), int(monthIndex + 1), 1);
    QDate result = first.addDays(day - 1);
    if (result.year() < kMinYear)
        result = QDate(int(kMinYear), 1, 1);
    else if (result.year() > kMaxYear)
        result = QDate(int(kMaxYear), 12, 31);
    m_date = result;
}
