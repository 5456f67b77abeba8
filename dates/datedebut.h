// Reading and writing the start date field: "dd/mm/yy hh:mn:ss" (month first in English), two
// characters per field, the year of the clock's current century. Plain functions: the language
// and the clock year are parameters.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dates {

// Day 0 of the recorder software's date values: 30 December 1899 00:00.
inline constexpr std::chrono::local_days kEpoch{std::chrono::year{1899} / 12 / 30};

// A date-time as the recorder software counts it: days since kEpoch, the fraction being the time.
double toDays(std::chrono::local_seconds t);

enum class Lecture { Incomplete, Rejected, Accepted };

struct DateLue {
  Lecture outcome = Lecture::Incomplete;
  std::chrono::local_seconds value{};  // meaningful only when outcome is Accepted
};

// Reads a start date text (UTF-8; characters counted as the user sees them) in the order of
// `language` (1 month first, any other value day first), the century taken from `clockYear`.
DateLue LireDateDebut(std::string_view text, int language, int clockYear);

// The start date text for the six fields; yy is the two-digit year. No text for a language other
// than 0, 1, 2.
std::optional<std::string> TexteDateDebut(int day, int month, int yy, int hour, int minute,
                                          int second, int language);

// The two-digit year the Today button writes for a clock year: the year modulo 100.
int deuxChiffresAnnee(int year);

}  // namespace dates
