// Reading integers from text: the integer a typed field holds, and a whole number given as a
// count or a choice (the command line's values, the days of a plan).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

// The integer a typed field holds: leading blanks (' ') are skipped, then come either a "+" or
// "-" sign and decimal digits, or a "$", "x", "X", "0x" or "0X" prefix and hexadecimal digits of
// either case, or plain decimal digits; nothing may follow, not even a blank. Decimal values
// outside the 32-bit signed range fail. Hexadecimal digits give a 32-bit pattern: "$FFFFFFFF" is
// -1 and "$80000000" is INT32_MIN; leading zeros are free, a value needing more than 32 bits fails.
std::optional<std::int32_t> readInteger(std::string_view text);

// A whole number from `low` to `high` written with decimal digits only: no sign, blank, prefix,
// fraction or exponent, and not the empty text. Leading zeros are free ("007" is 7); a number past
// the 32-bit range fails like any other outside [low, high].
std::optional<std::int32_t> readWholeNumber(std::string_view text, std::int32_t low,
                                            std::int32_t high);

}  // namespace text
