// The computer's local clock, read through one seam that tests can replace.
#pragma once

#include <chrono>
#include <functional>

// The current local date and time, on a whole second (milliseconds are dropped), from the clock
// in use.
std::chrono::local_seconds now();

// Replaces the clock (nullptr puts the computer's clock back); returns the one it replaces.
using Clock = std::function<std::chrono::local_seconds()>;
Clock replaceClock(Clock clock);

// The year of a local time, for reading two-digit years in the clock's century.
int yearOf(std::chrono::local_seconds time);
