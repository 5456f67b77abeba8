// The site and notes a user types for a plan (the printed sheet, the calendar reminder): what such
// a text may hold. Line breaks are welcome; characters that act on what shows the text rather than
// being shown are not.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The most characters (as the user sees them) and the most UTF-8 bytes of a note. The bytes keep a
// link that carries the note short enough for a QR code.
inline constexpr std::size_t kMostNoteCharacters = 300;
inline constexpr std::size_t kMostNoteBytes = 600;

enum class NoteFault {
  None,
  NotUtf8,  // a byte that belongs to no well-formed UTF-8 sequence
  Control,  // a control character other than the line feed (C0, DEL, C1), a line or paragraph
            // separator, or a bidirectional control, which reorders what follows it
  TooLong,  // more than kMostNoteCharacters characters or kMostNoteBytes bytes
};

// What is wrong with `note`, the first fault in the order above; None for the empty text.
NoteFault noteFault(std::string_view note);

}  // namespace text
