// Capacity of a recording: record size, period snapping, free blocks, recording time and the two
// result texts. Integer arithmetic only; every function is total over its argument types.
#include "calc/capacity.h"

#include "calc/choices.h"
#include "dates/floordiv.h"
#include "dates/startdate.h"
#include "lang/texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace calc {

namespace {

// Value slots of the first free block and of every further free block.
constexpr std::int32_t kFirstBlockSlots = 32667;
constexpr std::int32_t kBlockSlots = 32767;

// Number of odd integers r with r <= x, counted from an arbitrary fixed origin: only differences
// of this function mean anything. floor((x + 1) / 2) steps up by one exactly at each odd x.
constexpr std::int64_t oddsUpTo(std::int64_t x) { return dates::floorDiv(x + 1, 2); }

constexpr std::array<std::string_view, QuantityCount> kQuantityCaptions{
    "Frequence", "URMS", "UTHD", "UCF", "VRMS", "VTHD", "AKF", "VUNB", "VFLK", "ARMS",
    "ATHD",      "ACF",  "AUNB", "VKF", "W",    "VAR",  "VA",  "PF",   "DPF",  "TAN"};

}  // namespace

std::string_view quantityCaption(Quantity quantity) {
  return kQuantityCaptions[static_cast<std::size_t>(quantity)];
}

std::optional<Quantity> quantityFromCaption(std::string_view caption) {
  const auto found = std::find(kQuantityCaptions.begin(), kQuantityCaptions.end(), caption);
  if (found == kQuantityCaptions.end()) return std::nullopt;
  return static_cast<Quantity>(found - kQuantityCaptions.begin());
}

std::optional<Wiring> wiringFromIndex(int index) {
  const auto* choice = index >= 0 ? kWiringChoices.atItem(index) : nullptr;
  return choice != nullptr ? choice->value : std::nullopt;
}

std::optional<Firmware> firmwareFromIndex(int index) {
  const auto* choice = index >= 0 ? kFirmwareChoices.atItem(index) : nullptr;
  return choice != nullptr ? choice->value : std::nullopt;
}

int phaseFactor(std::optional<Wiring> wiring) {
  if (!wiring) return 0;
  switch (*wiring) {
    case Wiring::SinglePhase:
      return 1;
    case Wiring::TwoPhase:
      return 2;
    case Wiring::ThreePhase3Wire:
    case Wiring::ThreePhase4Wire:
      return 3;
  }
  return 0;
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
  const std::int64_t n = phaseFactor(selection.wiring);
  std::int64_t total = 0;

  for (Quantity single : {Frequence, VUNB, AUNB})
    if (q[single]) total += 1;

  for (Quantity perPhase :
       {URMS, UTHD, UCF, VRMS, VTHD, AKF, VFLK, ARMS, ATHD, ACF, VKF, PF, DPF, TAN})
    if (q[perPhase]) total += n;

  // Versions 1.5 and later also record the neutral current on three-phase 4 wire.
  if (q[ARMS] && selection.firmware == Firmware::V15OrLater &&
      selection.wiring == Wiring::ThreePhase4Wire)
    total += 1;

  for (Quantity power : {W, VAR, VA})
    if (q[power]) total += 2 * n;

  for (const HarmonicGroup* group : {&selection.harm1, &selection.harm2})
    if (group->enabled) total += n * rankCount(group->low, group->high, group->oddOnly);

  // Each term is at most 3 * 2^32, so the sum stays far inside 64 bits.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t boundAfterMove(std::int32_t moved, std::int32_t other, bool movedIsLow) {
  const bool crossed = movedIsLow ? moved > other : moved < other;
  return crossed ? other : moved;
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

std::optional<std::string> durationText(std::uint32_t seconds,
                                        std::optional<lang::Language> language) {
  if (!language) return std::nullopt;
  const auto days = static_cast<unsigned>(seconds / 86400);  // at most 49710
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%u%s+%02u:%02u:%02u", days,
                lang::translation(lang::TextId::durationDays, *language), seconds / 3600 % 24,
                seconds / 60 % 60, seconds % 60);
  return std::string(buffer);
}

std::optional<std::string> endText(std::chrono::local_seconds start, std::uint32_t seconds,
                                   std::optional<lang::Language> language) {
  if (!language) return std::nullopt;
  return dates::dateTimeText(start + std::chrono::seconds{seconds}, *language);
}

}  // namespace calc
