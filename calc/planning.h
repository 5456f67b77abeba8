// The planning question, the reverse of the capacity: which integration period lets a recording
// last long enough?
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace calc {

// The most days a planned recording may need: a hundred years.
inline constexpr std::int32_t kMostPlannedDays = 36500;

// The seconds a planned recording of `days` whole days must last.
constexpr std::uint64_t daysInSeconds(std::int32_t days) {
  return static_cast<std::uint64_t>(days) * 86400;
}

// The shortest allowed period whose recording, in `freeBlocks` free blocks at `valuesPerRecord`
// values per record, lasts at least `neededSeconds`. None when even the longest period (900 s)
// falls short, which includes no free block and no value to record.
std::optional<std::int32_t> shortestPeriodLasting(std::int32_t freeBlocks,
                                                  std::int32_t valuesPerRecord,
                                                  std::uint64_t neededSeconds);

// The longest recording the free memory allows: the one at the longest period, 900 s. What a
// planner is told when no period lasts long enough.
std::uint32_t longestRecordingSeconds(std::int32_t freeBlocks, std::int32_t valuesPerRecord);

// The days a planner typed: a whole number from 1 to kMostPlannedDays written with decimal digits
// only (no sign, blank, fraction or exponent); none for anything else, the empty text included.
std::optional<std::int32_t> readPlannedDays(std::string_view typed);

// The answer to "which period lasts `days` days?" for a memory state.
struct DaysPlan {
  enum class Outcome {
    OutOfRange,      // the days typed are not a whole number in range
    Found,           // `period` is the shortest period lasting `days`; it lasts `seconds`
    NoneLongEnough,  // no period lasts `days`; the longest recording lasts `seconds`
  };
  Outcome outcome = Outcome::OutOfRange;
  std::int32_t days = 0;
  std::int32_t period = 0;
  std::uint32_t seconds = 0;
};

// The plan for `days` (none: out of range) with `freeBlocks` free blocks at `valuesPerRecord`
// values per record.
DaysPlan planDays(std::optional<std::int32_t> days, std::int32_t freeBlocks,
                  std::int32_t valuesPerRecord);

// The plan as one sentence in `language`: the range, the period found with its duration, or the
// longest recording; "1 day" where the number of days is one.
std::string daysPlanText(const DaysPlan& plan, lang::Language language);

}  // namespace calc
