// Start date reading and writing: character splitting of the typed UTF-8 text, the field integer
// rule, the calendar checks and the day count. Calendar arithmetic is done on 64-bit integers
// because the clock year may be any int, beyond the range of std::chrono::year.
#include "dates/datedebut.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace dates {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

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

// One decoded code point and the number of bytes it took.
struct CodePoint {
  char32_t value;
  std::size_t length;
};

// The well-formed UTF-8 sequence starting at text[i] (no overlong forms, no surrogates, nothing
// above U+10FFFF), or nothing when the byte there starts none.
std::optional<CodePoint> decodeAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return CodePoint{b0, 1};

  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  char32_t value = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong below
    if (b0 == 0xED) high = 0x9F;  // surrogates above
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong below
    if (b0 == 0xF4) high = 0x8F;  // beyond U+10FFFF above
  } else {
    return std::nullopt;
  }
  if (text.size() - i < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return std::nullopt;
    value = (value << 6) | (b & 0x3F);
  }
  return CodePoint{value, length};
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Code points that never stand alone: they belong to the character before them.
bool attachesToPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF) || c == kZeroWidthJoiner;
}

std::string twoOrMoreDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%d", n <= 9 ? "0" : "", n);
  return buffer;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads all of `digits` in `base`; fails unless it is non-empty, starts with a digit and is
// consumed to its end without leaving T's range.
template <typename T>
std::optional<T> readDigits(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  T value{};
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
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

double toDays(std::chrono::local_seconds t) {
  const std::int64_t seconds = (t - std::chrono::local_seconds{kEpoch}).count();
  const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  return static_cast<double>(days) + static_cast<double>(secondOfDay * 1000) / 86400000.0;
}

std::optional<std::int32_t> readInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  std::string_view hexDigits;
  bool hex = false;
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
    hex = true;
    hexDigits = text.substr(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    hexDigits = text.substr(2);
  }
  if (hex) {
    // from_chars would not take a sign here, but check the first digit all the same.
    if (hexDigits.empty() || !isHexDigit(hexDigits.front())) return std::nullopt;
    const auto pattern = readDigits<std::uint32_t>(hexDigits, 16);
    if (!pattern) return std::nullopt;
    return static_cast<std::int32_t>(*pattern);  // the 32-bit pattern, two's complement
  }

  // A sign must be followed by a digit: "+-5" and "- 5" fail.
  const bool signed_ = text.front() == '+' || text.front() == '-';
  const std::string_view digits = signed_ ? text.substr(1) : text;
  if (digits.empty() || !isDecimalDigit(digits.front())) return std::nullopt;
  return readDigits<std::int32_t>(text.front() == '-' ? text : digits, 10);
}

std::vector<std::string_view> splitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const auto base = decodeAt(text, i);
    i += base ? base->length : 1;
    bool afterJoiner = base && base->value == kZeroWidthJoiner;
    while (i < text.size()) {
      const auto next = decodeAt(text, i);
      if (!next || !(afterJoiner || attachesToPrevious(next->value))) break;
      afterJoiner = next->value == kZeroWidthJoiner;
      i += next->length;
    }
    characters.push_back(text.substr(start, i - start));
  }
  return characters;
}

std::string monthFirstToDayFirst(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const std::string_view character : inDayFirstOrder(splitCharacters(text)))
    result += character;
  return result;
}

DateLue LireDateDebut(std::string_view text, int language, int clockYear) {
  auto characters = splitCharacters(text);
  if (language == 1) characters = inDayFirstOrder(characters);
  if (characters.size() <= 16) return {Lecture::Incomplete, {}};
  if (characters.size() >= 18) return {Lecture::Rejected, {}};

  // Day, month, yy, hour, minute, second: two characters each, starting at these positions.
  static constexpr std::array<std::size_t, 6> kFieldStarts{0, 3, 6, 9, 12, 15};
  std::array<std::int32_t, 6> fields{};
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::size_t at = kFieldStarts[f];
    std::string field(characters[at]);
    field += characters[at + 1];
    const auto value = readInteger(field);
    if (!value || *value < 0) return {Lecture::Rejected, {}};
    fields[f] = *value;
  }
  const auto [day, month, yy, hour, minute, second] = fields;

  const std::int64_t year = 100 * floorDiv(clockYear, 100) + yy;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return {Lecture::Rejected, {}};
  }

  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return {Lecture::Accepted, std::chrono::local_seconds{std::chrono::seconds{seconds}}};
}

std::optional<std::string> TexteDateDebut(int day, int month, int yy, int hour, int minute,
                                          int second, int language) {
  if (language < 0 || language > 2) return std::nullopt;
  const bool monthFirst = language == 1;
  return twoOrMoreDigits(monthFirst ? month : day) + "/" +
         twoOrMoreDigits(monthFirst ? day : month) + "/" + twoOrMoreDigits(yy) + " " +
         twoOrMoreDigits(hour) + ":" + twoOrMoreDigits(minute) + ":" + twoOrMoreDigits(second);
}

int deuxChiffresAnnee(int year) { return static_cast<int>(year - 100 * floorDiv(year, 100)); }

const char* outcomeName(Lecture outcome) {
  switch (outcome) {
    case Lecture::Incomplete:
      return "Incomplete";
    case Lecture::Rejected:
      return "Rejected";
    case Lecture::Accepted:
      return "Accepted";
  }
  return "?";
}

}  // namespace dates
