// Start date engine: the floor division of calendar arithmetic, reading typed texts in each
// language and clock century, writing the Today text, and the round trip between the two.
#include "dates/clock.h"
#include "dates/floordiv.h"
#include "dates/startdate.h"

#include "lang/language.h"

#include "time_zone.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using dates::ReadOutcome;

// The expected instant, computed through <chrono>'s own calendar. Years outside the range of
// std::chrono::year are brought into it by whole 400-year cycles of 146097 days.
local_seconds at(std::int64_t y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  // Floor division by 400 keeps every day inside a cycle of std::chrono's calendar. For y = -1,
  // truncating division gives 0 with remainder -1, so cycles is lowered to -1. That leaves inCycle
  // = 399, which is shifted back by one cycle.
  std::int64_t cycles = y / 400;
  if (y % 400 < 0) --cycles;
  // inCycle is always in 0..399, so year{inCycle} is valid whatever y is, even INT_MAX or INT_MIN
  // centuries.
  const auto inCycle = static_cast<int>(y - cycles * 400);
  // A Gregorian 400-year cycle has exactly 146097 days, so moving by whole cycles keeps the
  // leap-year pattern. Year 0 and year -400 both land on the same place in the cycle.
  const local_days day = local_days{year{inCycle} / m / d} + days{cycles * 146097};
  return day + hours{hh} + minutes{mm} + seconds{ss};
}

// The recorder software's value of a date-time: days since 30 December 1899, the fraction being
// the time of day.
double recorderDays(local_seconds t) {
  // The difference is in seconds and is negative for instants before the epoch.
  const auto fromEpoch = t - local_seconds{local_days{year{1899} / 12 / 30}};
  // Whole days become the integer part and the time of day becomes the fraction. For example, 31
  // December 2005 at 23:59:59 gives 38717 + 86399/86400.
  return static_cast<double>(fromEpoch.count()) / 86400.0;
}

// Reading and writing with the language box's index (-1 or any other number: no language).
dates::StartDateReading read(const std::string& text, int language, int clockYear) {
  // Per the cases below, index 0 is French (day first), 1 is English (month first) and 2 is German
  // (day first). clockYear supplies the century for the two-digit year.
  return dates::LireDateDebut(text, lang::languageFromIndex(language), clockYear);
}
std::optional<std::string> todayText(local_seconds now, int language) {
  // An empty optional comes back when the index names no language, as the Table cases for -1 and 3
  // show.
  return dates::TexteDateDebut(now, lang::languageFromIndex(language));
}

// ---------------------------------------------------------------------------------------------
// Floor division

TEST(FloorDiv, RoundsTowardMinusInfinityWithTheRemainderThatGoesWithIt) {
  // Each row is the expected floorDiv quotient and floorMod remainder for a over b.
  struct Case {
    std::int64_t a, b, quotient, remainder;
  };
  // The extremes check that neither the quotient nor the remainder overflows at the edges of
  // std::int64_t.
  constexpr std::int64_t kMin = INT64_MIN;
  constexpr std::int64_t kMax = INT64_MAX;
  // The remainder takes the sign of the divisor. For -7 div 2 the quotient is -4 and the remainder
  // 1, since 2 * -4 + 1 = -7, where truncating division would give -3 and -1.
  const Case cases[] = {
      {7, 2, 3, 1},
      {-7, 2, -4, 1},
      {7, -2, -4, -1},
      {-7, -2, 3, -1},
      {-8, 2, -4, 0},
      {8, -2, -4, 0},
      {0, 7, 0, 0},
      {0, -7, 0, 0},
      {99, 100, 0, 99},
      {-1, 100, -1, 99},  // year -1 lies in century -1
      {-100, 100, -1, 0},
      {-101, 100, -2, 99},
      {-1, 400, -1, 399},  // the 400-year era before year 0
      {kMax, 1, kMax, 0},
      {kMin, 1, kMin, 0},
      {kMin, 2, kMin / 2, 0},
      {kMin + 1, 2, kMin / 2, 1},
      {kMax, -1, -kMax, 0},
      {kMin, kMax, -2, kMax - 1},  // a remainder whose product b * quotient would overflow
      {kMax, kMin, -1, -1},
      {-1, kMax, -1, kMax - 1},
      {1, kMin, -1, kMin + 1},
  };
  for (const Case& c : cases) {
    // The streamed operands name the failing row, since the table has no names.
    EXPECT_EQ(dates::floorDiv(c.a, c.b), c.quotient) << c.a << " div " << c.b;
    EXPECT_EQ(dates::floorMod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;
  }
}

// Over a grid of small values: a = b * q + r with r of b's sign and below it in size.
TEST(FloorDiv, QuotientAndRemainderRebuildTheDividend) {
  // The grid has 2001 dividends by 26 non-zero divisors, small enough that b * q + r cannot
  // overflow.
  for (std::int64_t a = -1000; a <= 1000; ++a) {
    for (std::int64_t b = -13; b <= 13; ++b) {
      if (b == 0) continue;
      const std::int64_t q = dates::floorDiv(a, b);
      const std::int64_t r = dates::floorMod(a, b);
      // ASSERT stops at the first bad pair, rather than flooding the output over tens of thousands
      // of checks.
      ASSERT_EQ(b * q + r, a) << a << ", " << b;
      // The remainder lies in [0, b) for a positive divisor and in (b, 0] for a negative one.
      ASSERT_TRUE(b > 0 ? (r >= 0 && r < b) : (r <= 0 && r > b)) << a << ", " << b << ": " << r;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the start date

struct ReadCase {
  // The name is printed with each failure to tell rows apart.
  const char* name;
  std::string text;
  int language;
  // The clock year whose century the two-digit year is read in.
  int clockYear;
  ReadOutcome outcome;
  // Left at the epoch for rows that expect a rejection or an incomplete text.
  local_seconds value{};  // checked only when accepted
};

void checkReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    // The language index goes through the same read wrapper as every other test.
    const dates::StartDateReading got = read(c.text, c.language, c.clockYear);
    // The message shows the text, language index and clock year, so a failing row can be replayed
    // by hand.
    EXPECT_EQ(got.outcome, c.outcome)
        << c.name << ": \"" << c.text << "\" L=" << c.language << " Y=" << c.clockYear << " gave "
        << outcomeName(got.outcome) << ", expected " << outcomeName(c.outcome);
    // The value is compared only when both outcomes are Accepted, so an outcome mismatch is
    // reported once and not again as a wrong value.
    if (c.outcome == ReadOutcome::Accepted && got.outcome == ReadOutcome::Accepted) {
      EXPECT_EQ(got.value, c.value)
          << c.name << ": \"" << c.text << "\" read as " << got.value.time_since_epoch().count()
          << " s, expected " << c.value.time_since_epoch().count() << " s";
    }
  }
}

// These one-letter aliases keep each table row on one line.
constexpr auto A = ReadOutcome::Accepted;
constexpr auto R = ReadOutcome::Rejected;
constexpr auto I = ReadOutcome::Incomplete;

TEST(LireDateDebut, DocumentedCases) {
  // Only 17 characters are read, with the year taken in the clock's century. "99" under clock year
  // 2024 gives 2099, not 1999. A four-digit year makes the text too long and is rejected. "$A" is
  // read as hexadecimal 10, and the separator characters are not checked.
  checkReads({
      {"English month first", "12/31/05 23:59:59", 1, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"French day first", "31/12/05 23:59:59", 0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"German day first", "31/12/05 23:59:59", 2, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"French reads month 31", "12/31/05 23:59:59", 0, 2024, R},
      {"English month 13", "13/01/05 00:00:00", 1, 2024, R},
      {"April 31", "31/04/05 10:00:00", 0, 2024, R},
      {"29 February 2008", "29/02/08 12:00:00", 0, 2024, A, at(2008, 2, 29, 12)},
      {"29 February 2005", "29/02/05 12:00:00", 0, 2024, R},
      {"hour 24", "24/12/05 24:00:00", 0, 2024, R},
      {"day 0", "00/01/05 00:00:00", 0, 2024, R},
      {"letters in the day", "ab/12/05 10:00:00", 0, 2024, R},
      {"separators not looked at", "31.12.05 23h59m59", 0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"blank-padded fields", " 1/ 2/ 3  4: 5: 6", 0, 2024, A, at(2003, 2, 1, 4, 5, 6)},
      {"hexadecimal day", "$A/01/05 00:00:00", 0, 2024, A, at(2005, 1, 10)},
      {"negative day", "-1/01/05 00:00:00", 0, 2024, R},
      {"99 is this century", "01/01/99 00:00:00", 0, 2024, A, at(2099, 1, 1)},
      {"16 characters", "31/12/05 23:59:5", 0, 2024, I},
      {"the 17th character typed", "31/12/05 23:59:59", 0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"four-digit year", "31/12/2005 23:59:59", 0, 2024, R},
      {"no language reads day first", "31/12/05 23:59:59", -1, 2024, A,
       at(2005, 12, 31, 23, 59, 59)},
      {"no language rejects month first", "12/31/05 23:59:59", -1, 2024, R},
      {"clock year 2105", "01/01/05 00:00:00", 1, 2105, A, at(2105, 1, 1)},
      {"layout text at start-up", "01/01/01 00:00:00", 1, 2024, A, at(2001, 1, 1)},
  });
}

TEST(LireDateDebut, DefaultTextAcceptedForEveryLanguageAndClockYear) {
  // The clock years cover century edges, negative years, the limits of std::chrono::year and of
  // int. The century arithmetic must neither overflow nor round towards zero for any of them.
  const int clockYears[] = {2000, 2024, 2099, 2100,  1999,  1,      0,       -1,
                            -99,  -100, -101, 32767, 32768, -32768, INT_MAX, INT_MIN};
  // "01/01/05" reads the same day first or month first, so every language index, known or not,
  // must accept it.
  const int languages[] = {-1, 0, 1, 2, 3, INT_MIN, INT_MAX};
  // Worked through the expression for century: y = -1 gives -((1 + 99) / 100) = -1, so year -95. y
  // = -101 gives -2, so year -195. For INT_MIN the cast to 64 bits comes before the negation, so
  // it cannot overflow.
  for (int y : clockYears) {
    // 100 * floor(y / 100) + 5, worked out independently of the engine.
    const std::int64_t century = y >= 0 ? y / 100 : -((-static_cast<std::int64_t>(y) + 99) / 100);
    // at() reaches years far outside std::chrono::year by its 400-year cycles, as needed for
    // INT_MAX and INT_MIN.
    const local_seconds expected = at(century * 100 + 5, 1, 1);
    for (int l : languages) {
      const auto got = read("01/01/05 00:00:00", l, y);
      ASSERT_EQ(got.outcome, ReadOutcome::Accepted) << "clock year " << y << ", language " << l;
      // One mismatch is reported per clock year and language, after the outcome assertion has
      // passed.
      EXPECT_EQ(got.value, expected) << "clock year " << y << ", language " << l;
    }
  }
}

// These check the read instant against the recorder's day count, as known values and not through
// <chrono>.
TEST(LireDateDebut, DayCountMatchesTheRecorderValues) {
  struct Case {
    const char* text;
    int language;
    double days;
  };
  // 29 February 2008 at noon is 39507.5 days: half a day past midnight of day 39507.
  const Case cases[] = {
      {"12/31/05 23:59:59", 1, 38717 + 86399 / 86400.0},
      {"01/01/05 00:00:00", 0, 38353},
      {"01/01/01 00:00:00", 1, 36892},
      {"29/02/08 12:00:00", 0, 39507.5},
      {"05/03/07 09:04:03", 0, 39146 + 32643 / 86400.0},
      {"30/12/99 00:00:00", 0, 0},  // clock year 1899 below: day 0 itself
  };
  for (const Case& c : cases) {
    // Only the day-0 row reads "99" in the 1800s. Clock year 1899 puts it on 30 December 1899,
    // while every other row uses 2024.
    const int clockYear = c.days == 0 ? 1899 : 2024;
    const auto got = read(c.text, c.language, clockYear);
    ASSERT_EQ(got.outcome, ReadOutcome::Accepted) << c.text;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for the division by 86400.
    EXPECT_DOUBLE_EQ(recorderDays(got.value), c.days) << c.text;
  }
}

TEST(LireDateDebut, EveryMonthLength) {
  struct Case {
    int month;
    // 2005 is used so that February has 28 days and the 29th is out of range.
    int length;  // in 2005, not a leap year
  };
  const Case cases[] = {{1, 31}, {2, 28}, {3, 31}, {4, 30},  {5, 31},  {6, 30},
                        {7, 31}, {8, 31}, {9, 30}, {10, 31}, {11, 30}, {12, 31}};
  for (const Case& c : cases) {
    // 32 bytes hold the 17-character text and its terminator with room to spare.
    char last[32], pastLast[32];
    std::snprintf(last, sizeof last, "%02d/%02d/05 08:30:15", c.length, c.month);
    // The day after the last is the length plus one, for example 32 for January or 29 for
    // February.
    std::snprintf(pastLast, sizeof pastLast, "%02d/%02d/05 08:30:15", c.length + 1, c.month);
    // The third row reuses last from its third character on, after "01", so it is the same moment
    // on day 1, read with German's day-first order.
    checkReads({
        {"last day of the month", last, 0, 2024, A, at(2005, c.month, c.length, 8, 30, 15)},
        {"day after the last", pastLast, 0, 2024, R},
        {"first day of the month", std::string("01") + (last + 2), 2, 2024, A,
         at(2005, c.month, 1, 8, 30, 15)},
    });
  }
}

TEST(LireDateDebut, LeapYearsThroughTheClockCentury) {
  // The century comes from the clock year rounded down. Clock year 50 gives century 0, so "00" is
  // year 0, a leap year. Clock year -301 gives century -400, and -100 gives -100, which is not a
  // leap year.
  checkReads({
      {"2000 divisible by 400", "29/02/00 00:00:00", 0, 2000, A, at(2000, 2, 29)},
      {"2000 from a later clock", "29/02/00 00:00:00", 0, 2057, A, at(2000, 2, 29)},
      {"2100 divisible by 100 only", "29/02/00 00:00:00", 0, 2100, R},
      {"2100 from a later clock", "29/02/00 00:00:00", 0, 2199, R},
      {"2200", "29/02/00 00:00:00", 0, 2250, R},
      {"2300", "29/02/00 00:00:00", 0, 2300, R},
      {"2400 divisible by 400", "29/02/00 00:00:00", 0, 2400, A, at(2400, 2, 29)},
      {"1900", "29/02/00 00:00:00", 0, 1999, R},
      {"2104 divisible by 4", "02/29/04 23:59:59", 1, 2100, A, at(2104, 2, 29, 23, 59, 59)},
      {"2101 not divisible by 4", "29/02/01 00:00:00", 2, 2100, R},
      {"28 February 2100 is fine", "28/02/00 00:00:00", 0, 2100, A, at(2100, 2, 28)},
      {"year 0 is a leap year", "29/02/00 00:00:00", 0, 50, A, at(0, 2, 29)},
      {"year -100 is not", "29/02/00 00:00:00", 0, -100, R},
      {"year -400 is", "29/02/00 00:00:00", 0, -301, A, at(-400, 2, 29)},
      {"negative clock year rounds down", "01/01/05 00:00:00", 0, -1, A, at(-95, 1, 1)},
  });
}

TEST(LireDateDebut, EachFieldFailingInTurn) {
  // Position (0-based) of each field's first character and a valid day-first text to spoil.
  const std::string good = "28/11/07 22:58:57";
  // In "dd/mm/yy hh:mn:ss" each field starts three characters after the previous one.
  const int fieldStarts[] = {0, 3, 6, 9, 12, 15};
  // The spoilers are a letter, a multi-byte character, a blank, a minus sign, a dollar sign and a
  // dot.
  const std::string spoilers[] = {"a", "\xC3\xA9", " ", "-", "$", "."};
  for (int start : fieldStarts) {
    // Offset 0 spoils a field's first character and offset 1 its second.
    for (int offset : {0, 1}) {
      for (const std::string& s : spoilers) {
        // A blank, a sign or a "$" is fine as a field's first character before a digit.
        if (offset == 0 && (s == " " || s == "-" || s == "$")) continue;
        // Each spoilt text starts again from the unspoilt one, so only one field is wrong at a
        // time.
        std::string text = good;
        // Replacing one byte by the multi-byte spoiler adds bytes but not characters, since the
        // reader counts characters as the user sees them.
        text.replace(static_cast<std::size_t>(start + offset), 1, s);
        const auto got = read(text, 0, 2024).outcome;
        EXPECT_EQ(got, ReadOutcome::Rejected)
            << "\"" << text << "\" gave " << outcomeName(got) << " (field at " << start + 1
            << ", character " << offset + 1 << " spoiled by \"" << s << "\")";
      }
    }
  }
  // The unspoilt text itself is read, so each rejection above came from the spoilt field.
  checkReads({{"unspoilt", good, 0, 2024, A, at(2007, 11, 28, 22, 58, 57)}});
}

TEST(LireDateDebut, EachRangeLimit) {
  // "x", "X" and "$" each start a hexadecimal field: "$F" is 15, so the year is 2015, and "xA" and
  // "XB" are 10 and 11. A leading "0" stays decimal, and "0x" with no digit after it is rejected.
  checkReads({
      {"month 0", "01/00/05 00:00:00", 0, 2024, R},
      {"month 12", "01/12/05 00:00:00", 0, 2024, A, at(2005, 12, 1)},
      {"hour 23", "01/01/05 23:00:00", 0, 2024, A, at(2005, 1, 1, 23)},
      {"minute 60", "01/01/05 00:60:00", 0, 2024, R},
      {"minute 59", "01/01/05 00:59:00", 0, 2024, A, at(2005, 1, 1, 0, 59)},
      {"second 60", "01/01/05 00:00:60", 0, 2024, R},
      {"negative month", "01/-1/05 00:00:00", 0, 2024, R},
      {"negative year", "01/01/-5 00:00:00", 0, 2024, R},
      {"negative hour", "01/01/05 -1:00:00", 0, 2024, R},
      {"negative minute", "01/01/05 00:-1:00", 0, 2024, R},
      {"negative second", "01/01/05 00:00:-1", 0, 2024, R},
      {"minus zero is zero", "01/01/-0 -0:-0:-0", 0, 2024, A, at(2000, 1, 1)},
      {"plus signs", "+1/+2/+3 +4:+5:+6", 0, 2024, A, at(2003, 2, 1, 4, 5, 6)},
      {"hexadecimal everywhere", "x1/X2/$F $7:xA:XB", 0, 2024, A, at(2015, 2, 1, 7, 10, 11)},
      {"0x prefix leaves no digit", "0x/01/05 00:00:00", 0, 2024, R},
      {"digit then blank", "1 /01/05 00:00:00", 0, 2024, R},
      {"two blanks", "  /01/05 00:00:00", 0, 2024, R},
      {"leading zero stays decimal", "09/08/05 00:00:00", 0, 2024, A, at(2005, 8, 9)},
  });
}

TEST(LireDateDebut, EnglishOrderAndLength) {
  // Fewer than 17 characters is Incomplete, even when empty, while 18 is Rejected. Any index other
  // than 1 reads day first, as 2 and 7 show.
  checkReads({
      {"short English texts are incomplete", "12/31/05 23:59:", 1, 2024, I},
      {"empty", "", 1, 2024, I},
      {"four characters", "12/3", 1, 2024, I},
      {"18 characters", "12/31/05 23:59:590", 1, 2024, R},
      {"English month 31 rejected", "31/12/05 23:59:59", 1, 2024, R},
      {"English separators not looked at", "12-31-05T23.59.59", 1, 2024, A,
       at(2005, 12, 31, 23, 59, 59)},
      {"English blank-padded", " 2/ 1/ 3  4: 5: 6", 1, 2024, A, at(2003, 2, 1, 4, 5, 6)},
      {"German takes day first", "02/01/03 04:05:06", 2, 2024, A, at(2003, 1, 2, 4, 5, 6)},
      {"other language numbers read day first", "02/01/03 04:05:06", 7, 2024, A,
       at(2003, 1, 2, 4, 5, 6)},
  });
}

TEST(LireDateDebut, CharactersCountedAsTheUserSeesThem) {
  // A multi-byte character or a cluster of several code points counts as one character. In a
  // number field it spoils the reading, but as a separator it is accepted whatever its byte
  // length.
  checkReads({
      {"accent in the day, 17 characters",
       "\xC3\xA9"
       "1/12/05 23:59:59",
       0, 2024, R},
      {"accent in the last field", "31/12/05 23:59:5\xC3\xA9", 0, 2024, R},
      {"accent in the last field, English", "12/31/05 23:59:5\xC3\xA9", 1, 2024, R},
      {"CJK character in the month",
       "31/\xE6\x9C\x88"
       "2/05 23:59:59",
       0, 2024, R},
      {"emoji in the second", "31/12/05 23:59:5\xF0\x9F\x98\x80", 0, 2024, R},
      {"e with combining acute as one character", "31/12/05 23:59:5e\xCC\x81", 0, 2024, R},
      {"combining mark on the last digit", "31/12/05 23:59:59\xCC\x81", 0, 2024, R},
      {"ZWJ sequence as one character",
       "31/12/05 23:59:5\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 0, 2024, R},
      {"accent makes 16 characters in 17 bytes",
       "\xC3\xA9"
       "1/12/05 23:59:5",
       0, 2024, I},
      {"accent after 17 characters", "31/12/05 23:59:59\xC3\xA9", 0, 2024, R},
      {"middle dots as separators",
       "31\xC2\xB7"
       "12\xC2\xB7"
       "05 23\xC2\xB7"
       "59\xC2\xB7"
       "59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"no-break space between date and time",
       "31/12/05\xC2\xA0"
       "23:59:59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"CJK separators",
       "31\xE5\xB9\xB4"
       "12\xE6\x9C\x88"
       "05\xE6\x97\xA5"
       "23\xE6\x97\xB6"
       "59\xE5\x88\x86"
       "59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"emoji separator with skin tone",
       "31/12/05\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
       "23:59:59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"separator with combining mark",
       "31/\xCC\x81"
       "12/05 23:59:59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"multi-byte separators in English order",
       "12\xE2\x80\x94"
       "31\xE2\x80\x94"
       "05 23:59:59",
       1, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"English accent in the month",
       "\xC3\xA9"
       "2/31/05 23:59:59",
       1, 2024, R},
  });
}

TEST(LireDateDebut, InvalidUtf8) {
  // Each invalid byte counts as one character, so a lone byte can stand as a separator. The
  // overlong pair and the truncated sequence count as two characters and push the text to 18. The
  // NUL string is built with an explicit length so that the NUL stays in it.
  checkReads({
      {"invalid byte as a separator",
       "31/12/05\xFF"
       "23:59:59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"stray continuation byte as a separator",
       "31\x80"
       "12/05 23:59:59",
       0, 2024, A, at(2005, 12, 31, 23, 59, 59)},
      {"invalid byte in a field", "3\xFF/12/05 23:59:59", 0, 2024, R},
      {"lone lead byte of a two-byte sequence", "31/12/05 23:59:5\xC3", 0, 2024, R},
      {"truncated sequence: two characters", "31/12/05 23:59:5\xE2\x82", 0, 2024, R},
      {"truncated sequence at a separator makes 18",
       "31/12/05\xE2\x82"
       "23:59:59",
       0, 2024, R},
      {"overlong pair as a separator counts twice",
       "31/12/05\xC0\xAF"
       "23:59:59",
       0, 2024, R},
      {"invalid bytes count in the length",
       "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
       "\xFF\xFF\xFF",
       0, 2024, I},
      {"seventeen invalid bytes", std::string(17, '\xFE'), 1, 2024, R},
      {"embedded NUL as a separator", std::string("31/12/05", 8) + '\0' + "23:59:59", 0, 2024, A,
       at(2005, 12, 31, 23, 59, 59)},
  });
}

// ---------------------------------------------------------------------------------------------
// Writing the Today text

TEST(TexteDateDebut, Table) {
  // The expected text is an optional, so rows with no language expect an empty optional.
  struct Case {
    const char* name;
    local_seconds now;
    int language;
    std::optional<std::string> expected;
  };
  // The year is written as its floor remainder by 100: 2100 writes "00" and year -1 writes "99".
  // Month and day swap places only for English.
  const Case cases[] = {
      {"French", at(2007, 3, 5, 9, 4, 3), 0, "05/03/07 09:04:03"},
      {"English", at(2007, 3, 5, 9, 4, 3), 1, "03/05/07 09:04:03"},
      {"German", at(2007, 3, 5, 9, 4, 3), 2, "05/03/07 09:04:03"},
      {"two digits untouched", at(1999, 12, 31, 23, 59, 59), 0, "31/12/99 23:59:59"},
      {"ten gets no zero", at(2010, 10, 10, 10, 10, 10), 1, "10/10/10 10:10:10"},
      {"zeros", at(2000, 1, 1), 0, "01/01/00 00:00:00"},
      {"2100 writes 00", at(2100, 1, 1), 2, "01/01/00 00:00:00"},
      {"year before the common era", at(-1, 6, 15, 12), 0, "15/06/99 12:00:00"},
      {"no language", at(2005, 1, 1), -1, std::nullopt},
      {"past the last language", at(2005, 1, 1), 3, std::nullopt},
  };
  // The name is printed with each failure.
  for (const Case& c : cases) EXPECT_EQ(todayText(c.now, c.language), c.expected) << c.name;
}

// The one writer at the ends of the years it is stated for, and a field of each size.
TEST(DateTimeText, EveryFieldOnTwoDigitsOverTheWholeCalendar) {
  using lang::Language;
  struct Case {
    local_seconds moment;
    Language language;
    const char* expected;
  };
  // At the limits of std::chrono::year the floor remainder still gives two digits: -32767 = -328 *
  // 100 + 33, so "33".
  const Case cases[] = {
      {at(32767, 12, 31, 23, 59, 59), Language::French, "31/12/67 23:59:59"},
      {at(32767, 12, 31, 23, 59, 59), Language::English, "12/31/67 23:59:59"},
      {at(-32767, 1, 1), Language::German, "01/01/33 00:00:00"},
      {at(1899, 12, 30), Language::English, "12/30/99 00:00:00"},
      {at(2008, 2, 29, 12), Language::French, "29/02/08 12:00:00"},
  };
  for (const Case& c : cases) {
    // The message gives the moment in seconds since the epoch.
    EXPECT_EQ(dates::dateTimeText(c.moment, c.language), c.expected)
        << c.moment.time_since_epoch().count() << " s";
  }
}

TEST(TwoDigitYear, Table) {
  struct Case {
    int year;
    int expected;
  };
  // These are floor remainders by 100. INT_MAX ends in 47. INT_MIN = -21474837 * 100 + 52, so 52,
  // with no overflow from negation.
  const Case cases[] = {{2000, 0},  {2005, 5},  {2099, 99},  {2100, 0},     {2105, 5},
                        {1999, 99}, {1900, 0},  {0, 0},      {1, 1},        {-1, 99},
                        {-100, 0},  {-101, 99}, {99999, 99}, {INT_MAX, 47}, {INT_MIN, 52}};
  for (const Case& c : cases) {
    // Each failure names the year it was computed for.
    EXPECT_EQ(dates::twoDigitYear(c.year), c.expected) << "year " << c.year;
  }
}

// The Today button: the clock's time, the text, then reading it back in the clock's century.
TEST(TodayText, ReadsBackAsTheClockTime) {
  struct Case {
    const char* name;
    int year, month, day, hour, minute, second, language;
    const char* text;
    // -1 is used for the years 2400 and 1 to skip the recorder check.
    double days;  // the recorder value, or -1 when not checked
  };
  // The recorder values cross the century change: 73050 for 31 December 2099 and 73051 for 1
  // January 2100.
  const Case cases[] = {
      {"March 2007 French", 2007, 3, 5, 9, 4, 3, 0, "05/03/07 09:04:03", 39146 + 32643 / 86400.0},
      {"March 2007 English", 2007, 3, 5, 9, 4, 3, 1, "03/05/07 09:04:03", 39146 + 32643 / 86400.0},
      {"March 2007 German", 2007, 3, 5, 9, 4, 3, 2, "05/03/07 09:04:03", 39146 + 32643 / 86400.0},
      {"last second of 2099", 2099, 12, 31, 23, 59, 59, 0, "31/12/99 23:59:59",
       73050 + 86399 / 86400.0},
      {"first second of 2100", 2100, 1, 1, 0, 0, 0, 0, "01/01/00 00:00:00", 73051},
      {"last hour of 1999", 1999, 12, 31, 23, 0, 0, 0, "31/12/99 23:00:00", 36525 + 23 / 24.0},
      {"29 February 2400 English", 2400, 2, 29, 12, 0, 0, 1, "02/29/00 12:00:00", -1},
      {"year 1 German", 1, 1, 1, 0, 0, 0, 2, "01/01/01 00:00:00", -1},
  };
  for (const Case& c : cases) {
    // The text is written from the same instant that the reading is later compared against.
    const auto text = todayText(at(c.year, c.month, c.day, c.hour, c.minute, c.second), c.language);
    ASSERT_TRUE(text.has_value()) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
    // Reading with the date's own year as clock year puts the two-digit year back in its century.
    const auto reading = read(*text, c.language, c.year);
    ASSERT_EQ(reading.outcome, ReadOutcome::Accepted) << c.name;
    EXPECT_EQ(reading.value, at(c.year, c.month, c.day, c.hour, c.minute, c.second)) << c.name;
    // Rows marked -1 check only the text and the instant.
    if (c.days >= 0) {
      EXPECT_DOUBLE_EQ(recorderDays(reading.value), c.days) << c.name;
    }
  }
}

TEST(TodayText, RoundTripOverManyDateTimes) {
  std::mt19937 random(20240229);  // fixed seed: the same date-times on every run
  // The range spans 1600 to 2800, so it covers several centuries that are not leap years and two
  // that are.
  const local_days firstDay = local_days{year{1600} / 1 / 1};
  const local_days lastDay = local_days{year{2800} / 12 / 31};
  // Both ends are inclusive, so the last day can be drawn.
  std::uniform_int_distribution<long> dayPick(0, (lastDay - firstDay).count());
  std::uniform_int_distribution<long> secondPick(0, 86399);
  for (int i = 0; i < 5000; ++i) {
    // Every tenth draw lands on a month end, where the day limits bite.
    local_days day = firstDay + days{dayPick(random)};
    // Moving to the month's last day tests 28, 29, 30 and 31 with the time of day left random.
    if (i % 10 == 0) {
      const year_month_day ymd{day};
      day = local_days{ymd.year() / ymd.month() / last};
    }
    const local_seconds t = day + seconds{secondPick(random)};
    // The calendar year of the drawn instant is used as clock year for the reading.
    const year_month_day ymd{floor<days>(t)};
    const int y = static_cast<int>(ymd.year());
    for (int language : {0, 1, 2}) {
      const auto text = todayText(t, language);
      ASSERT_TRUE(text.has_value());
      // Every written text is exactly 17 bytes of ASCII.
      ASSERT_EQ(text->size(), 17u) << *text;
      const auto reading = read(*text, language, y);
      ASSERT_EQ(reading.outcome, ReadOutcome::Accepted) << *text << " language " << language;
      // The round trip must give back the exact second, in every language.
      ASSERT_EQ(reading.value, t) << *text << " language " << language << " year " << y;
      // Read in the other order, a day above 12 cannot be a month.
      if (language != 2 && unsigned(ymd.day()) > 12) {
        // 1 - language swaps French and English. German is skipped because 1 - 2 = -1 is no
        // language, which also reads day first, so the reading would not be rejected.
        EXPECT_EQ(read(*text, 1 - language, y).outcome, ReadOutcome::Rejected)
            << *text << " read in the other order";
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Time that really passes between two local wall-clock times, in a time zone set for the test.

// The time zones below are named as POSIX systems name them (the tz database); the Windows
// runtime reads TZ in another form, so these tests are for POSIX systems.
#ifndef _WIN32

TEST(ElapsedBetween, BothChangesOfTheYearInNewYorkAndParis) {
  struct Case {
    const char* zone;
    const char* name;
    local_seconds from;
    local_seconds to;
    // The expected real seconds from the first local time to the second, negative when going back
    // in time.
    std::int64_t seconds;
  };
  // In a skipped hour a local time counts as the moment the clocks show an hour later, so 02:30
  // and 03:30 are 0 s apart. A repeated local time counts as its first occurrence. Twelve days
  // backwards across the autumn change are 12 days and one hour of real time.
  const Case cases[] = {
      {"America/New_York", "noon to noon across the spring change", at(2026, 3, 7, 12),
       at(2026, 3, 8, 12), 23 * 3600},
      {"America/New_York", "noon to noon across the autumn change", at(2026, 10, 31, 12),
       at(2026, 11, 1, 12), 25 * 3600},
      {"America/New_York", "noon to noon in summer", at(2026, 6, 1, 12), at(2026, 6, 2, 12),
       24 * 3600},
      {"America/New_York", "the last second before the jump to the first after it",
       at(2026, 3, 8, 1, 59, 59), at(2026, 3, 8, 3), 1},
      {"America/New_York", "the skipped 02:30 is the moment the clocks show 03:30",
       at(2026, 3, 8, 2, 30), at(2026, 3, 8, 3, 30), 0},
      {"America/New_York", "the repeated 01:30 is its first occurrence", at(2026, 11, 1),
       at(2026, 11, 1, 1, 30), 5400},
      {"America/New_York", "from the repeated 01:30 to 02:00, an hour and a half",
       at(2026, 11, 1, 1, 30), at(2026, 11, 1, 2), 5400},
      {"Europe/Paris", "noon to noon across the spring change", at(2026, 3, 28, 12),
       at(2026, 3, 29, 12), 23 * 3600},
      {"Europe/Paris", "noon to noon across the autumn change", at(2026, 10, 24, 12),
       at(2026, 10, 25, 12), 25 * 3600},
      {"Europe/Paris", "the skipped 02:30 is the moment the clocks show 03:30",
       at(2026, 3, 29, 2, 30), at(2026, 3, 29, 3, 30), 0},
      {"Europe/Paris", "from the repeated 02:30 to 03:00, an hour and a half",
       at(2026, 10, 25, 2, 30), at(2026, 10, 25, 3), 5400},
      {"Europe/Paris", "twelve days across the autumn change, backwards", at(2026, 11, 1),
       at(2026, 10, 20), -(12 * 86400 + 3600)},
      {"UTC", "no change: the plain difference", at(2026, 3, 1), at(2026, 11, 30, 1, 2, 3),
       (at(2026, 11, 30, 1, 2, 3) - at(2026, 3, 1)).count()},
  };
  for (const Case& c : cases) {
    // The zone object is kept for the one call below, so each row's expectations hold in its own
    // zone.
    const TimeZone zone(c.zone);
    EXPECT_EQ(dates::elapsedBetween(c.from, c.to), c.seconds) << c.zone << ": " << c.name;
  }
}

// The local wall-clock time some real time after a start: what the calendar reminder and --at
// show as the moment the memory fills. 1048444 s (12 days 03:14:04) after midnight are 04:14:04
// once the clocks have gone forward and 02:14:04 once they have gone back.
TEST(WallClockAt, SomeRealTimeAfterALocalStart) {
  struct Case {
    const char* zone;
    local_seconds start;
    std::int64_t seconds;
    local_seconds expected;
  };
  // When the clocks go back an hour, 86400 s after noon shows 11:00 the next day. One second after
  // 01:59:59 on the spring change in Paris shows 03:00.
  const Case cases[] = {
      {"Europe/Paris", at(2026, 3, 20), 1048444, at(2026, 4, 1, 4, 14, 4)},
      {"Europe/Paris", at(2026, 10, 20), 1048444, at(2026, 11, 1, 2, 14, 4)},
      {"Europe/Paris", at(2026, 5, 1), 1048444, at(2026, 5, 13, 3, 14, 4)},
      {"Europe/Paris", at(2026, 3, 29, 1, 59, 59), 1, at(2026, 3, 29, 3)},
      {"America/New_York", at(2026, 3, 1), 1048444, at(2026, 3, 13, 4, 14, 4)},
      {"America/New_York", at(2026, 10, 31, 12), 86400, at(2026, 11, 1, 11)},
      {"UTC", at(2005, 1, 1), 1048444, at(2005, 1, 13, 3, 14, 4)},
  };
  for (const Case& c : cases) {
    const TimeZone zone(c.zone);
    // momentOf gives something that tests as true when the local start converts to a real moment.
    // That check comes before it is dereferenced.
    const auto moment = dates::momentOf(c.start);
    ASSERT_TRUE(moment) << c.zone;
    // The real moment plus the seconds, then shown again as local wall-clock time.
    EXPECT_EQ(dates::wallClockAt(*moment + c.seconds), c.expected) << c.zone;
    // --until's arithmetic finds the same time between the two.
    EXPECT_EQ(dates::elapsedBetween(c.start, c.expected), c.seconds) << c.zone;
  }
}

#endif  // _WIN32

}  // namespace
