// Reading the command line of k306-capacity. Every value is checked against the exact set it may
// take; numbers are read with std::from_chars, so no text can throw or overflow.
#include "cli/options.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace cli {

namespace {

// The highest harmonic rank a bound may take.
constexpr std::int32_t kHighestRank = 50;

// A whole number written with decimal digits only: no sign, no blank, no other character.
std::optional<std::int32_t> readWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool setType(std::string_view v, Options& o) {
  if (v == "K306")
    o.memoryBlocks = calc::kBlocksK306;
  else if (v == "K304")
    o.memoryBlocks = calc::kBlocksK304;
  else
    return false;
  return true;
}

bool setUsed(std::string_view v, Options& o) {
  const auto p = readWhole(v);
  if (!p || *p > 100) return false;
  o.usedPercent = *p;
  return true;
}

bool setWiring(std::string_view v, Options& o) {
  constexpr std::array<std::string_view, 5> kNames{"none", "single", "two", "three3", "three4"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (v == kNames[i]) {
      o.selection.wiring = calc::wiringFromIndex(static_cast<int>(i) - 1);
      return true;
    }
  }
  return false;
}

bool setFirmware(std::string_view v, Options& o) {
  if (v == "none")
    o.selection.firmware = std::nullopt;
  else if (v == "1.4")
    o.selection.firmware = calc::Firmware::V14OrLower;
  else if (v == "1.5")
    o.selection.firmware = calc::Firmware::V15OrLater;
  else
    return false;
  return true;
}

// A comma-separated list of captions; the empty text ticks none. Naming a quantity twice ticks it
// once, as ticking a ticked box leaves it ticked. An empty item ("URMS,,W", a trailing comma) is
// taken for a typing slip and refused.
bool setRecord(std::string_view v, Options& o) {
  std::array<bool, calc::QuantityCount> ticked{};
  if (!v.empty()) {
    std::size_t from = 0;
    while (true) {
      const std::size_t comma = v.find(',', from);
      const std::string_view item =
          v.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
      const auto quantity = calc::quantityFromCaption(item);
      if (!quantity) return false;
      ticked[*quantity] = true;
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
  }
  o.selection.quantities = ticked;
  return true;
}

// LOW:HIGH or LOW:HIGH:odd, 0 <= LOW <= HIGH <= 50.
bool setGroup(std::string_view v, calc::HarmonicGroup& group) {
  const std::size_t first = v.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t second = v.find(':', first + 1);
  const auto low = readWhole(v.substr(0, first));
  const auto high = readWhole(v.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
  bool oddOnly = false;
  if (second != std::string_view::npos) {
    if (v.substr(second + 1) != "odd") return false;
    oddOnly = true;
  }
  if (!low || !high || *high > kHighestRank || *low > *high) return false;
  group = {true, oddOnly, *low, *high};
  return true;
}

bool setHarm1(std::string_view v, Options& o) { return setGroup(v, o.selection.harm1); }
bool setHarm2(std::string_view v, Options& o) { return setGroup(v, o.selection.harm2); }

bool setPeriod(std::string_view v, Options& o) {
  const auto p = readWhole(v);
  if (!p || !calc::isAllowedPeriod(*p)) return false;
  o.period = *p;
  return true;
}

bool setLang(std::string_view v, Options& o) {
  if (v == "fr")
    o.language = 0;
  else if (v == "en")
    o.language = 1;
  else if (v == "de")
    o.language = 2;
  else
    return false;
  return true;
}

bool setStart(std::string_view v, Options& o) {
  o.startText = std::string(v);
  return true;
}

bool setAllPeriods(std::string_view, Options& o) {
  o.allPeriods = true;
  return true;
}

bool setHelp(std::string_view, Options& o) {
  o.help = true;
  return true;
}

struct OptionRule {
  std::string_view name;
  std::string_view valueName;  // empty for an option that takes no value
  std::string_view accepts;    // what the value may be, as the error line and --help say it
  std::string_view defaultValue;
  std::string_view note;  // what the option is, for --help
  bool (*set)(std::string_view value, Options& options);
};

constexpr std::string_view kRecordAccepts =
    "a comma-separated list of Frequence, URMS, UTHD, UCF, VRMS, VTHD, AKF, VUNB, VFLK, ARMS, "
    "ATHD, ACF, AUNB, VKF, W, VAR, VA, PF, DPF, TAN (exact captions), or an empty text for none";
constexpr std::string_view kGroupAccepts =
    "LOW:HIGH or LOW:HIGH:odd, whole harmonic ranks with 0 <= LOW <= HIGH <= 50";
constexpr std::string_view kStartAcceptsDayFirst =
    "a date-time of 17 characters, dd/mm/yy hh:mm:ss (mm/dd/yy hh:mm:ss with --lang en)";

constexpr std::array<OptionRule, 12> kOptions{{
    {"--type", "TYPE", "K306 or K304", "K306", "device type: K306 has 32 memory blocks, K304 15",
     setType},
    {"--used", "P", "a whole percentage from 0 to 100", "0", "share of the memory already used",
     setUsed},
    {"--wiring", "W", "none, single, two, three3 or three4", "three4",
     "wiring of the measured network: single-phase, two-phase, three-phase 3 wire or "
     "three-phase 4 wire; none counts as no wiring selected",
     setWiring},
    {"--firmware", "F", "none, 1.4 or 1.5", "1.5",
     "firmware generation: versions 1.4 and lower or versions 1.5 and later; none counts "
     "as no generation selected",
     setFirmware},
    {"--record", "LIST", kRecordAccepts, "Frequence",
     "the quantities recorded; naming one twice ticks it once", setRecord},
    {"--harm1", "LOW:HIGH[:odd]", kGroupAccepts, "off",
     "enables harmonic group 1; \":odd\" counts the odd ranks only", setHarm1},
    {"--harm2", "LOW:HIGH[:odd]", kGroupAccepts, "off",
     "enables harmonic group 2; \":odd\" counts the odd ranks only", setHarm2},
    {"--period", "S", "1, 5, 20, 60, 120, 300, 600 or 900", "1", "integration period in seconds",
     setPeriod},
    {"--lang", "L", "fr, en or de", "en",
     "French, English, German: the words of the duration and the date order", setLang},
    {"--start", "TEXT", kStartAcceptsDayFirst, "now",
     "start of the recording, read as the window's start field reads it; the "
     "two-digit year lies in the current century of the computer's clock",
     setStart},
    {"--all-periods", "", "", "", "instead of one result, a table of one row per allowed period",
     setAllPeriods},
    {"--help", "", "", "", "show this help and exit", setHelp},
}};

// A value as the error line shows it: in double quotes, control characters written as \xNN so
// the message stays on one line, and a long value cut short.
std::string quoted(std::string_view value) {
  constexpr std::size_t kShown = 60;
  std::string out = "\"";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    // Cut only before the first byte of a UTF-8 sequence, never inside one.
    if (shown >= kShown && (c & 0xC0) != 0x80) {
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
    ++shown;
  }
  out += '"';
  return out;
}

std::string optionList() {
  std::string list;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    list += i == 0 ? "" : i + 1 == kOptions.size() ? " and " : ", ";
    list += kOptions[i].name;
  }
  return list;
}

// A paragraph of --help: words filled into lines of at most 80 columns, each indented by six.
std::string helpParagraph(std::string_view text) {
  constexpr std::size_t kWidth = 80;
  const std::string indent(6, ' ');
  std::string out;
  std::string line = indent;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t blank = text.find(' ', from);
    if (blank == std::string_view::npos) blank = text.size();
    const std::string_view word = text.substr(from, blank - from);
    if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
    from = blank + 1;
  }
  return out + line + "\n";
}

std::string prefix() { return std::string(kProgramName) + ": "; }

}  // namespace

calc::RecordSelection Options::defaultSelection() {
  calc::RecordSelection selection;  // three-phase 4 wire, versions 1.5 and later, groups off
  selection.quantities[calc::Frequence] = true;
  return selection;
}

std::string_view quantityCaption(int quantity) {
  if (quantity < 0 || quantity >= calc::QuantityCount) return {};
  return calc::quantityCaption(static_cast<calc::Quantity>(quantity));
}

Parsed parseArguments(std::span<const std::string_view> arguments) {
  Parsed parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);

    const OptionRule* rule = nullptr;
    if (name.starts_with("--")) {
      for (const OptionRule& candidate : kOptions)
        if (candidate.name == name) rule = &candidate;
    }
    if (rule == nullptr) {
      if (argument.starts_with("-")) {
        parsed.error = prefix() + "unknown option " + quoted(name) + "; the options are " +
                       optionList() + " (see --help)";
      } else {
        parsed.error = prefix() + "unexpected argument " + quoted(argument) +
                       "; every value follows its option, as in --period 60 (see --help)";
      }
      return parsed;
    }

    const std::string on = prefix() + std::string(rule->name) + ": ";
    std::string_view value;
    if (rule->valueName.empty()) {
      if (equals != std::string_view::npos) {
        parsed.error = on + "takes no value, got " + quoted(argument.substr(equals + 1));
        return parsed;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.error = on + "missing value; expected " + std::string(rule->accepts);
      return parsed;
    }

    if (!rule->set(value, parsed.options)) {
      parsed.error =
          on + quoted(value) + " is not accepted; expected " + std::string(rule->accepts);
      return parsed;
    }
    if (parsed.options.help) return parsed;
  }
  return parsed;
}

std::string startError(std::string_view text, int language, bool complete) {
  const std::string_view order = language == 1 ? "mm/dd/yy hh:mm:ss, the order of --lang en"
                                               : "dd/mm/yy hh:mm:ss, the order of --lang fr and de";
  return prefix() + "--start: " + quoted(text) +
         (complete ? " cannot be read as a date-time" : " is incomplete") +
         "; expected a date-time of 17 characters, " + std::string(order);
}

std::string usage() {
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n";
  text +=
      "How long a recording of a K306 or K304 power-quality recorder fits in its memory, and\n"
      "when the memory is full. Every option is optional; the defaults are those of the\n"
      "calculator's window when it opens.\n"
      "\n"
      "Options (\"--name value\" or \"--name=value\"; given twice, the last one wins):\n";
  for (const OptionRule& rule : kOptions) {
    text += "  " + std::string(rule.name);
    if (!rule.valueName.empty()) text += " " + std::string(rule.valueName);
    text += "\n" + helpParagraph(rule.note);
    if (!rule.valueName.empty()) {
      text += helpParagraph("accepts " + std::string(rule.accepts) + "; default " +
                            std::string(rule.defaultValue));
    }
  }
  text +=
      "\n"
      "Output of one result, one line each:\n"
      "  values-per-record: N   value slots one record takes\n"
      "  free-blocks: N         free memory blocks\n"
      "  seconds: N             recording time in seconds\n"
      "  duration: TEXT         recording time as days+hh:mm:ss in the words of --lang\n"
      "  end: TEXT              date-time when the memory is full, in the order of --lang\n"
      "\n"
      "Output of --all-periods: a header line, then one row per allowed period from 1 to 900,\n"
      "the columns separated by one tab character:\n"
      "  period\tvalues-per-record\tseconds\tduration\tend\n"
      "\n"
      "Exit status: 0 on success and for --help; 2 for bad input, with one line on standard\n"
      "error naming the option and what it accepts, and nothing on standard output; 1 when\n"
      "the output cannot be written or the clock cannot be read.\n";
  return text;
}

}  // namespace cli
