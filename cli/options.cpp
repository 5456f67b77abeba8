// Reading the command line of k306-capacity. CLI11 splits the arguments into options and values;
// every value is then checked here against the exact set it may take, numbers being read with
// std::from_chars, so no text can throw or overflow.
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <utility>
#include <vector>

#include "calc/planning.h"
#include "text/utf8.h"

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

// The position of `v` among `names`, or none.
template <std::size_t kCount>
std::optional<int> indexOf(const std::array<std::string_view, kCount>& names, std::string_view v) {
  const auto found = std::find(names.begin(), names.end(), v);
  if (found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

bool setType(std::string_view v, Options& o) {
  for (const calc::DeviceType& type : calc::kDeviceTypes) {
    if (v == type.name) {
      o.memoryBlocks = type.memoryBlocks;
      return true;
    }
  }
  return false;
}

bool setUsed(std::string_view v, Options& o) {
  const auto p = readWhole(v);
  if (!p || *p > 100) return false;
  o.usedPercent = *p;
  return true;
}

// The wiring and firmware names, in the order of the window's items; "none" stands for the
// empty selection (index -1).
bool setWiring(std::string_view v, Options& o) {
  constexpr std::array<std::string_view, 5> kNames{"none", "single", "two", "three3", "three4"};
  const std::optional<int> i = indexOf(kNames, v);
  if (i) o.selection.wiring = calc::wiringFromIndex(*i - 1);
  return i.has_value();
}

bool setFirmware(std::string_view v, Options& o) {
  constexpr std::array<std::string_view, 3> kNames{"none", "1.4", "1.5"};
  const std::optional<int> i = indexOf(kNames, v);
  if (i) o.selection.firmware = calc::firmwareFromIndex(*i - 1);
  return i.has_value();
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
      const std::optional<calc::Quantity> quantity = calc::quantityFromCaption(item);
      if (!quantity) return false;
      ticked[static_cast<std::size_t>(*quantity)] = true;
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
  constexpr std::array<std::string_view, lang::kLanguageCount> kNames{"fr", "en", "de"};
  const std::optional<int> i = indexOf(kNames, v);
  if (i) o.language = *lang::languageFromIndex(*i);
  return i.has_value();
}

bool setStart(std::string_view v, Options& o) {
  o.startText = std::string(v);
  return true;
}

bool setForDays(std::string_view v, Options& o) {
  const auto days = readWhole(v);
  if (!days || *days < 1 || *days > calc::kMostPlannedDays) return false;
  o.forDays = *days;
  return true;
}

bool setUntil(std::string_view v, Options& o) {
  o.untilText = std::string(v);
  return true;
}

bool setAllPeriods(std::string_view, Options& o) {
  o.allPeriods = true;
  return true;
}

bool setJson(std::string_view, Options& o) {
  o.json = true;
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

// "a comma-separated list of Frequence, URMS, ... TAN (exact captions), ...", from the engine's
// captions.
std::string recordAccepts() {
  std::string text = "a comma-separated list of ";
  for (int q = 0; q < calc::QuantityCount; ++q) {
    text += q == 0 ? "" : ", ";
    text += calc::quantityCaption(static_cast<calc::Quantity>(q));
  }
  return text + " (exact captions), or an empty text for none";
}
const std::string kRecordAccepts = recordAccepts();
constexpr std::string_view kGroupAccepts =
    "LOW:HIGH or LOW:HIGH:odd, whole harmonic ranks with 0 <= LOW <= HIGH <= 50";
constexpr std::string_view kDateAccepts =
    "a date-time of 17 characters, dd/mm/yy hh:mm:ss (mm/dd/yy hh:mm:ss with --lang en)";

const std::array<OptionRule, 15> kOptions{{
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
    {"--start", "TEXT", kDateAccepts, "now",
     "start of the recording, read as the window's start field reads it; the "
     "two-digit year lies in the current century of the computer's clock",
     setStart},
    {"--for-days", "N", "a whole number of days from 1 to 36500", "none",
     "instead of --period, the shortest allowed period whose recording lasts at least N days; "
     "the output begins with the line \"period: P\"; not with --all-periods or --until",
     setForDays},
    {"--until", "TEXT", kDateAccepts, "none",
     "instead of --period, the shortest allowed period whose recording lasts from the start "
     "until TEXT, read as --start is; TEXT must lie after the start; the output begins with the "
     "line \"period: P\"; not with --all-periods or --for-days",
     setUntil},
    {"--all-periods", "", "", "", "instead of one result, a table of one row per allowed period",
     setAllPeriods},
    {"--json", "", "", "", "the same figures as JSON on one line", setJson},
    {"--help", "", "", "", "show this help and exit", setHelp},
}};

// ---------------------------------------------------------------------------------------------
// Echoing a value in an error line

// Characters a terminal may act on or that break the line: C0 controls, DEL, C1 controls (U+009B
// starts an escape sequence on many terminals), the line and paragraph separators.
bool mustEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void appendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// A value as the error line shows it: in double quotes, valid UTF-8 on one line that a terminal
// only prints. A byte that is not part of well-formed UTF-8 is written \xNN; a control character
// below U+0080 (and DEL) \xNN too; a C1 control, U+2028 and U+2029 \uNNNN. A long value is cut
// short after 60 characters.
std::string echoed(std::string_view value) {
  constexpr std::size_t kShown = 60;
  std::string out = "\"";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < value.size(); ++shown) {
    if (shown == kShown) {
      out += "...";
      break;
    }
    const std::optional<text::utf8::CodePoint> decoded = text::utf8::decodeAt(value, i);
    if (!decoded) {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(value[i]), 2);
      i += 1;
      continue;
    }
    const char32_t c = decoded->value;
    const std::size_t length = decoded->length;
    if (mustEscape(c)) {
      out += c < 0x80 ? "\\x" : "\\u";
      appendHex(out, static_cast<std::uint32_t>(c), c < 0x80 ? 2 : 4);
    } else {
      out += value.substr(i, length);
    }
    i += length;
  }
  out += '"';
  return out;
}

// ---------------------------------------------------------------------------------------------
// Error lines

std::string optionList() {
  std::string list;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    list += i == 0 ? "" : i + 1 == kOptions.size() ? " and " : ", ";
    list += kOptions[i].name;
  }
  return list;
}

// The line for an argument that is no option and no option's value.
std::string strayArgumentLine(std::string_view argument) {
  if (argument.starts_with("-")) {
    return errorLine("unknown option " + echoed(argument.substr(0, argument.find('='))) +
                     "; the options are " + optionList() + " (see --help)");
  }
  return errorLine("unexpected argument " + echoed(argument) +
                   "; every value follows its option, as in --period 60 (see --help)");
}

// The options that choose the period themselves cannot be given with one that fixes it.
std::optional<std::string> conflictError(const Options& o, bool periodGiven) {
  const std::string_view chooser = o.forDays ? "--for-days" : "--until";
  std::string_view other;
  if (o.forDays && o.untilText)
    other = "--until";
  else if ((o.forDays || o.untilText) && periodGiven)
    other = "--period";
  else if ((o.forDays || o.untilText) && o.allPeriods)
    other = "--all-periods";
  else
    return std::nullopt;
  return errorLine(std::string(chooser) + ": cannot be given with " + std::string(other) +
                   "; --for-days and --until each choose the period, one of them and without "
                   "--period or --all-periods");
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

// ---------------------------------------------------------------------------------------------
// Reading

// Thrown from inside CLI11's parse to stop reading at the first fault or at --help.
struct StopReading {
  std::optional<std::string> error;  // none: --help
};

// CLI11 takes "--name=" for "--name" followed by the next argument, and a flag's "--flag=true"
// for "--flag". So that an empty value and a value given to a flag reach the rules as typed, a NUL
// byte (which no command-line argument holds) is put after the '=' of every "--name=value"
// argument before parsing, and taken out again from every value received.
std::vector<std::string> markedArguments(std::span<const std::string_view> arguments) {
  std::vector<std::string> marked;
  marked.reserve(arguments.size());
  // CLI11 reads the arguments from the back of the vector.
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
    std::string argument(*it);
    const std::size_t equals = argument.find('=');
    if (argument.starts_with("--") && equals != std::string::npos)
      argument.insert(equals + 1, 1, '\0');
    marked.push_back(std::move(argument));
  }
  return marked;
}

std::string unmarked(std::string value) {
  const std::size_t mark = value.find('\0');
  if (mark != std::string::npos) value.erase(mark, 1);
  return value;
}

const OptionRule* ruleNamed(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

// One reading of a command line: CLI11 with one option per rule. Each rule runs as soon as CLI11
// reads its option, so that reading stops at the first fault or at --help, in the order of the
// arguments, and a later occurrence of an option overrides an earlier one.
class Reader {
 public:
  Reader() {
    app_.set_help_flag();  // --help is one of ours, with our own text
    app_.allow_windows_style_options(false);
    app_.allow_extras();  // stray arguments are reported here, in the order they come
    for (const OptionRule& rule : kOptions) {
      const auto apply = [this, &rule](const std::string& received) {
        this->apply(rule, received);
      };
      if (rule.valueName.empty())
        app_.add_flag(std::string(rule.name))->trigger_on_parse()->each(apply);
      else
        app_.add_option_function<std::string>(std::string(rule.name), apply)->trigger_on_parse();
    }
  }

  Parsed read(std::span<const std::string_view> arguments) {
    Parsed parsed;
    try {
      app_.parse(markedArguments(arguments));
      stopAtStrayArgument();
      parsed.error = conflictError(options_, periodGiven_);
    } catch (const StopReading& stop) {
      parsed.error = stop.error;
    } catch (const CLI::ArgumentMismatch&) {
      // The arguments ran out before the value of the last one, an option.
      parsed.error = strayArgumentError().value_or(missingValueError(arguments.back()));
    } catch (const CLI::Error& e) {
      parsed.error = errorLine(echoed(e.what()));
    }
    parsed.options = options_;
    return parsed;
  }

 private:
  void apply(const OptionRule& rule, const std::string& received) {
    stopAtStrayArgument();
    const std::string on = std::string(rule.name) + ": ";
    const bool takesValue = !rule.valueName.empty();
    if (!takesValue && received.find('\0') != std::string::npos)
      throw StopReading{errorLine(on + "takes no value, got " + echoed(unmarked(received)))};
    const std::string value = takesValue ? unmarked(received) : std::string();
    if (!rule.set(value, options_)) {
      throw StopReading{errorLine(on + echoed(value) + " is not accepted; expected " +
                                  std::string(rule.accepts))};
    }
    if (rule.name == "--period") periodGiven_ = true;
    if (options_.help) throw StopReading{};
  }

  // The line for the first argument CLI11 has set aside so far, being no option and no value.
  std::optional<std::string> strayArgumentError() const {
    const std::vector<std::string> stray = app_.remaining();
    if (stray.empty()) return std::nullopt;
    return strayArgumentLine(unmarked(stray.front()));
  }

  void stopAtStrayArgument() const {
    if (auto error = strayArgumentError()) throw StopReading{std::move(error)};
  }

  static std::string missingValueError(std::string_view option) {
    const OptionRule* rule = ruleNamed(option);
    return errorLine(std::string(option) + ": missing value; expected " +
                     std::string(rule != nullptr ? rule->accepts : "a value"));
  }

  CLI::App app_;
  Options options_;
  bool periodGiven_ = false;
};

}  // namespace

std::string errorLine(std::string_view message) {
  return std::string(kProgramName) + ": " + std::string(message);
}

calc::RecordSelection Options::defaultSelection() {
  calc::RecordSelection selection;
  selection.wiring = calc::Wiring::ThreePhase4Wire;
  selection.firmware = calc::Firmware::V15OrLater;
  selection.quantities[calc::Frequence] = true;
  return selection;
}

Parsed parseArguments(std::span<const std::string_view> arguments) {
  return Reader().read(arguments);
}

std::string dateError(std::string_view option, std::string_view text, lang::Language language,
                      bool complete) {
  const std::string_view order = lang::writesMonthFirst(language)
                                     ? "mm/dd/yy hh:mm:ss, the order of --lang en"
                                     : "dd/mm/yy hh:mm:ss, the order of --lang fr and de";
  return errorLine(std::string(option) + ": " + echoed(text) +
                   (complete ? " cannot be read as a date-time" : " is incomplete") +
                   "; expected a date-time of 17 characters, " + std::string(order));
}

std::string untilNotAfterStartError(std::string_view untilText, std::string_view startText) {
  return errorLine("--until: " + echoed(untilText) + " does not lie after the start, " +
                   std::string(startText) + "; expected a later date-time");
}

std::string usage() {
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n";
  text +=
      "How long a recording of a K306 or K304 power-quality recorder fits in its\n"
      "memory, and when the memory is full; or, with --for-days or --until, the\n"
      "shortest integration period that lasts long enough. Every option is optional;\n"
      "the defaults are those of the calculator's window when it opens.\n"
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
      "  end: TEXT              date-time when the memory is full, as --lang writes it\n"
      "With --for-days or --until, the line \"period: P\" comes first, P being the\n"
      "period chosen.\n"
      "\n"
      "Output of --all-periods: a header line, then one row per allowed period from 1\n"
      "to 900, the columns separated by one tab character:\n"
      "  period\tvalues-per-record\tseconds\tduration\tend\n"
      "\n"
      "Output of --json: one line holding an object\n"
      "  {\"period\":P,\"values_per_record\":N,\"free_blocks\":N,\"seconds\":N,\n"
      "   \"duration\":\"TEXT\",\"end\":\"TEXT\"}\n"
      "(here on two lines), or, with --all-periods, an array of eight such objects in\n"
      "increasing period.\n"
      "\n"
      "Exit status: 0 on success and for --help; 1 when no allowed period lasts as\n"
      "long as --for-days or --until ask (one line on standard error gives the longest\n"
      "recording, at 900 s), when the output cannot be written or the clock cannot be\n"
      "read; 2 for bad input, with one line on standard error naming the option and\n"
      "what it accepts, and nothing on standard output.\n";
  return text;
}

}  // namespace cli
