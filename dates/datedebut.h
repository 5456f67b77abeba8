// Reading and writing the start date field: "dd/mm/yy hh:mn:ss" (month first in English), two
// characters per field, the year of the clock's current century. Plain functions: the language
// and the clock year are parameters.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dates {

// Day 0 of the recorder software's date values: 30 December 1899 00:00.
inline constexpr std::chrono::local_days kEpoch{std::chrono::year{1899} / 12 / 30};

// A date-time as the recorder software counts it: days since kEpoch, the fraction being the time.
// Computed as D + (time of day) / 86400 with D the whole days from kEpoch to the date, so the
// value grows steadily with time on both sides of kEpoch (a time before kEpoch gives a negative
// D plus a positive fraction).
double toDays(std::chrono::local_seconds t);

enum class Lecture { Incomplete, Rejected, Accepted };

// "Incomplete", "Rejected" or "Accepted", for messages.
const char* outcomeName(Lecture outcome);

struct DateLue {
  Lecture outcome = Lecture::Incomplete;
  std::chrono::local_seconds value{};  // meaningful only when outcome is Accepted
};

// Reads a start date text (UTF-8; characters counted as the user sees them) in the order of
// `language` (1 month first, any other value day first), the century taken from `clockYear`.
// Fewer than 17 characters: Incomplete. More than 17: Rejected. Exactly 17: six fields of two
// characters at positions 1, 4, 7, 10, 13 and 16 (the characters between are not looked at),
// each read by readInteger, then checked against the calendar: Accepted with the date-time, or
// Rejected. The year is 100 * floor(clockYear / 100) + yy, for any clock year.
DateLue LireDateDebut(std::string_view text, int language, int clockYear);

// The start date text for the six fields; yy is the two-digit year. Each number is written in
// decimal with a "0" in front when it is 9 or less (so 100 and more give three digits or more).
// French (0) and German (2) day/month/yy hh:mm:ss, English (1) month/day/yy hh:mm:ss; no text
// for any other language.
std::optional<std::string> TexteDateDebut(int day, int month, int yy, int hour, int minute,
                                          int second, int language);

// The two-digit year the Today button writes for a clock year: the year modulo 100, always 0 to
// 99 (2100 gives 0, 1999 gives 99, -1 gives 99), so the text it writes always reads back.
int deuxChiffresAnnee(int year);

// The integer a typed field holds: leading blanks (' ') are skipped, then come either a "+" or
// "-" sign and decimal digits, or a "$", "x", "X", "0x" or "0X" prefix and hexadecimal digits of
// either case, or plain decimal digits; nothing may follow, not even a blank. Decimal values
// outside the 32-bit signed range fail. Hexadecimal digits give a 32-bit pattern: "$FFFFFFFF" is
// -1 and "$80000000" is INT32_MIN; leading zeros are free, a value needing more than 32 bits fails.
std::optional<std::int32_t> readInteger(std::string_view text);

// A UTF-8 text cut into the characters the user sees. A character is one code point with the
// marks that attach to it: combining marks (U+0300-036F, U+1AB0-1AFF, U+1DC0-1DFF, U+20D0-20FF,
// U+FE20-FE2F), variation selectors (U+FE00-FE0F, U+E0100-E01EF), emoji skin tones
// (U+1F3FB-1F3FF), tag characters (U+E0020-E007F), the zero-width joiner U+200D and the code
// point that follows a joiner. Each byte that does not belong to well-formed UTF-8 is a
// character of its own (marks that follow it attach to it, as they would to the replacement
// character shown in its place). The pieces point into `text`.
std::vector<std::string_view> splitCharacters(std::string_view text);

// A month-first text put into day-first order: characters 4 to 6, then 1 to 3, then 7 to the
// end, each piece cut short where the text ends. The number of characters never changes.
std::string monthFirstToDayFirst(std::string_view text);

}  // namespace dates
