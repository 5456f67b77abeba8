// Echoing text someone typed inside a message line, inert: whatever the bytes, the echo is valid
// UTF-8 on one line that a terminal or a log viewer only prints.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The characters a terminal or a text viewer may act on, that break the line, or that show
// nothing: C0 controls and DEL, C1 controls (U+009B starts an escape sequence on many terminals),
// the line and paragraph separators, and the format characters (Unicode's category Cf, as of
// Unicode 15): the bidirectional controls, which make a viewer that applies bidi show the rest of
// the line reversed, and the invisible ones (soft hyphen, zero-width space and joiners, word
// joiner, byte-order mark, tags...), which would make an echoed value look like another.
bool mustEscape(char32_t c);

// `value` in double quotes, at most `shownCharacters` characters of it followed by "..." when
// longer. A byte that is not part of well-formed UTF-8 and a character below U+0080 that must be
// escaped are written \xNN; any other character that must be escaped \uNNNN, or \UNNNNNNNN past
// U+FFFF; everything else as it is.
std::string inertEcho(std::string_view value, std::size_t shownCharacters = 60);

}  // namespace text
