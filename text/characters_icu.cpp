// User-perceived characters from ICU's character break iterator (extended grapheme clusters).
// The text goes to ICU as UTF-16 in which each stray byte stands as one U+FFFD, so that a stray
// byte is a character of its own and the marks after it attach to it, as on screen; the
// boundaries ICU finds are then carried back to byte offsets in the UTF-8 text.
#include "text/characters.h"

#include "text/utf8.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace text {

const bool kFullGraphemeClusters = true;

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

struct BreakIteratorCloser {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Opening an iterator loads the break rules: do it once per thread and reuse it.
UBreakIterator& characterIterator() {
  thread_local BreakIterator iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator opened(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return opened;
  }();
  return *iterator;
}

}  // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
  // UTF-16 units, and the byte offset in `text` where the code point of each unit starts.
  std::u16string units;
  std::vector<std::size_t> byteOffset;
  units.reserve(text.size());
  byteOffset.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = utf8::decodeAt(text, i);
    if (!decoded) {
      units.push_back(kReplacementCharacter);
      byteOffset.push_back(i);
      ++i;
      continue;
    }
    if (U_IS_BMP(decoded->value)) {
      units.push_back(static_cast<char16_t>(decoded->value));
      byteOffset.push_back(i);
    } else {
      units.push_back(static_cast<char16_t>(U16_LEAD(decoded->value)));
      units.push_back(static_cast<char16_t>(U16_TRAIL(decoded->value)));
      byteOffset.push_back(i);
      byteOffset.push_back(i);
    }
    i += decoded->length;
  }
  byteOffset.push_back(text.size());

  std::vector<std::string_view> characters;
  if (units.empty()) return characters;
  UBreakIterator& iterator = characterIterator();
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(&iterator, units.data(), static_cast<std::int32_t>(units.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));

  std::int32_t start = ubrk_first(&iterator);
  for (std::int32_t end = ubrk_next(&iterator); end != UBRK_DONE;
       start = end, end = ubrk_next(&iterator)) {
    const std::size_t from = byteOffset[static_cast<std::size_t>(start)];
    const std::size_t to = byteOffset[static_cast<std::size_t>(end)];
    characters.push_back(text.substr(from, to - from));
  }
  return characters;
}

}  // namespace text
