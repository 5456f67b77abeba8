// The local clock seam.
#include "dates/clock.h"

#include <algorithm>
#include <utility>

namespace dates {

bool localCalendar(std::time_t t, std::tm& fields) {
#ifdef _WIN32
  return localtime_s(&fields, &t) == 0;
#else
  return localtime_r(&t, &fields) != nullptr;
#endif
}

std::optional<std::chrono::local_seconds> wallClockAt(std::int64_t t) {
  std::tm local{};
  if (!localCalendar(static_cast<std::time_t>(t), local)) return std::nullopt;
  using namespace std::chrono;
  return local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} +
         hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

namespace {

// The offset of local time from UTC at the moment `t`, in seconds, or none.
std::optional<std::int64_t> offsetAt(std::int64_t t) {
  const auto wall = wallClockAt(t);
  if (!wall) return std::nullopt;
  return wall->time_since_epoch().count() - t;
}

}  // namespace

namespace {

// The two moments a wall-clock time can stand for: on the offset a day before and on the offset a
// day after, taking the wall-clock count for a UTC count (no time zone changes its offset twice
// within two days, so the moment lies on one of these two), and whether each reads back to it.
struct Candidates {
  std::int64_t onBefore;
  std::int64_t onAfter;
  bool beforeReadsBack;
  bool afterReadsBack;
};

std::optional<Candidates> candidatesFor(std::chrono::local_seconds wallClock) {
  const std::int64_t wall = wallClock.time_since_epoch().count();
  constexpr std::int64_t kDay = 86400;
  const auto before = offsetAt(wall - kDay);
  const auto after = offsetAt(wall + kDay);
  if (!before || !after) return std::nullopt;
  const auto readsBack = [wall](std::int64_t t) {
    const auto offset = offsetAt(t);
    return offset && t + *offset == wall;
  };
  return Candidates{wall - *before, wall - *after, readsBack(wall - *before),
                    readsBack(wall - *after)};
}

}  // namespace

std::optional<std::int64_t> momentOf(std::chrono::local_seconds wallClock) {
  const auto c = candidatesFor(wallClock);
  if (!c) return std::nullopt;
  if (c->beforeReadsBack && c->afterReadsBack) return std::min(c->onBefore, c->onAfter);
  if (c->afterReadsBack && !c->beforeReadsBack) return c->onAfter;
  return c->onBefore;  // exists on the offset before the change, or does not exist at all
}

ClockChange clockChangeAt(std::chrono::local_seconds wallClock) {
  const auto c = candidatesFor(wallClock);
  if (!c) return ClockChange::None;
  if (!c->beforeReadsBack && !c->afterReadsBack) return ClockChange::Skipped;
  if (c->beforeReadsBack && c->afterReadsBack && c->onBefore != c->onAfter)
    return ClockChange::Repeated;
  return ClockChange::None;
}

std::int64_t elapsedBetween(std::chrono::local_seconds from, std::chrono::local_seconds to) {
  const auto start = momentOf(from);
  const auto end = momentOf(to);
  if (start && end) return *end - *start;
  return (to - from).count();
}

std::optional<std::chrono::local_seconds> localNow() {
  const std::time_t current = std::time(nullptr);
  if (current == static_cast<std::time_t>(-1)) return std::nullopt;
  return wallClockAt(current);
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
