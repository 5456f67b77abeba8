// Fuzz target for k306-capacity's command line: the input cut at its NUL bytes into arguments (as
// argv holds them, none with a NUL), run in-process with a fixed clock, with the properties every
// run keeps:
//   - no exception escapes, and the status is 0, 1 or 2;
//   - status 0 writes on standard output only; 1 and 2 write nothing there and exactly one line
//     on standard error, "k306-capacity: ...", valid UTF-8 holding no character a terminal acts
//     on (C0 and C1 controls, DEL, U+2028, U+2029, the bidirectional controls);
//   - options read without fault read the same when the whole command line is given twice, the
//     last occurrence of each option winning;
//   - a calendar file, on standard output or for a file, is whole iCalendar lines: each ended by
//     CRLF, at most 75 octets, no other control character, one event in one calendar, so that no
//     text given (a note, a start) can end a line or a property early.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/run.h"
#include "fuzz/check.h"

namespace {

const std::chrono::local_seconds kNow =
    std::chrono::local_days{std::chrono::year{2026} / 12 / 15} + std::chrono::hours{10};

// Why `line` is not printable as it is, checked byte by byte here rather than with the decoder
// the program uses: empty when it is valid UTF-8 without a control or separator character.
const char* notInert(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    std::size_t length = b < 0x80                 ? 1
                         : b >= 0xC2 && b <= 0xDF ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > line.size()) return "a byte that begins no UTF-8 sequence";
    std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) return "a UTF-8 sequence cut short";
      c = (c << 6) | (next & 0x3F);
    }
    const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < lowest[length] || c > 0x10FFFF) return "an overlong or out-of-range sequence";
    if (c >= 0xD800 && c <= 0xDFFF) return "a surrogate";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "a control character";
    if (c == 0x2028 || c == 0x2029) return "a line or paragraph separator";
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
        c == 0x200F || c == 0x061C)
      return "a bidirectional control";
    i += length;
  }
  return nullptr;
}

bool sameLeadTimes(const std::vector<calc::LeadTime>& a, const std::vector<calc::LeadTime>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].amount != b[i].amount || a[i].unit != b[i].unit) return false;
  return true;
}

bool sameOptions(const cli::Options& a, const cli::Options& b) {
  const auto sameGroup = [](const calc::HarmonicGroup& x, const calc::HarmonicGroup& y) {
    return x.enabled == y.enabled && x.oddOnly == y.oddOnly && x.low == y.low && x.high == y.high;
  };
  return a.usedPercent == b.usedPercent && a.selection.wiring == b.selection.wiring &&
         a.selection.firmware == b.selection.firmware &&
         a.selection.quantities == b.selection.quantities &&
         sameGroup(a.selection.harm1, b.selection.harm1) &&
         sameGroup(a.selection.harm2, b.selection.harm2) && a.period == b.period &&
         a.language == b.language && a.startText == b.startText && a.forDays == b.forDays &&
         a.untilText == b.untilText && a.allPeriods == b.allPeriods && a.json == b.json &&
         a.help == b.help && a.deviceType == b.deviceType && a.whatIf == b.whatIf &&
         a.atText == b.atText && a.calendarPath == b.calendarPath &&
         a.leadTimes.has_value() == b.leadTimes.has_value() &&
         (!a.leadTimes || sameLeadTimes(*a.leadTimes, *b.leadTimes)) && a.note == b.note;
}

// Why `file` is not a calendar of whole lines, or nullptr.
const char* notWholeLines(std::string_view file) {
  if (!file.starts_with("BEGIN:VCALENDAR\r\n") || !file.ends_with("\r\nEND:VCALENDAR\r\n"))
    return "not one calendar";
  std::size_t events = 0;
  for (std::size_t from = 0; from < file.size();) {
    const std::size_t end = file.find("\r\n", from);
    if (end == std::string_view::npos) return "a line without CRLF";
    const std::string_view line = file.substr(from, end - from);
    if (line.size() > 75) return "a line longer than 75 octets";
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a control character";
    events += line == "BEGIN:VEVENT" ? 1 : 0;
    from = end + 2;
  }
  return events == 1 ? nullptr : "not one event";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  for (std::size_t from = 0; !input.empty() && from <= input.size();) {
    const std::size_t nul = input.find('\0', from);
    const std::size_t end = nul == std::string_view::npos ? input.size() : nul;
    arguments.push_back(input.substr(from, end - from));
    from = end + 1;
  }

  const cli::RunResult result = cli::run(arguments, kNow);
  REQUIRE(result.status >= 0 && result.status <= 2, "status %d", result.status);
  if (result.status == 0) {
    REQUIRE(result.err.empty(), "status 0 with an error: %s", result.err.c_str());
  } else {
    REQUIRE(result.out.empty(), "status %d with output: %s", result.status, result.out.c_str());
    const std::string& err = result.err;
    REQUIRE(!err.empty() && err.find('\n') == err.size() - 1, "not one line: %s", err.c_str());
    REQUIRE(err.starts_with("k306-capacity: "), "not the program's line: %s", err.c_str());
    const char* why = notInert(std::string_view(err).substr(0, err.size() - 1));
    REQUIRE(why == nullptr, "the error line holds %s: %s", why, err.c_str());
  }

  if (result.status == 0 && result.out.starts_with("BEGIN:VCALENDAR")) {
    const char* why = notWholeLines(result.out);
    REQUIRE(why == nullptr, "the calendar on standard output has %s", why);
  }
  if (result.file) {
    REQUIRE(result.status == 0, "a file to write with status %d", result.status);
    const char* why = notWholeLines(result.file->bytes);
    REQUIRE(why == nullptr, "the calendar file has %s", why);
  }

  const cli::Parsed once = cli::parseArguments(arguments);
  if (!once.error && !once.options.help) {
    std::vector<std::string_view> twice = arguments;
    twice.insert(twice.end(), arguments.begin(), arguments.end());
    const cli::Parsed again = cli::parseArguments(twice);
    REQUIRE(!again.error, "read once, refused twice: %s", again.error->c_str());
    REQUIRE(sameOptions(once.options, again.options), "given twice, the options read otherwise");
  }
  return 0;
}
