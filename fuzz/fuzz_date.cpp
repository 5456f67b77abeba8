// Fuzz target for the start date reader: arbitrary bytes as the typed text, read under every
// language index (-1 to 2) and a spread of clock years, with the properties every reading keeps:
//   - the characters the text is cut into cover it exactly, in order;
//   - fewer than 17 characters is Incomplete, more than 17 Rejected, 17 never Incomplete;
//   - no language (-1) and German read exactly as French;
//   - an accepted date lies in the clock's century, its day value lies on a whole second, and
//     the Today text written for it reads back to the same date-time.
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dates/datedebut.h"
#include "fuzz/check.h"

namespace {

using dates::Lecture;

constexpr int kClockYears[] = {2024, 2000, 2099, 1999,  2105,    1899,
                               0,    -1,   -101, 30000, INT_MIN, INT_MAX};
constexpr int kLanguages[] = {-1, 0, 1, 2};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && ((a < 0) != (b < 0))) ? 1 : 0);
}

// The calendar date of a day count from 1 January 1970 (Howard Hinnant's civil_from_days), on
// 64-bit integers so that the clock years at the ends of int are covered too.
struct Civil {
  std::int64_t year;
  int month;
  int day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const auto doe = static_cast<std::int64_t>(z - era * 146097);                    // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

void checkCharacters(std::string_view text, const std::vector<std::string_view>& characters) {
  std::size_t covered = 0;
  for (const std::string_view piece : characters) {
    REQUIRE(!piece.empty(), "an empty character at byte %zu", covered);
    REQUIRE(piece.data() == text.data() + covered,
            "character at byte %zu is not where the "
            "previous one ended",
            covered);
    covered += piece.size();
  }
  REQUIRE(covered == text.size(), "characters cover %zu of %zu bytes", covered, text.size());
}

// Seconds since 1 January 1970 of an accepted date-time.
std::int64_t unixSeconds(std::chrono::local_seconds value) {
  return value.time_since_epoch().count();
}

void checkAccepted(const dates::DateLue& reading, int language, int clockYear) {
  const std::int64_t seconds = unixSeconds(reading.value);
  const std::int64_t dayNumber = floorDiv(seconds, 86400);
  const std::int64_t secondOfDay = seconds - dayNumber * 86400;
  const Civil date = civilFromDays(dayNumber);

  // The year is the one of the clock's century that ends in the two typed digits.
  const std::int64_t yy = date.year - 100 * floorDiv(clockYear, 100);
  REQUIRE(yy >= 0 && yy <= 99, "L=%d Y=%d: year %lld is outside the clock's century", language,
          clockYear, static_cast<long long>(date.year));

  // The day value keeps the whole second: its fraction is that second of the day. A double
  // holds that exactly enough only for day counts of ordinary size.
  const std::int64_t fromEpoch =
      (reading.value - std::chrono::local_seconds{dates::kEpoch}).count();
  if (fromEpoch > -(std::int64_t{1} << 40) && fromEpoch < (std::int64_t{1} << 40)) {
    const double days = dates::toDays(reading.value);
    const double whole = std::floor(days);
    REQUIRE(static_cast<std::int64_t>(whole) == floorDiv(fromEpoch, 86400),
            "L=%d Y=%d: day value %.9f does not hold day %lld", language, clockYear, days,
            static_cast<long long>(floorDiv(fromEpoch, 86400)));
    const double second = (days - whole) * 86400.0;
    REQUIRE(std::fabs(second - static_cast<double>(secondOfDay)) < 1e-3,
            "L=%d Y=%d: day value %.12f is not on second %lld of its day", language, clockYear,
            days, static_cast<long long>(secondOfDay));
  }

  // The Today text for that date-time, in the reading's order, reads back to the same value.
  const int hour = static_cast<int>(secondOfDay / 3600);
  const int minute = static_cast<int>(secondOfDay / 60 % 60);
  const int second = static_cast<int>(secondOfDay % 60);
  const auto text = dates::TexteDateDebut(date.day, date.month, static_cast<int>(yy), hour, minute,
                                          second, language == 1 ? 1 : 0);
  REQUIRE(text.has_value(), "L=%d: no Today text", language);
  const dates::DateLue again = dates::LireDateDebut(*text, language, clockYear);
  REQUIRE(again.outcome == Lecture::Accepted && again.value == reading.value,
          "L=%d Y=%d: Today text '%s' reads back %s %lld instead of %lld", language, clockYear,
          text->c_str(), outcomeName(again.outcome),
          static_cast<long long>(unixSeconds(again.value)), static_cast<long long>(seconds));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto characters = dates::splitCharacters(text);
  checkCharacters(text, characters);
  const std::size_t count = characters.size();

  for (const int clockYear : kClockYears) {
    const dates::DateLue french = dates::LireDateDebut(text, 0, clockYear);
    for (const int language : kLanguages) {
      const dates::DateLue reading =
          language == 0 ? french : dates::LireDateDebut(text, language, clockYear);
      const Lecture outcome = reading.outcome;

      if (count <= 16)
        REQUIRE(outcome == Lecture::Incomplete, "L=%d Y=%d: %zu characters read as %s", language,
                clockYear, count, outcomeName(outcome));
      else if (count >= 18)
        REQUIRE(outcome == Lecture::Rejected, "L=%d Y=%d: %zu characters read as %s", language,
                clockYear, count, outcomeName(outcome));
      else
        REQUIRE(outcome != Lecture::Incomplete, "L=%d Y=%d: 17 characters read as Incomplete",
                language, clockYear);

      if (language == -1 || language == 2)
        REQUIRE(outcome == french.outcome &&
                    (outcome != Lecture::Accepted || reading.value == french.value),
                "L=%d Y=%d: read as %s, French reads %s", language, clockYear, outcomeName(outcome),
                outcomeName(french.outcome));

      if (outcome == Lecture::Accepted) checkAccepted(reading, language, clockYear);
    }
  }
  return 0;
}
