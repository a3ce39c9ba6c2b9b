#pragma once
// The one clock: every "today" and "now" of the program comes from here. Tests may set it.
#include <QDate>
#include <QDateTime>

namespace os {

// Local date and time.
QDate Today();
QDateTime Now();

// Fixes the clock at `now` (local time); it does not advance. An invalid value restores the
// system clock.
void SetClockForTests(const QDateTime& now);

}  // namespace os
