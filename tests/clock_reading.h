// Clock readings for the tests of the window's start date and Today button.
#pragma once

#include <chrono>

// A clock reading: year, month, day, hour, minute, second.
struct Instant {
  int year, month, day, hour, minute, second;
  std::chrono::local_seconds time() const {
    using namespace std::chrono;
    return local_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} +
           seconds{second};
  }
};

// 5 March 2007 09:04:03, the clock of most tests.
inline constexpr Instant kMarch2007{2007, 3, 5, 9, 4, 3};
