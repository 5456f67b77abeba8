// Decoding one UTF-8 sequence, strictly: the splitters' view of well-formed and stray bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace text::utf8 {

// One decoded code point and the number of bytes it took.
struct CodePoint {
  char32_t value;
  std::size_t length;
};

// The well-formed UTF-8 sequence starting at text[i] (no overlong forms, no surrogates, nothing
// above U+10FFFF), or nothing when the byte there starts none.
std::optional<CodePoint> decodeAt(std::string_view text, std::size_t i);

}  // namespace text::utf8
