// A plan: every setting of a recording as the window's controls hold them (device type, used
// share, what one record holds, period), and what follows from them for the planning answers: the
// recording time, the plan in one line of words and a key that names it.
#pragma once

#include <cstdint>
#include <string>

#include "calc/capacity.h"
#include "calc/choices.h"
#include "lang/language.h"

namespace calc {

// The window's start-up settings by default.
struct Plan {
  const DeviceType* deviceType = kDeviceTypeChoices.start().value;
  std::int32_t usedPercent = kStartUsedPercent;
  RecordSelection selection = kStartSelection;
  std::int32_t period = kPeriodChoices.start().value;
};

// The free blocks, values per record and recording seconds of the plan, as the window computes
// them.
std::int32_t freeBlocksOf(const Plan& plan);
std::int32_t valuesPerRecordOf(const Plan& plan);
std::uint32_t recordingSecondsOf(const Plan& plan);

// The captions of the two harmonic groups' boxes, "Harm1" and "Harm2", the same in every language.
inline constexpr std::array<const char*, 2> kHarmonicGroupCaptions{"Harm1", "Harm2"};

// The plan in one line of `language`: "K306, 0 % used; Three-phase 4 wire; Versions 1.5 and later;
// recorded: Frequence, URMS; Harm1 odd ranks 1 to 49; period 60 s". The wiring and the firmware
// are named by their items ("no wiring" when none is selected), each enabled harmonic group by its
// ranks; a group that is off is left out.
std::string settingsText(const Plan& plan, lang::Language language);

// A name for the plan made of its settings alone, the same for the same settings in any language
// and different for any other: "K306_0_three4_1.5_00001_off_off_1" (device type, used percent,
// wiring, firmware, the ticked quantities as bits in hexadecimal, Frequence the lowest, each
// harmonic group as "off" or "LOW-HIGH" or "LOW-HIGH-odd", period). Letters, digits, '_', '-' and
// '.' only, so that it can stand in any identifier or file name a calendar makes of it.
std::string planKey(const Plan& plan);

}  // namespace calc
