// The local clock seam.
#include "dates/clock.h"

#include <utility>

namespace dates {

bool localCalendar(std::time_t t, std::tm& fields) {
#ifdef _WIN32
  return localtime_s(&fields, &t) == 0;
#else
  return localtime_r(&t, &fields) != nullptr;
#endif
}

std::optional<std::chrono::local_seconds> localNow() {
  const std::time_t current = std::time(nullptr);
  std::tm local{};
  if (current == static_cast<std::time_t>(-1) || !localCalendar(current, local)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  return local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} +
         hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

namespace {

std::chrono::local_seconds computerClock() {
  return localNow().value_or(std::chrono::local_seconds{});
}

Clock& clockInUse() {
  static Clock clock = computerClock;
  return clock;
}

}  // namespace

std::chrono::local_seconds now() { return clockInUse()(); }

Clock replaceClock(Clock clock) {
  if (!clock) clock = computerClock;
  return std::exchange(clockInUse(), std::move(clock));
}

int yearOf(std::chrono::local_seconds time) {
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  return static_cast<int>(date.year());
}

}  // namespace dates
