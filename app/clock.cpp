// The local clock seam.
#include "app/clock.h"

#include <QDateTime>

#include <utility>

namespace {

// The local date and time from Qt, cut to whole seconds: only the hour, minute and second are
// added.
std::chrono::local_seconds systemClock() {
  using namespace std::chrono;
  const QDateTime current = QDateTime::currentDateTime();
  const QDate d = current.date();
  const QTime t = current.time();
  const local_days day{year{d.year()} / d.month() / d.day()};
  return day + hours{t.hour()} + minutes{t.minute()} + seconds{t.second()};
}

Clock& currentClock() {
  // Created on first use; this is the clock that replaceClock swaps and now() calls.
  static Clock clock = systemClock;
  return clock;
}

}  // namespace

std::chrono::local_seconds now() { return currentClock()(); }

Clock replaceClock(Clock clock) {
  // An empty clock means the system clock, so now() always has something to call.
  if (!clock) clock = systemClock;
  return std::exchange(currentClock(), std::move(clock));
}

int yearOf(std::chrono::local_seconds time) {
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  return static_cast<int>(date.year());
}
