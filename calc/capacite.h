// Capacity of a recording: how many value slots one record takes, which integration periods the
// recorder allows, how many memory blocks are free, how long the recording lasts and when the
// memory is full. Plain functions of plain values: no window, no clock, no state.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace calc {

// The twenty recordable quantities, in the order of their check boxes in the window.
enum Quantity : int {
  Frequence, URMS, UTHD, UCF, VRMS, VTHD, AKF, VUNB, VFLK, ARMS,
  ATHD, ACF, AUNB, VKF, W, VAR, VA, PF, DPF, TAN,
  QuantityCount
};

// One harmonic group: its enabling box, its odd-only box and its two rank bounds as the spin
// edits read them (normally 0 to 50, but typed text may hold any 32-bit value until it is clamped).
struct HarmonicGroup {
  bool enabled = false;
  bool oddOnly = false;
  std::int32_t low = 0;
  std::int32_t high = 50;
};

struct RecordSelection {
  int wiringIndex = 3;    // -1 none, 0 single-phase, 1 two-phase, 2 three-phase 3 wire, 3 three-phase 4 wire
  int firmwareIndex = 1;  // -1 none, 0 versions 1.4 and lower, 1 versions 1.5 and later
  std::array<bool, QuantityCount> quantities{};  // ticked quantities, indexed by Quantity
  HarmonicGroup harm1;
  HarmonicGroup harm2;
};

// Phase factor of a wiring: index + 1 up to three-phase 3 wire, 3 for three-phase 4 wire, 0 for none.
int phaseFactor(int wiringIndex);

// Ranks a harmonic group counts: every rank from low to high, or only the odd ones.
std::int64_t rankCount(std::int32_t low, std::int32_t high, bool oddOnly);

// Value slots one record takes. Computed in 64 bits; a total beyond the 32-bit range (bounds typed
// far past 50) is capped at INT32_MAX, which leaves no room for a single record either way.
std::int32_t valuesPerRecord(const RecordSelection& selection);

// The integration periods the recorder allows, in seconds.
inline constexpr std::array<std::int32_t, 8> kAllowedPeriods{1, 5, 20, 60, 120, 300, 600, 900};
bool isAllowedPeriod(std::int32_t seconds);
// The period a value read from the period field becomes: allowed periods stay, one above or below
// an allowed period moves on to the next one in that direction, anything else falls back to 1.
std::int32_t snapPeriod(std::int32_t value);

// Memory blocks of the two device types.
inline constexpr std::int32_t kBlocksK306 = 32;
inline constexpr std::int32_t kBlocksK304 = 15;
// Free blocks for a device of `memoryBlocks` blocks whose memory is `usedPercent` percent used.
std::int32_t freeBlocks(std::int32_t memoryBlocks, std::int32_t usedPercent);

// Seconds of recording that fit in `freeBlocks` blocks, one record of `valuesPerRecord` slots every
// `periodSeconds`: 32667 slots in the first free block, 32767 in each further one, and no record
// straddles two blocks. Taken modulo 2^32 like the recorder software's own 32-bit arithmetic.
std::uint32_t recordingSeconds(std::int32_t freeBlocks, std::int32_t valuesPerRecord,
                               std::int32_t periodSeconds);

// "12Days+03:14:04" and its French and German forms; no text for a language other than 0, 1, 2.
std::optional<std::string> durationText(std::uint32_t seconds, int language);

// The date-time `seconds` after `start`, as "dd/mm/yy hh:nn:ss" (month first in English);
// empty for a language other than 0, 1, 2.
std::string endText(std::chrono::local_seconds start, std::uint32_t seconds, int language);

}  // namespace calc
