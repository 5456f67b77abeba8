// iCalendar TEXT escaping and line folding.
#include "text/icalendar.h"

namespace text::icalendar {

std::string escapeText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// Whether the byte continues a UTF-8 sequence (10xxxxxx): a fold never comes before one.
bool continuesSequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void appendContentLine(std::string& out, std::string_view line) {
  // The first piece may take 75 octets; every further one begins with the blank of its fold.
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && continuesSequence(line[cut])) --cut;
    if (cut == 0) cut = room;  // not UTF-8 at all: cut where the octets run out
    out += line.substr(0, cut);
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out += line;
  out += "\r\n";
}

}  // namespace text::icalendar
