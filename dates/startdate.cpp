// The date-time text: writing it from the calendar fields; reading the start date from the typed
// text's characters, the field integers, the calendar checks and the day count. Calendar arithmetic
// is done on 64-bit integers because the clock year may be any int, beyond the range of
// std::chrono::year.
#include "dates/startdate.h"

#include "dates/floordiv.h"
#include "text/characters.h"
#include "text/integer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace dates {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1 January 1970 to a proleptic Gregorian date (Howard Hinnant's days_from_civil),
// exact for any year an int64 can carry without the day count overflowing.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);                 // [0, 399]
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
  static constexpr std::array<int, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeapYear(y) ? 29 : kLengths[static_cast<std::size_t>(m - 1)];
}

// The characters of a month-first text in day-first order: 4 to 6, then 1 to 3, then 7 to the
// end, each piece cut short where the text ends. Moving whole characters keeps their number:
// joining them and cutting again could glue a mark or a stray byte to a new neighbour.
std::vector<std::string_view> inDayFirstOrder(const std::vector<std::string_view>& characters) {
  std::vector<std::string_view> reordered;
  reordered.reserve(characters.size());
  const auto piece = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < characters.size(); ++k)
      reordered.push_back(characters[k]);
  };
  piece(3, 6);
  piece(0, 3);
  piece(6, characters.size());
  return reordered;
}

}  // namespace

StartDateReading LireDateDebut(std::string_view text, std::optional<lang::Language> language,
                               int clockYear) {
  auto characters = text::splitCharacters(text);
  if (language && lang::writesMonthFirst(*language)) characters = inDayFirstOrder(characters);
  if (characters.size() < kStartTextLength) return {ReadOutcome::Incomplete, {}};
  if (characters.size() > kStartTextLength) return {ReadOutcome::Rejected, {}};

  // Day, month, yy, hour, minute, second: two characters each, starting at these positions.
  static constexpr std::array<std::size_t, 6> kFieldStarts{0, 3, 6, 9, 12, 15};
  std::array<std::int32_t, 6> fields{};
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::size_t at = kFieldStarts[f];
    std::string field(characters[at]);
    field += characters[at + 1];
    const auto value = text::readInteger(field);
    if (!value || *value < 0) return {ReadOutcome::Rejected, {}};
    fields[f] = *value;
  }
  const auto [day, month, yy, hour, minute, second] = fields;

  const std::int64_t year = 100 * floorDiv(clockYear, 100) + yy;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return {ReadOutcome::Rejected, {}};
  }

  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return {ReadOutcome::Accepted, std::chrono::local_seconds{std::chrono::seconds{seconds}}};
}

std::string dateTimeText(std::chrono::local_seconds moment, lang::Language language) {
  using namespace std::chrono;
  const local_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{moment - day};
  const auto dayNumber = static_cast<unsigned>(date.day());
  const auto monthNumber = static_cast<unsigned>(date.month());
  const bool monthFirst = lang::writesMonthFirst(language);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02d %02d:%02d:%02d",
                monthFirst ? monthNumber : dayNumber, monthFirst ? dayNumber : monthNumber,
                twoDigitYear(static_cast<int>(date.year())), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return std::string(buffer);
}

std::optional<std::string> TexteDateDebut(std::chrono::local_seconds now,
                                          std::optional<lang::Language> language) {
  if (!language) return std::nullopt;
  return dateTimeText(now, *language);
}

int twoDigitYear(int year) { return static_cast<int>(floorMod(year, 100)); }

const char* outcomeName(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Incomplete:
      return "Incomplete";
    case ReadOutcome::Rejected:
      return "Rejected";
    case ReadOutcome::Accepted:
      return "Accepted";
  }
  return "?";
}

}  // namespace dates
