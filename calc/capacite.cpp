// Capacity of a recording: record size, period snapping, free blocks, recording time and the two
// result texts. Integer arithmetic only; every function is total over its argument types.
#include "calc/capacite.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace calc {

namespace {

// Value slots of the first free block and of every further free block.
constexpr std::int32_t kFirstBlockSlots = 32667;
constexpr std::int32_t kBlockSlots = 32767;

// Integer division rounding toward minus infinity (the built-in one truncates toward zero).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Number of odd integers r with r <= x, counted from an arbitrary fixed origin: only differences
// of this function mean anything. floor((x + 1) / 2) steps up by one exactly at each odd x.
constexpr std::int64_t oddsUpTo(std::int64_t x) { return floorDiv(x + 1, 2); }

}  // namespace

int phaseFactor(int wiringIndex) {
  if (wiringIndex < 0) return 0;  // no wiring selected
  return wiringIndex <= 2 ? wiringIndex + 1 : 3;
}

std::int64_t rankCount(std::int32_t low, std::int32_t high, bool oddOnly) {
  if (high < low) return 0;
  const std::int64_t lo = low;
  const std::int64_t hi = high;
  if (!oddOnly) return hi - lo + 1;
  return oddsUpTo(hi) - oddsUpTo(lo - 1);
}

std::int32_t valuesPerRecord(const RecordSelection& selection) {
  const auto& q = selection.quantities;
  const std::int64_t n = phaseFactor(selection.wiringIndex);
  std::int64_t total = 0;

  for (Quantity single : {Frequence, VUNB, AUNB})
    if (q[single]) total += 1;

  for (Quantity perPhase :
       {URMS, UTHD, UCF, VRMS, VTHD, AKF, VFLK, ARMS, ATHD, ACF, VKF, PF, DPF, TAN})
    if (q[perPhase]) total += n;

  // Versions 1.5 and later also record the neutral current on three-phase 4 wire.
  if (q[ARMS] && selection.firmwareIndex == 1 && selection.wiringIndex == 3) total += 1;

  for (Quantity power : {W, VAR, VA})
    if (q[power]) total += 2 * n;

  for (const HarmonicGroup* group : {&selection.harm1, &selection.harm2})
    if (group->enabled) total += n * rankCount(group->low, group->high, group->oddOnly);

  // Each term is at most 3 * 2^32, so the sum stays far inside 64 bits.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
}

bool isAllowedPeriod(std::int32_t seconds) {
  return std::find(kAllowedPeriods.begin(), kAllowedPeriods.end(), seconds) !=
         kAllowedPeriods.end();
}

std::int32_t snapPeriod(std::int32_t value) {
  if (isAllowedPeriod(value)) return value;
  // One step of the arrows away from an allowed period moves on to the next allowed period in
  // that direction. One below 5 is 4, which has no row: it lands on 1 like any other value.
  for (std::size_t i = 0; i + 1 < kAllowedPeriods.size(); ++i) {
    const std::int32_t lower = kAllowedPeriods[i];
    const std::int32_t upper = kAllowedPeriods[i + 1];
    if (value == lower + 1) return upper;
    if (value == upper - 1 && lower != 1) return lower;
  }
  return 1;
}

std::int32_t freeBlocks(std::int32_t memoryBlocks, std::int32_t usedPercent) {
  const std::int64_t t = std::max<std::int64_t>(memoryBlocks, 0);
  const std::int64_t p = std::clamp<std::int64_t>(usedPercent, 0, 100);
  // Product first, then the truncating division; the result never exceeds t.
  return static_cast<std::int32_t>(t * (100 - p) / 100);
}

std::uint32_t recordingSeconds(std::int32_t freeBlocks, std::int32_t valuesPerRecord,
                               std::int32_t periodSeconds) {
  const std::int32_t f = freeBlocks;
  const std::int32_t r = valuesPerRecord;
  // Whole records in the first block and in each further one. The dividends are small positive
  // constants, so even r = INT32_MIN divides without overflow.
  const std::int32_t a = (f != 0 && r != 0) ? kFirstBlockSlots / r : 0;
  const std::int32_t b = (f > 1 && r != 0) ? kBlockSlots / r : 0;
  // s = P*a + (F-1)*(P*b), wrapping modulo 2^32 as 32-bit two's complement does.
  const auto p = static_cast<std::uint32_t>(periodSeconds);
  const auto ua = static_cast<std::uint32_t>(a);
  const auto ub = static_cast<std::uint32_t>(b);
  const std::uint32_t further = static_cast<std::uint32_t>(f) - 1u;
  return p * ua + further * (p * ub);
}

std::optional<std::string> durationText(std::uint32_t seconds, int language) {
  const int secs = static_cast<int>(seconds % 60);
  const int minutes = static_cast<int>(seconds / 60 % 60);
  const int hours = static_cast<int>(seconds / 3600 % 24);
  const int days = static_cast<int>(seconds / 86400);  // at most 49710
  char buffer[64];
  switch (language) {
    case 0:
      std::snprintf(buffer, sizeof buffer, "%-dJours +%-2.2d:%-2.2d:%-2.2d", days, hours, minutes,
                    secs);
      break;
    case 1:
      std::snprintf(buffer, sizeof buffer, "%-dDays+%-2.2d:%-2.2d:%-2.2d", days, hours, minutes,
                    secs);
      break;
    case 2:
      std::snprintf(buffer, sizeof buffer, "%-dTages+%-2.2d:%-2.2d:%-2.2d", days, hours, minutes,
                    secs);
      break;
    default:
      return std::nullopt;
  }
  return std::string(buffer);
}

std::string endText(std::chrono::local_seconds start, std::uint32_t seconds, int language) {
  using namespace std::chrono;
  if (language < 0 || language > 2) return {};

  const local_seconds end = start + std::chrono::seconds{seconds};
  const local_days day = floor<days>(end);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{end - day};

  const int yearInCentury = (static_cast<int>(date.year()) % 100 + 100) % 100;
  const auto monthNumber = static_cast<unsigned>(date.month());
  const auto dayNumber = static_cast<unsigned>(date.day());
  const unsigned first = language == 1 ? monthNumber : dayNumber;
  const unsigned second = language == 1 ? dayNumber : monthNumber;

  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02d %02d:%02d:%02d", first, second,
                yearInCentury, static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return std::string(buffer);
}

}  // namespace calc
