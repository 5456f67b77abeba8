// Fuzz target for the start date reader: arbitrary bytes as the typed text, read in every
// language and with none, under a spread of clock years, with the properties every reading keeps:
//   - the characters the text is cut into cover it exactly, in order;
//   - fewer than 17 characters is Incomplete, more than 17 Rejected, 17 never Incomplete;
//   - no language and German read exactly as French;
//   - an accepted date lies in the clock's century, and the Today text written for it reads back
//     to the same date-time.
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/floordiv.h"
#include "dates/startdate.h"
#include "fuzz/check.h"
#include "text/characters.h"

namespace {

using dates::floorDiv;
using dates::ReadOutcome;
using lang::Language;

constexpr int kClockYears[] = {2024, 2000, 2099, 1999,  2105,    1899,
                               0,    -1,   -101, 30000, INT_MIN, INT_MAX};
constexpr std::optional<Language> kLanguages[] = {std::nullopt, Language::French, Language::English,
                                                  Language::German};

// The language for messages: its index in the language box, -1 for none.
int indexOf(std::optional<Language> language) {
  return language ? static_cast<int>(*language) : -1;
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

void checkAccepted(const dates::StartDateReading& reading, std::optional<Language> language,
                   int clockYear) {
  const int l = indexOf(language);
  const std::int64_t seconds = unixSeconds(reading.value);
  const Civil date = civilFromDays(floorDiv(seconds, 86400));

  // The year is the one of the clock's century that ends in the two typed digits.
  const std::int64_t yy = date.year - 100 * floorDiv(clockYear, 100);
  REQUIRE(yy >= 0 && yy <= 99, "L=%d Y=%d: year %lld is outside the clock's century", l, clockYear,
          static_cast<long long>(date.year));

  // The Today text for that date-time, in the reading's order, reads back to the same value.
  // The calendar types that write it hold the years -32767 to 32767.
  if (date.year < -32767 || date.year > 32767) return;
  const Language order = language == Language::English ? Language::English : Language::French;
  const auto text = dates::TexteDateDebut(reading.value, order);
  REQUIRE(text.has_value(), "L=%d: no Today text", l);
  const dates::StartDateReading again = dates::LireDateDebut(*text, language, clockYear);
  REQUIRE(again.outcome == ReadOutcome::Accepted && again.value == reading.value,
          "L=%d Y=%d: Today text '%s' reads back %s %lld instead of %lld", l, clockYear,
          text->c_str(), outcomeName(again.outcome),
          static_cast<long long>(unixSeconds(again.value)), static_cast<long long>(seconds));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto characters = text::splitCharacters(text);
  checkCharacters(text, characters);
  const std::size_t count = characters.size();

  for (const int clockYear : kClockYears) {
    const dates::StartDateReading french = dates::LireDateDebut(text, Language::French, clockYear);
    for (const std::optional<Language> language : kLanguages) {
      const int l = indexOf(language);
      const dates::StartDateReading reading =
          language == Language::French ? french : dates::LireDateDebut(text, language, clockYear);
      const ReadOutcome outcome = reading.outcome;

      if (count <= 16)
        REQUIRE(outcome == ReadOutcome::Incomplete, "L=%d Y=%d: %zu characters read as %s", l,
                clockYear, count, outcomeName(outcome));
      else if (count >= 18)
        REQUIRE(outcome == ReadOutcome::Rejected, "L=%d Y=%d: %zu characters read as %s", l,
                clockYear, count, outcomeName(outcome));
      else
        REQUIRE(outcome != ReadOutcome::Incomplete, "L=%d Y=%d: 17 characters read as Incomplete",
                l, clockYear);

      if (!language || language == Language::German)
        REQUIRE(outcome == french.outcome &&
                    (outcome != ReadOutcome::Accepted || reading.value == french.value),
                "L=%d Y=%d: read as %s, French reads %s", l, clockYear, outcomeName(outcome),
                outcomeName(french.outcome));

      if (outcome == ReadOutcome::Accepted) checkAccepted(reading, language, clockYear);
    }
  }
  return 0;
}
