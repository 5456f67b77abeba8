// Reading the command line of k306-capacity. A small reader of its own: each argument is an
// option of the table below, "--name value" or "--name=value", and each value is checked against
// the exact set it may take, numbers read as whole numbers in range (text/integer.h), so no text
// can throw or overflow.
// The named choices come from the engine's lists (calc/choices.h), and every error line echoes
// what was typed through the one inert echo (text/echo.h).
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "calc/capacity.h"
#include "calc/planning.h"
#include "dates/startdate.h"
#include "text/echo.h"
#include "text/integer.h"
#include "text/note.h"

namespace cli {

namespace {

// "a, b or c": the names of `items` joined by commas, the last two by `last`.
template <typename Items>
std::string joinedNames(const Items& items, std::string_view last = " or ") {
  // The first name gets no separator, the last one gets `last`, and the others get ", ". So three
  // items give "a, b or c", two give "a or b", and one gives "a".
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += std::string(i == 0                  ? ""
                        : i + 1 == items.size() ? last
                                                : ", ") +
            std::string(items[i].name);
  return text;
}
template <typename List>
std::string namesOf(const List& list) {
  return joinedNames(list.items);
}
template <typename List>
std::string startOf(const List& list) {
  // The list's start choice is the default shown in --help, the value the window opens with.
  return std::string(list.start().name);
}

// Sets `field` to the value of the choice named `v`.
template <typename List, typename Field>
bool setChoice(const List& list, std::string_view v, Field& field) {
  // An unknown name gives null and leaves `field` as it was, so a refused value changes no option.
  const auto* choice = list.named(v);
  if (choice != nullptr) field = choice->value;
  return choice != nullptr;
}

bool setType(std::string_view v, Options& o) {
  const calc::DeviceType* type = nullptr;
  if (!setChoice(calc::kDeviceTypeChoices, v, type)) return false;
  o.deviceType = type;
  return true;
}

bool setUsed(std::string_view v, Options& o) {
  // The number must be a whole number from 0 to 100. Out-of-range or non-numeric text gives an
  // empty result, and usedPercent is then left unchanged.
  const auto p = text::readWholeNumber(v, 0, 100);
  if (p) o.usedPercent = *p;
  return p.has_value();
}

bool setWiring(std::string_view v, Options& o) {
  return setChoice(calc::kWiringChoices, v, o.selection.wiring);
}
bool setFirmware(std::string_view v, Options& o) {
  return setChoice(calc::kFirmwareChoices, v, o.selection.firmware);
}
// A whole number like any other (leading zeros included) that is one of the allowed periods.
bool setPeriod(std::string_view v, Options& o) {
  // The range test runs first, bounded by the first and last allowed periods, and isAllowedPeriod
  // then refuses the values in between that are not on the list.
  const auto seconds =
      text::readWholeNumber(v, calc::kAllowedPeriods.front(), calc::kAllowedPeriods.back());
  if (!seconds || !calc::isAllowedPeriod(*seconds)) return false;
  o.period = *seconds;
  return true;
}
bool setLang(std::string_view v, Options& o) {
  return setChoice(calc::kLanguageChoices, v, o.language);
}

// A comma-separated list of captions; the empty text ticks none. Naming a quantity twice ticks it
// once, as ticking a ticked box leaves it ticked. An empty item ("URMS,,W", a trailing comma) is
// taken for a typing slip and refused.
bool setRecord(std::string_view v, Options& o) {
  // The new ticks are gathered in a fresh array and copied into the selection only once every item
  // has been read. A refused item therefore leaves the earlier --record (or the start-up one) in
  // place.
  std::array<bool, calc::QuantityCount> ticked{};
  // An empty text skips the loop and ticks nothing. from <= v.size() lets the loop read the item
  // after a trailing comma, so that item is checked like any other; after the last item, from
  // passes v.size() and the loop ends.
  for (std::size_t from = 0; !v.empty() && from <= v.size();) {
    const std::size_t comma = std::min(v.find(',', from), v.size());
    const std::optional<calc::Quantity> quantity =
        calc::quantityFromCaption(v.substr(from, comma - from));
    if (!quantity) return false;
    ticked[static_cast<std::size_t>(*quantity)] = true;
    from = comma + 1;
  }
  o.selection.quantities = ticked;
  return true;
}

// LOW:HIGH or LOW:HIGH:odd, 0 <= LOW <= HIGH <= the highest rank.
bool setGroup(std::string_view v, calc::HarmonicGroup& group) {
  // At least one colon is needed. A missing second colon is clamped to v.size(), so the high rank
  // runs to the end of the text.
  const std::size_t first = v.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t second = std::min(v.find(':', first + 1), v.size());
  const auto low = text::readWholeNumber(v.substr(0, first), calc::kLowestRank, calc::kHighestRank);
  const auto high = text::readWholeNumber(v.substr(first + 1, second - first - 1),
                                          calc::kLowestRank, calc::kHighestRank);
  // A second colon means the odd-only form, and what follows it must be exactly "odd". For
  // example, "2:25:odd" gives first = 1, second = 4, low "2" and high "25"; "2:25:" and
  // "2:25:odd:x" are refused.
  const bool oddOnly = second < v.size();
  if (!low || !high || *low > *high) return false;
  if (oddOnly && v.substr(second + 1) != "odd") return false;
  // A group given on the command line is always enabled. Its fields are set in the order enabled,
  // oddOnly, low, high.
  group = {true, oddOnly, *low, *high};
  return true;
}
bool setHarm1(std::string_view v, Options& o) { return setGroup(v, o.selection.harm1); }
bool setHarm2(std::string_view v, Options& o) { return setGroup(v, o.selection.harm2); }

bool setForDays(std::string_view v, Options& o) {
  // A refused value leaves forDays empty, and the false return stops parsing with an error line.
  o.forDays = calc::readPlannedDays(v);
  return o.forDays.has_value();
}

bool setRemind(std::string_view v, Options& o) {
  o.leadTimes = calc::readLeadTimes(v);
  return o.leadTimes.has_value();
}

// Any file name but the empty one; "-" is standard output.
bool setCalendar(std::string_view v, Options& o) {
  // Only the empty name is refused here; whether the file can be written is found out only when it
  // is written.
  if (v.empty()) return false;
  o.calendarPath = std::string(v);
  return true;
}

bool setNote(std::string_view v, Options& o) {
  // Any fault found by noteFault refuses the note; only a note free of faults is kept.
  if (text::noteFault(v) != text::NoteFault::None) return false;
  o.note = std::string(v);
  return true;
}

// A date-time text, kept as typed; and a flag.
template <std::optional<std::string> Options::*kField>
bool setText(std::string_view v, Options& o) {
  // The text is stored as typed and always accepted here. The assigned optional always holds a
  // value, so this returns true, and the date is not checked at this point.
  return (o.*kField = std::string(v)).has_value();
}
template <bool Options::*kField>
bool setFlag(std::string_view, Options& o) {
  // Flags take no value and always succeed.
  return o.*kField = true;
}

// "device type: K306 has 32 memory blocks, K304 15"
std::string deviceTypesNote() {
  // The structured binding requires exactly two device types, so a list of another size stops the
  // build.
  const auto& [first, second] = calc::kDeviceTypeChoices.items;
  return "device type: " + std::string(first.name) + " has " +
         std::to_string(first.value->memoryBlocks) + " memory blocks, " + std::string(second.name) +
         " " + std::to_string(second.value->memoryBlocks);
}

// The captions of the quantities `ticked` holds, in the order of their boxes, joined by
// `separator`.
std::string captionsOf(const std::array<bool, calc::QuantityCount>& ticked,
                       std::string_view separator) {
  std::string text;
  for (int q = 0; q < calc::QuantityCount; ++q)
    if (ticked[static_cast<std::size_t>(q)])
      text += (text.empty() ? "" : std::string(separator)) +
              std::string(calc::quantityCaption(static_cast<calc::Quantity>(q)));
  return text;
}

std::string recordAccepts() {
  // All boxes are set to ticked so that captionsOf lists every caption, in box order.
  std::array<bool, calc::QuantityCount> every;
  every.fill(true);
  return "a comma-separated list of " + captionsOf(every, ", ") +
         " (exact captions), or an empty text for none";
}

// The start-up record as --record names it.
std::string startRecord() { return captionsOf(calc::kStartSelection.quantities, ","); }

// A start-up harmonic group as --harm1 and --harm2 name it: "off", or its bounds.
std::string startGroup(const calc::HarmonicGroup& group) {
  if (!group.enabled) return "off";
  return std::to_string(group.low) + ":" + std::to_string(group.high) +
         (group.oddOnly ? ":odd" : "");
}

// These strings are defined before kRules in this file, so they are already built when the table's
// initialisers read them.
const std::string kGroupAccepts = "LOW:HIGH or LOW:HIGH:odd, whole harmonic ranks with " +
                                  std::to_string(calc::kLowestRank) +
                                  " <= LOW <= HIGH <= " + std::to_string(calc::kHighestRank);
const std::string kDateAccepts =
    "a date-time of " + std::to_string(dates::kStartTextLength) +
    " characters, dd/mm/yy hh:mm:ss (mm/dd/yy hh:mm:ss with --lang en)";

// "1d", "2h", "30m": the longest lead time in each unit.
std::string leadTimesAccepts() {
  // The hour and minute limits are derived from the day limit. For example, a longest lead of 2
  // days would read "2d, 48h or 2880m".
  const std::int32_t days = calc::kLongestLeadDays;
  return "a comma-separated list of at most " + std::to_string(calc::kMostLeadTimes) +
         " lead times, each a whole number followed by d (days), h (hours) or m (minutes), up to " +
         std::to_string(days) + "d, " + std::to_string(days * 24) + "h or " +
         std::to_string(days * 24 * 60) + "m; an empty text for no alarm";
}

const std::string kNoteAccepts =
    "a text of at most " + std::to_string(text::kMostNoteCharacters) + " characters and " +
    std::to_string(text::kMostNoteBytes) +
    " bytes of UTF-8, line feeds allowed and no other control character (no carriage return, "
    "tab, escape, C1 control, line or paragraph separator or bidirectional control)";

// Each row gives the name, the value name (empty for a flag), what is accepted, the default, the
// note and the setter. The table order is both the --help order and the order of the names in the
// "unknown option" line. Its 20 rows fill the array exactly.
const std::array<OptionRule, 20> kRules{{
    {"--type", "TYPE", namesOf(calc::kDeviceTypeChoices), startOf(calc::kDeviceTypeChoices),
     deviceTypesNote(), setType},
    {"--used", "P", "a whole percentage from 0 to 100", std::to_string(calc::kStartUsedPercent),
     "share of the memory already used", setUsed},
    {"--wiring", "W", namesOf(calc::kWiringChoices), startOf(calc::kWiringChoices),
     "wiring of the measured network: single-phase, two-phase, three-phase 3 wire or "
     "three-phase 4 wire; none counts as no wiring selected",
     setWiring},
    {"--firmware", "F", namesOf(calc::kFirmwareChoices), startOf(calc::kFirmwareChoices),
     "firmware generation: versions 1.4 and lower or versions 1.5 and later; none counts "
     "as no generation selected",
     setFirmware},
    {"--record", "LIST", recordAccepts(), startRecord(),
     "the quantities recorded; naming one twice ticks it once", setRecord},
    {"--harm1", "LOW:HIGH[:odd]", kGroupAccepts, startGroup(calc::kStartSelection.harm1),
     "enables harmonic group 1; \":odd\" counts the odd ranks only", setHarm1},
    {"--harm2", "LOW:HIGH[:odd]", kGroupAccepts, startGroup(calc::kStartSelection.harm2),
     "enables harmonic group 2; \":odd\" counts the odd ranks only", setHarm2},
    {"--period", "S", namesOf(calc::kPeriodChoices), startOf(calc::kPeriodChoices),
     "integration period in seconds", setPeriod},
    {"--lang", "L", namesOf(calc::kLanguageChoices), startOf(calc::kLanguageChoices),
     "French, English, German: the words of the duration and the date order", setLang},
    {"--start", "TEXT", kDateAccepts, "now",
     "start of the recording, read as the window's start field reads it; the "
     "two-digit year lies in the current century of the computer's clock",
     setText<&Options::startText>},
    {"--for-days", "N",
     "a whole number of days from 1 to " + std::to_string(calc::kMostPlannedDays), "none",
     "instead of --period, the shortest allowed period whose recording lasts at least N days; "
     "the output begins with the line \"period: P\"; not with --all-periods or --until",
     setForDays},
    {"--until", "TEXT", kDateAccepts, "none",
     "instead of --period, the shortest allowed period whose recording lasts from the start "
     "until TEXT, read as --start is; TEXT must lie after the start; the output begins with the "
     "line \"period: P\"; not with --all-periods or --for-days",
     setText<&Options::untilText>},
    {"--all-periods", "", "", "", "instead of one result, a table of one row per allowed period",
     setFlag<&Options::allPeriods>},
    {"--what-if", "", "", "",
     "instead of one result, a table of what each one-click change would give: ticking or "
     "unticking each quantity, switching each harmonic group or its odd-only box, the next "
     "shorter and longer period, each other wiring, firmware and device type; not with "
     "--all-periods, --for-days, --until or --at",
     setFlag<&Options::whatIf>},
    {"--at", "WHEN", std::string(kNow) + " or " + kDateAccepts, "none",
     "after the result, where the recording stands at WHEN (read as --start is): the time "
     "recorded so far, the share of the memory used, the time left and when the memory fills, "
     "counted on the computer's clock as --until counts; not with --all-periods or --what-if",
     setText<&Options::atText>},
    {"--calendar", "FILE", "a file name, or - for standard output", "none",
     "also writes an iCalendar file (RFC 5545) to FILE: an event at the moment the memory fills, "
     "with an alarm before it; with -, the file is the only output; not with --all-periods, "
     "and - not with --json, --what-if or --at",
     setCalendar},
    {"--remind", "LIST", leadTimesAccepts(), "1d",
     "the lead times of the calendar's alarms before the memory fills; only with --calendar",
     setRemind},
    {"--note", "TEXT", kNoteAccepts, "none",
     "the site and notes of the plan, in the calendar's summary (its first line) and "
     "description; only with --calendar",
     setNote},
    {"--json", "", "", "", "the same figures as JSON on one line", setFlag<&Options::json>},
    {"--help", "", "", "", "show this help and exit", setFlag<&Options::help>},
}};

// The line for an argument that is no option and no option's value.
std::string strayArgumentLine(std::string_view argument) {
  // Text without a leading dash is taken as a stray value; anything with a dash is an unknown
  // option, echoed only up to its '='.
  if (!argument.starts_with("-")) {
    return errorLine("unexpected argument " + text::inertEcho(argument) +
                     "; every value follows its option, as in --period 60 (see --help)");
  }
  return errorLine("unknown option " + text::inertEcho(argument.substr(0, argument.find('='))) +
                   "; the options are " + joinedNames(kRules, " and ") + " (see --help)");
}

// The options that choose the period themselves cannot be given with one that fixes it.
std::optional<std::string> periodConflict(const Options& o, bool periodGiven) {
  const bool chosen = o.forDays || o.untilText;
  // When both --for-days and --until are given, --until is the option named in the error.
  // Otherwise --period is reported before --all-periods. For example, "--for-days 3 --period 60"
  // gives "--for-days: cannot be given with --period".
  const char* other = o.forDays && o.untilText ? "--until"
                      : chosen && periodGiven  ? "--period"
                      : chosen && o.allPeriods ? "--all-periods"
                                               : nullptr;
  if (other == nullptr) return std::nullopt;
  return errorLine(std::string(o.forDays ? "--for-days" : "--until") + ": cannot be given with " +
                   std::string(other) +
                   "; --for-days and --until each choose the period, one of them and without "
                   "--period or --all-periods");
}

// The outputs that exclude each other, and the options that only go with --calendar.
std::optional<std::string> outputConflict(const Options& o) {
  const auto clash = [](std::string_view option, std::string_view other, std::string_view why) {
    return errorLine(std::string(option) + ": cannot be given with " + std::string(other) + "; " +
                     std::string(why));
  };
  constexpr std::string_view kTables =
      "--all-periods and --what-if each write a table of their own, and --at follows one result";
  // The checks run in this order and only the first conflict found is reported, so the user fixes
  // one clash at a time.
  if (o.whatIf && o.allPeriods) return clash("--what-if", "--all-periods", kTables);
  if (o.atText && o.allPeriods) return clash("--at", "--all-periods", kTables);
  if (o.atText && o.whatIf) return clash("--at", "--what-if", kTables);
  if (o.whatIf && (o.forDays || o.untilText))
    return clash("--what-if", o.forDays ? "--for-days" : "--until",
                 "the changes are compared with the plan of the period given by --period");
  if (o.calendarPath && o.allPeriods)
    return clash("--calendar", "--all-periods", "a reminder is for the plan of one period");
  // An empty calendarPath compares unequal to kStandardOutput, so these checks apply only to
  // "--calendar -".
  if (o.calendarPath == kStandardOutput) {
    constexpr std::string_view kOnly =
        "with -, the calendar is the only output; name a file to have both";
    if (o.json) return clash("--calendar -", "--json", kOnly);
    if (o.whatIf) return clash("--calendar -", "--what-if", kOnly);
    if (o.atText) return clash("--calendar -", "--at", kOnly);
  }
  // --remind and --note only make sense with a calendar, so without one they are refused rather
  // than ignored.
  if (!o.calendarPath && o.leadTimes)
    return errorLine("--remind: only with --calendar; the lead times are those of its alarms");
  if (!o.calendarPath && o.note)
    return errorLine("--note: only with --calendar; the note goes into the reminder");
  return std::nullopt;
}

}  // namespace

std::string errorLine(std::string_view message) {
  return std::string(kProgramName) + ": " + std::string(message);
}

// The span views the static table, so it stays valid for the whole run.
std::span<const OptionRule> optionRules() { return kRules; }

// The period is a separate parameter, so --for-days and --until can build plans for periods other
// than options.period.
calc::Plan planOf(const Options& options, std::int32_t period) {
  return {options.deviceType, options.usedPercent, options.selection, period};
}

Parsed parseArguments(std::span<const std::string_view> arguments) {
  Parsed parsed;
  Options& o = parsed.options;
  bool periodGiven = false;
  // Reading stops at --help. Later arguments, even bad ones, are not read, and the conflict checks
  // below are skipped.
  for (std::size_t i = 0; i < arguments.size() && !o.help; ++i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionRule* rule = nullptr;
    // Only arguments starting with "--" can match, and only the part before '=' is compared. So
    // "-x" or a bare value falls through to the stray-argument line.
    for (const OptionRule& r : kRules)
      if (argument.starts_with("--") && r.name == name) rule = &r;
    // Parsing stops at the first error; the options read so far go back with it.
    if (rule == nullptr) return {o, strayArgumentLine(argument)};

    const std::string on = std::string(rule->name) + ": ";
    const bool takesValue = !rule->valueName.empty();
    // "--name=" counts as attached, so the empty text after '=' is passed to the setter as the
    // value.
    const bool attached = equals != std::string_view::npos;  // "--name=value"
    if (!takesValue && attached)
      return {
          o, errorLine(on + "takes no value, got " + text::inertEcho(argument.substr(equals + 1)))};
    // A value is missing only when nothing follows. Any next argument, even "--json", is consumed
    // as the value and judged by the setter.
    if (takesValue && !attached && i + 1 == arguments.size())
      return {o, errorLine(on + "missing value; expected " + rule->accepts)};
    const std::string_view value = attached     ? argument.substr(equals + 1)
                                   : takesValue ? arguments[++i]
                                                : std::string_view();
    if (!rule->set(value, o))
      return {o, errorLine(on + text::inertEcho(value) + " is not accepted; expected " +
                           rule->accepts)};
    // The setter's address shows that --period was given. o.period always holds a value (its
    // default), so the field alone cannot tell this.
    periodGiven = periodGiven || rule->set == setPeriod;
  }
  // The period conflicts are checked before the output conflicts, and only one error line is kept.
  if (!o.help) {
    parsed.error = periodConflict(o, periodGiven);
    if (!parsed.error) parsed.error = outputConflict(o);
  }
  return parsed;
}

}  // namespace cli
