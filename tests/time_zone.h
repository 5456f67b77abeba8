// A guard that puts a time zone in force for the tests of local wall-clock time. POSIX only: the
// zones are named as the tz database names them, and the Windows runtime reads TZ in another form.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#ifndef _WIN32

// Puts the time zone `zone` in force for the life of the guard (for this process and the programs
// it starts), then the one before.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) before_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (before_)
      setenv("TZ", before_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

#endif  // _WIN32
