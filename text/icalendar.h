// Writing iCalendar content lines (RFC 5545): TEXT values escaped, and lines folded at 75 octets
// with CRLF ends, so that no value, whatever it holds, can end a line or a property early.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text::icalendar {

// The longest content line, in octets without its CRLF; longer ones are folded.
inline constexpr std::size_t kLineOctets = 75;

// `value` as an iCalendar TEXT value: '\', ';' and ',' preceded by '\', a line feed written "\n".
// The other control characters (C0 and DEL) have no place in a TEXT value and become U+FFFD, so
// that the result never holds a CR, an LF or any other control character.
std::string escapeText(std::string_view value);

// Appends `line` ("NAME;PARAM=x:value") as one content line: cut into pieces of at most 75 octets,
// each after the first preceded by CRLF and one blank, never inside a UTF-8 sequence, and ended by
// CRLF. `line` holds no CR or LF (escapeText sees to it for values).
void appendContentLine(std::string& out, std::string_view line);

}  // namespace text::icalendar
