// What the calculator shows when it opens, for the tests of every program that opens on it or
// comes back to it. The first device type with no memory used leaves 32 free blocks; Frequence
// alone takes one value per record; at the one-second period, 32667 records fit in the first free
// block and 32767 in each of the 31 others: 1048444 seconds, 12 days 03:14:04. The end follows the
// start date: from the default start, 1 January 2005 00:00:00, it is 13 January 2005 03:14:04;
// from the tests' usual clock (kMarch2007 in clock_reading.h), 17 March 2007 12:18:07.
#pragma once

#include <cstdint>

namespace opening {

inline constexpr std::int32_t kFreeBlocks = 32;
inline constexpr std::int32_t kValuesPerRecord = 1;
inline constexpr std::int32_t kPeriod = 1;
inline constexpr std::uint32_t kSeconds = 1048444;

// The duration in each language.
inline constexpr const char* kDurationFrench = "12Jours +03:14:04";
inline constexpr const char* kDurationEnglish = "12Days+03:14:04";
inline constexpr const char* kDurationGerman = "12Tages+03:14:04";

// The end from the default start, month first (English) and day first (French, German).
inline constexpr const char* kEndFromDefaultStart = "01/13/05 03:14:04";
inline constexpr const char* kEndFromDefaultStartDayFirst = "13/01/05 03:14:04";

// The start the window opens on at the tests' usual clock, in English, and the end that follows.
inline constexpr const char* kStartAtTestClock = "03/05/07 09:04:03";
inline constexpr const char* kEndAtTestClock = "03/17/07 12:18:07";
inline constexpr const char* kEndAtTestClockDayFirst = "17/03/07 12:18:07";

// The fields of figures the window opens on, whatever the clock, by control name: the device
// type and what it keeps, the harmonic bounds, the period and the duration (in English).
struct Field {
  const char* name;
  const char* text;
};
inline constexpr Field kFields[] = {
    {"eType", "K306"},       {"eNbTrans", "50"},
    {"eNbEcrans", "12"},     {"eNbAlarmes", "4096"},
    {"csPINeHarm1low", "0"}, {"csPINeHarm1high", "50"},
    {"csPINeHarm2low", "0"}, {"csPINeHarm2high", "50"},
    {"csPINePeriode", "1"},  {"eDuree", kDurationEnglish},
};

}  // namespace opening
