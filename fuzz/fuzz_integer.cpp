// Fuzz target for the integer reader of typed fields: arbitrary bytes as the field's text.
// Each reading is compared with a reference reader written from the rule itself (leading blanks,
// then a sign and decimal digits, or a "$", "x", "X", "0x", "0X" prefix and hexadecimal digits,
// or plain decimal digits, nothing after), and every accepted value written back in decimal and
// in hexadecimal, with and without leading blanks, must read as the same value. The whole-number
// reader takes the texts of decimal digits only, each as the field rule reads it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "text/integer.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The rule, one character at a time, on 64-bit arithmetic that stops before it could overflow.
std::optional<std::int32_t> referenceReading(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);

  std::size_t prefix = 0;
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
    prefix = 1;
  else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    prefix = 2;
  if (prefix != 0) {
    const std::string_view digits = text.substr(prefix);
    if (digits.empty()) return std::nullopt;
    std::uint64_t pattern = 0;
    for (const char c : digits) {
      const int digit = hexValue(c);
      if (digit < 0) return std::nullopt;
      pattern = pattern * 16 + static_cast<unsigned>(digit);
      if (pattern > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
  }

  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out;
}

// The value written back in the ways a program writes an integer; each must read as the value.
void checkReadsBack(std::int32_t value) {
  const auto pattern = static_cast<unsigned>(static_cast<std::uint32_t>(value));
  char decimal[32], blanks[32], withSign[32], hex[32], paddedHex[32];
  std::snprintf(decimal, sizeof decimal, "%d", value);
  std::snprintf(blanks, sizeof blanks, "   %d", value);
  std::snprintf(withSign, sizeof withSign, "%+d", value);
  std::snprintf(hex, sizeof hex, "$%X", pattern);
  std::snprintf(paddedHex, sizeof paddedHex, " 0x%08X", pattern);
  const struct {
    const char* how;
    const char* text;
  } writings[] = {{"in decimal", decimal},
                  {"in decimal after blanks", blanks},
                  {"in decimal with its sign", withSign},
                  {"in hexadecimal", hex},
                  {"in hexadecimal with leading zeros", paddedHex}};
  for (const auto& writing : writings) {
    const auto again = text::readInteger(writing.text);
    REQUIRE(again == value, "%d written %s as '%s' reads %s%d", value, writing.how, writing.text,
            again ? "" : "nothing ", again.value_or(0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto reading = text::readInteger(text);
  const auto expected = referenceReading(text);
  REQUIRE(reading == expected, "'%s' reads %s%d, the rule gives %s%d", printable(text).c_str(),
          reading ? "" : "nothing ", reading.value_or(0), expected ? "" : "nothing ",
          expected.value_or(0));

  if (reading) checkReadsBack(*reading);

  const auto whole = text::readWholeNumber(text, INT32_MIN, INT32_MAX);
  const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  const auto wholeExpected = digitsOnly ? expected : std::nullopt;
  REQUIRE(whole == wholeExpected, "'%s' reads as the whole number %s%d, expected %s%d",
          printable(text).c_str(), whole ? "" : "nothing ", whole.value_or(0),
          wholeExpected ? "" : "nothing ", wholeExpected.value_or(0));
  return 0;
}
