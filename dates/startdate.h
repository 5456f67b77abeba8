// The date-time text of the start and end date fields, "dd/mm/yy hh:mn:ss" (month first in
// English), two characters per field: its one writer, and its reader for the start date field,
// the year of the clock's current century. Plain functions: the language, the clock year and the
// current time are parameters.
#pragma once

#include "lang/language.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dates {

// Day 0 of the recorder software's date values: 30 December 1899 00:00.
inline constexpr std::chrono::local_days kEpoch{std::chrono::year{1899} / 12 / 30};

// The start date the field falls back to when its text cannot be read: 1 January 2005 00:00:00 in
// the clock's century, the same text in every language.
inline constexpr std::string_view kDefaultStartText = "01/01/05 00:00:00";

// The characters of a complete start date text: 17.
inline constexpr std::size_t kStartTextLength = kDefaultStartText.size();

enum class ReadOutcome { Incomplete, Rejected, Accepted };

// "Incomplete", "Rejected" or "Accepted", for messages.
const char* outcomeName(ReadOutcome outcome);

struct StartDateReading {
  ReadOutcome outcome = ReadOutcome::Incomplete;
  std::chrono::local_seconds value{};  // meaningful only when outcome is Accepted
};

// Reads a start date text (UTF-8; characters counted as the user sees them) in the order of
// `language` (month first in English; day first in the other languages and with no language),
// the century taken from `clockYear`. Fewer than 17 characters: Incomplete. More than 17:
// Rejected. Exactly 17: six fields of two characters at positions 1, 4, 7, 10, 13 and 16 (the
// characters between are not looked at), each read by text::readInteger, then checked against
// the calendar: Accepted with the date-time, or Rejected. The year is 100 * floor(clockYear /
// 100) + yy, for any clock year.
StartDateReading LireDateDebut(std::string_view text, std::optional<lang::Language> language,
                               int clockYear);

// The date-time text of `moment`: "dd/mm/yy hh:mm:ss" in French and German, "mm/dd/yy hh:mm:ss"
// in English, every field on two digits, yy being twoDigitYear of the year, so that LireDateDebut
// reads it back in any clock year of the same century. The Today button and the end date both
// write through it. The moment must fall within the years the calendar types hold (-32767 to
// 32767).
std::string dateTimeText(std::chrono::local_seconds moment, lang::Language language);

// The start date text the Today button writes for the clock's time `now`: its dateTimeText; no
// text with no language.
std::optional<std::string> TexteDateDebut(std::chrono::local_seconds now,
                                          std::optional<lang::Language> language);

// The two-digit year for a clock year: the year modulo 100, always 0 to 99 (2100 gives 0, 1999
// gives 99, -1 gives 99), so the text the Today button writes always reads back.
int twoDigitYear(int year);

}  // namespace dates
