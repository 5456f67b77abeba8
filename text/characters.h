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
//
// Printable ASCII (U+0020 to U+007E), what nearly every typed date is made of, is one character
// per byte under every rule and is cut without ICU. Any other text goes to ICU's break iterator;
// on Linux ICU's library is opened the first time such a text comes, so that a program that only
// ever sees ASCII never loads it. Where that library cannot be opened, and in builds for targets
// without ICU, the code-point rule below is followed instead.
std::vector<std::string_view> splitCharacters(std::string_view text);

// The code-point rule: a code point with the combining marks, variation selectors, skin tones,
// tags and joiner sequences that follow it. It agrees with the full grapheme cluster rules on
// printable ASCII and on every text a start date field normally sees (digits, separators,
// accented letters, combining marks, emoji with modifiers) and differs on Hangul jamo, spacing
// marks of Indic scripts and regional-indicator pairs.
std::vector<std::string_view> splitByCodePointRule(std::string_view text);

// Whether splitCharacters follows the full grapheme cluster rules (ICU's break iterator is at
// hand: on Linux this opens ICU's library if no text has needed it yet) rather than the
// code-point rule.
bool followsFullGraphemeClusters();

}  // namespace text
