// The computer's local clock, read through one seam that tests can replace.
#pragma once

#include <functional>

struct Instant {
  int year;
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59; milliseconds are dropped
};

// The current local date and time, from the clock in use.
Instant Maintenant();

// Replaces the clock (nullptr puts the computer's clock back); returns the one it replaces.
using Horloge = std::function<Instant()>;
Horloge RemplacerHorloge(Horloge horloge);
