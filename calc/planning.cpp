// The shortest allowed period that lasts long enough, found by trying the periods in order.
#include "calc/planning.h"

#include "calc/capacity.h"

namespace calc {

std::optional<std::int32_t> shortestPeriodLasting(std::int32_t freeBlocks,
                                                  std::int32_t valuesPerRecord,
                                                  std::uint64_t neededSeconds) {
  // A recording that holds no record lasts nothing, whatever the period.
  if (freeBlocks <= 0 || valuesPerRecord <= 0) return std::nullopt;
  // The duration grows with the period (records per block do not depend on it), and the longest
  // one, 900 s x 32 blocks x 32767 records, stays far below 2^32: no wrap-around to mislead us.
  for (const std::int32_t period : kAllowedPeriods) {
    if (recordingSeconds(freeBlocks, valuesPerRecord, period) >= neededSeconds) return period;
  }
  return std::nullopt;
}

std::uint32_t longestRecordingSeconds(std::int32_t freeBlocks, std::int32_t valuesPerRecord) {
  return recordingSeconds(freeBlocks, valuesPerRecord, kAllowedPeriods.back());
}

}  // namespace calc
