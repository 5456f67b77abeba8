// The computer's local clock, read in one place for every program, through a seam that tests can
// replace.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

namespace dates {

// The local calendar fields of `t`; false when the system cannot give them.
bool localCalendar(std::time_t t, std::tm& fields);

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
