// The field integer rule and the whole-number rule, on std::from_chars: no locale, no exception,
// no overflow.
#include "text/integer.h"

#include <charconv>

namespace text {

namespace {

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

}  // namespace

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
  const bool hasSign = text.front() == '+' || text.front() == '-';
  const std::string_view digits = hasSign ? text.substr(1) : text;
  if (digits.empty() || !isDecimalDigit(digits.front())) return std::nullopt;
  return readDigits<std::int32_t>(text.front() == '-' ? text : digits, 10);
}

std::optional<std::int32_t> readWholeNumber(std::string_view text, std::int32_t low,
                                            std::int32_t high) {
  // from_chars would take a leading "-": every character must be a digit.
  for (const char c : text)
    if (!isDecimalDigit(c)) return std::nullopt;
  const auto value = readDigits<std::int32_t>(text, 10);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace text
