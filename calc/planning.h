// The planning question, the reverse of the capacity: which integration period lets a recording
// last long enough?
#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace calc
