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

// Every range of the characters to escape, in order: the controls, the line and paragraph
// separators, and the format characters of Unicode 15.
struct Range {
  char32_t first;
  char32_t last;
};
constexpr Range kEscaped[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// The escape of a character that must not be echoed as it is.
void appendEscape(std::string& out, char32_t c) {
  const auto value = static_cast<std::uint32_t>(c);
  if (c < 0x80) {
    out += "\\x";
    appendHex(out, value, 2);
  } else if (c <= 0xFFFF) {
    out += "\\u";
    appendHex(out, value, 4);
  } else {
    out += "\\U";
    appendHex(out, value, 8);
  }
}

}  // namespace

bool mustEscape(char32_t c) {
  for (const Range& range : kEscaped) {
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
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
      appendEscape(out, c);
    } else {
      out += value.substr(i, decoded->length);
    }
    i += decoded->length;
  }
  return out + '"';
}

}  // namespace text
