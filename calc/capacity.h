// Capacity of a recording: how many value slots one record takes, which integration periods the
// recorder allows, how many memory blocks are free, how long the recording lasts and when the
// memory is full. Plain functions of plain values: no window, no clock, no state.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace calc {

// The twenty recordable quantities, in the order of their check boxes in the window.
// clang-format off
enum Quantity : int {
  Frequence, URMS, UTHD, UCF, VRMS, VTHD, AKF, VUNB, VFLK, ARMS,
  ATHD, ACF, AUNB, VKF, W, VAR, VA, PF, DPF, TAN,
  QuantityCount
};
// clang-format on

// A quantity's caption, as on its check box ("Frequence", "URMS", ... "TAN"), and back.
std::string_view quantityCaption(Quantity quantity);
std::optional<Quantity> quantityFromCaption(std::string_view caption);

// The wiring of the measured network, valued as the wiring box's items are ordered.
enum class Wiring { SinglePhase, TwoPhase, ThreePhase3Wire, ThreePhase4Wire };
// The firmware generation, valued as the firmware box's items are ordered.
enum class Firmware { V14OrLower, V15OrLater };

// The wiring or firmware of a box's item index; none for -1 (no item selected) or past the list.
std::optional<Wiring> wiringFromIndex(int index);
std::optional<Firmware> firmwareFromIndex(int index);

// The lowest and the highest harmonic rank a group's bound may take.
inline constexpr std::int32_t kLowestRank = 0;
inline constexpr std::int32_t kHighestRank = 50;

// One harmonic group: its enabling box, its odd-only box and its two rank bounds as the spin
// edits read them (normally 0 to 50, but typed text may hold any 32-bit value until it is clamped).
// By default the group is off and spans every rank.
struct HarmonicGroup {
  bool enabled = false;
  bool oddOnly = false;
  std::int32_t low = kLowestRank;
  std::int32_t high = kHighestRank;
};

// What one record holds. No wiring or no firmware stands for a box with no item selected.
struct RecordSelection {
  std::optional<Wiring> wiring = Wiring::ThreePhase4Wire;
  std::optional<Firmware> firmware = Firmware::V15OrLater;
  std::array<bool, QuantityCount> quantities{};  // ticked quantities, indexed by Quantity
  HarmonicGroup harm1;
  HarmonicGroup harm2;
};

// Phase factor of a wiring: 1 single-phase, 2 two-phase, 3 for both three-phase wirings, 0 for
// none.
int phaseFactor(std::optional<Wiring> wiring);
// Ranks a harmonic group counts: every rank r with low <= r <= high, or only the odd ones among
// them (1..49 gives 25, 3..3 gives 1, 4..4 gives 0). Exact for any pair of 32-bit bounds, negative
// ones included; 0 when high < low.
std::int64_t rankCount(std::int32_t low, std::int32_t high, bool oddOnly);

// The harmonic bound-order rule: when a group's two bounds cross, the bound just moved yields.
// Returns the value the moved bound keeps: `other` when it crossed it, else `moved`.
std::int32_t boundAfterMove(std::int32_t moved, std::int32_t other, bool movedIsLow);

// Value slots one record takes, 0 or more: 1 for Frequence, VUNB and AUNB; n (the phase factor) for
// each per-phase quantity, ARMS taking one more on three-phase 4 wire with versions 1.5 and later;
// 2n for W, VAR and VA; n x its rank count for each enabled harmonic group. Computed in 64 bits; a
// total beyond the 32-bit range (bounds typed far past 50) is capped at INT32_MAX, which leaves no
// room for a single record either way.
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

// The two device types, first the one the window opens on, with the figures shown beside them:
// the type's name, the transients and screens it keeps, and its memory blocks.
struct DeviceType {
  const char* name;
  const char* transients;
  const char* screens;
  std::int32_t memoryBlocks;
};
inline constexpr std::array<DeviceType, 2> kDeviceTypes{{
    {"K306", "50", "12", kBlocksK306},
    {"K304", "0", "8", kBlocksK304},
}};
// The alarms either type keeps.
inline constexpr const char* kAlarms = "4096";
// Free blocks for a device of `memoryBlocks` blocks whose memory is `usedPercent` percent used:
// T x (100 - p) / 100, truncated. p is taken within 0..100 and a negative T as 0, so the result
// lies between 0 and T.
std::int32_t freeBlocks(std::int32_t memoryBlocks, std::int32_t usedPercent);

// Seconds of recording that fit in `freeBlocks` blocks, one record of `valuesPerRecord` slots every
// `periodSeconds`: 32667 slots in the first free block, 32767 in each further one, and no record
// straddles two blocks. Taken modulo 2^32 like the recorder software's own 32-bit arithmetic
// (any arguments are accepted: no free block or no value per record gives 0).
std::uint32_t recordingSeconds(std::int32_t freeBlocks, std::int32_t valuesPerRecord,
                               std::int32_t periodSeconds);

// "12Days+03:14:04" and its French ("12Jours +03:14:04") and German ("12Tages+03:14:04") forms:
// days without limit, then hours, minutes and seconds on two digits. No text without a language.
std::optional<std::string> durationText(std::uint32_t seconds,
                                        std::optional<lang::Language> language);

// The date-time `seconds` after `start`, exact to the second, in the start date's text
// (dates::dateTimeText): "dd/mm/yy hh:nn:ss" (French, German) or "mm/dd/yy hh:nn:ss" (English), yy
// being the year modulo 100; no text without a language. The end must fall within the years the
// calendar types hold (-32767 to 32767), which any start from a two-digit year does by far.
std::optional<std::string> endText(std::chrono::local_seconds start, std::uint32_t seconds,
                                   std::optional<lang::Language> language);

}  // namespace calc
