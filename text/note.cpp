// Checking a note: strict UTF-8, no control character but the line feed, a bounded length.
#include "text/note.h"

#include <optional>

#include "text/characters.h"
#include "text/utf8.h"

namespace text {

namespace {

bool isControl(char32_t c) {
  if (c == U'\n') return false;
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

}  // namespace

NoteFault noteFault(std::string_view note) {
  for (std::size_t i = 0; i < note.size();) {
    const std::optional<utf8::CodePoint> decoded = utf8::decodeAt(note, i);
    if (!decoded) return NoteFault::NotUtf8;
    if (isControl(decoded->value)) return NoteFault::Control;
    i += decoded->length;
  }
  // Counting the characters last: the bytes bound the work of the character breaks.
  if (note.size() > kMostNoteBytes || splitCharacters(note).size() > kMostNoteCharacters)
    return NoteFault::TooLong;
  return NoteFault::None;
}

}  // namespace text
