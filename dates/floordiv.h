// Integer division rounding toward minus infinity, and the remainder that goes with it. The
// built-in division truncates toward zero, so -1 / 100 is 0 where year -1 lies in century -1:
// calendar arithmetic on years and day counts before any origin needs the floor. The record size
// counts odd harmonic ranks with it too, negative bounds included.
#pragma once

#include <cstdint>

namespace dates {

// floor(a / b), for b other than 0 and any a (INT64_MIN / -1 excepted: its quotient has no int64).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// a - b * floorDiv(a, b), computed without that product: from 0 to b - 1 for b > 0 (from b + 1 to
// 0 for b < 0), for the same pairs as floorDiv.
constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) {
  const std::int64_t r = a % b;
  return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

}  // namespace dates
