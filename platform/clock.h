#pragma once

#include <QDate>

// Today's date, which tests can pin.
namespace Clock {

QDate today();

// Tests: pin today's date; an invalid date returns to the real clock.
void setToday(QDate date);

} // namespace Clock
