// Cutting a typed UTF-8 text into the characters the user sees.
#pragma once

#include <string_view>
#include <vector>

namespace text {

// A UTF-8 text cut into user-perceived characters (extended grapheme clusters: a letter with its
// combining marks, a Hangul syllable of jamo, a flag of two regional indicators, an emoji sequence
// joined by U+200D...). Each byte that does not belong to well-formed UTF-8 is a character of its
// own, as the replacement character shown in its place would be; marks that follow it attach to
// it. The pieces point into `text` and together cover it.
std::vector<std::string_view> splitCharacters(std::string_view text);

// Whether splitCharacters follows the full grapheme cluster rules (ICU's break iterator). Builds
// for targets without ICU use the code-point rule instead: a code point with the combining marks,
// variation selectors, skin tones, tags and joiner sequences that follow it.
extern const bool kFullGraphemeClusters;

}  // namespace text
