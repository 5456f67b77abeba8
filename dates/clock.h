// The computer's local clock, read in one place for every program, through a seam that tests can
// replace.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

namespace dates {

// The local calendar fields of `t`; false when the system cannot give them.
bool localCalendar(std::time_t t, std::tm& fields);

// The local wall-clock time of the computer's time zone at the moment `t` (seconds since
// 1970-01-01 00:00 UTC), or none when the system cannot say.
std::optional<std::chrono::local_seconds> wallClockAt(std::int64_t t);

// The moment a local wall-clock time stands for in the computer's time zone, as seconds since
// 1970-01-01 00:00 UTC, as mktime reads it with tm_isdst = -1; none when the system cannot say.
// A local time that occurs twice (the hour repeated when the clocks go back) is its first
// occurrence, still on the offset before the change. A local time that does not exist (the hour
// skipped when the clocks go forward) is read on the offset before the change too: 02:30 on a
// night the clocks jump from 02:00 to 03:00 is the moment the clocks show 03:30.
std::optional<std::int64_t> momentOf(std::chrono::local_seconds wallClock);

// What a change of the clocks does to a local wall-clock time of the computer's time zone: none,
// or the time is skipped (the clocks go forward past it) or repeated (they go back over it).
enum class ClockChange { None, Skipped, Repeated };
ClockChange clockChangeAt(std::chrono::local_seconds wallClock);

// The seconds that really pass between two local wall-clock times of the computer's time zone:
// one hour more than their difference across the night the clocks go back, one hour less across
// the night they go forward. The plain difference where the system cannot say.
std::int64_t elapsedBetween(std::chrono::local_seconds from, std::chrono::local_seconds to);

// The computer's local date and time on a whole second, or none when it cannot be read. A leap
// second (second 60) counts as the first second of the next minute.
std::optional<std::chrono::local_seconds> localNow();

// The current local date and time from the clock in use: the computer's (where it cannot be
// read, 1 January 1970 00:00:00), or the one a test put in its place.
std::chrono::local_seconds now();

// Replaces the clock (nullptr puts the computer's clock back); returns the one it replaces.
using Clock = std::function<std::chrono::local_seconds()>;
Clock replaceClock(Clock clock);

// The year of a local time, for reading two-digit years in the clock's century.
int yearOf(std::chrono::local_seconds time);

}  // namespace dates
