// The inert echo: strict UTF-8 decoding, hexadecimal escapes for what must not reach a terminal.
#include "text/echo.h"

#include <cstdint>
#include <optional>

#include "text/utf8.h"

namespace text {

namespace {

void appendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

bool mustEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
         c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string inertEcho(std::string_view value, std::size_t shownCharacters) {
  std::string out = "\"";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < value.size(); ++shown) {
    if (shown == shownCharacters) {
      out += "...";
      break;
    }
    const std::optional<utf8::CodePoint> decoded = utf8::decodeAt(value, i);
    if (!decoded) {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(value[i]), 2);
      i += 1;
      continue;
    }
    const char32_t c = decoded->value;
    if (mustEscape(c)) {
      out += c < 0x80 ? "\\x" : "\\u";
      appendHex(out, static_cast<std::uint32_t>(c), c < 0x80 ? 2 : 4);
    } else {
      out += value.substr(i, decoded->length);
    }
    i += decoded->length;
  }
  return out + '"';
}

}  // namespace text
