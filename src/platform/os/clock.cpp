/*
 * Hands out the system's local time, or the one stored time for as long as that is valid.
 */
#include "platform/os/clock.h"

namespace os {

namespace {
QDateTime& FixedNow() {
  static QDateTime fixed;
  return fixed;
}
}  // namespace

QDateTime Now() {
  const QDateTime& fixed = FixedNow();
  return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

void SetClockForTests(const QDateTime& now) { FixedNow() = now; }

}  // namespace os
