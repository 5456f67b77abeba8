// The code-point rule of user-perceived characters: a code point with the marks that attach to
// it. The rule of builds without ICU, and the one a Linux build falls back on when ICU's library
// cannot be opened.
#include "text/characters.h"

#include "text/utf8.h"

namespace text {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Code points that never stand alone: combining marks, variation selectors, emoji skin tones,
// tag characters and the zero-width joiner belong to the character before them.
bool attachesToPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF) || c == kZeroWidthJoiner;
}

}  // namespace

std::vector<std::string_view> splitByCodePointRule(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const auto base = utf8::decodeAt(text, i);
    i += base ? base->length : 1;
    // The code point after a joiner joins the character too.
    bool afterJoiner = base && base->value == kZeroWidthJoiner;
    while (i < text.size()) {
      const auto next = utf8::decodeAt(text, i);
      if (!next || !(afterJoiner || attachesToPrevious(next->value))) break;
      afterJoiner = next->value == kZeroWidthJoiner;
      i += next->length;
    }
    characters.push_back(text.substr(start, i - start));
  }
  return characters;
}

}  // namespace text
