// The shortest allowed period that lasts long enough, found by trying the periods in order.
#include "calc/planning.h"

#include <cstdio>

#include "calc/capacity.h"
#include "lang/texts.h"
#include "text/integer.h"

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

std::optional<std::int32_t> readPlannedDays(std::string_view typed) {
  return text::readWholeNumber(typed, 1, kMostPlannedDays);
}

DaysPlan planDays(std::optional<std::int32_t> days, std::int32_t freeBlocks,
                  std::int32_t valuesPerRecord) {
  if (!days || *days < 1 || *days > kMostPlannedDays) return {};
  if (const auto period = shortestPeriodLasting(freeBlocks, valuesPerRecord, daysInSeconds(*days)))
    return {DaysPlan::Outcome::Found, *days, *period,
            recordingSeconds(freeBlocks, valuesPerRecord, *period)};
  return {DaysPlan::Outcome::NoneLongEnough, *days, 0,
          longestRecordingSeconds(freeBlocks, valuesPerRecord)};
}

std::string daysPlanText(const DaysPlan& plan, lang::Language language) {
  using lang::TextId;
  const bool oneDay = plan.days == 1;
  const std::string duration = durationText(plan.seconds, language).value_or("");
  // The longest sentence, with a duration of ten digits of days, stays far below this.
  char sentence[512];
  switch (plan.outcome) {
    case DaysPlan::Outcome::OutOfRange:
      return lang::translation(TextId::periodOutOfRange, language);
    case DaysPlan::Outcome::Found:
      std::snprintf(
          sentence, sizeof sentence,
          lang::translation(oneDay ? TextId::periodFoundOneDay : TextId::periodFound, language),
          static_cast<int>(plan.days), static_cast<int>(plan.period), duration.c_str());
      return sentence;
    case DaysPlan::Outcome::NoneLongEnough:
      std::snprintf(
          sentence, sizeof sentence,
          lang::translation(oneDay ? TextId::periodNoneOneDay : TextId::periodNone, language),
          static_cast<int>(plan.days), duration.c_str());
      return sentence;
  }
  return {};
}

}  // namespace calc
