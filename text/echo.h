// Echoing text someone typed inside a message line, inert: whatever the bytes, the echo is valid
// UTF-8 on one line that a terminal or a log viewer only prints.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The characters a terminal or a text viewer may act on, or that break the line: C0 controls and
// DEL, C1 controls (U+009B starts an escape sequence on many terminals), the line and paragraph
// separators, and the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069), which make a viewer that applies bidi show the rest of the line reversed.
bool mustEscape(char32_t c);

// `value` in double quotes, at most `shownCharacters` characters of it followed by "..." when
// longer. A byte that is not part of well-formed UTF-8 and a character below U+0080 that must be
// escaped are written \xNN; any other character that must be escaped \uNNNN; everything else as
// it is.
std::string inertEcho(std::string_view value, std::size_t shownCharacters = 60);

}  // namespace text
