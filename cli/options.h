// The command line of k306-capacity: what each option accepts, its default, and the reading of
// the arguments into the same inputs the window's controls give the engine. No clock and no
// output here: the date-time texts are kept as typed and read once the language is known.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/capacity.h"
#include "calc/choices.h"
#include "calc/plan.h"
#include "calc/reminder.h"
#include "lang/language.h"

namespace cli {

inline constexpr std::string_view kProgramName = "k306-capacity";

// The inputs of one run. The defaults are the window's start-up state: K306, no memory used,
// three-phase 4 wire, versions 1.5 and later, only Frequence ticked, both harmonic groups off,
// a one-second period, English, and the current date and time as start.
struct Options {
  const calc::DeviceType* deviceType = calc::kDeviceTypeChoices.start().value;
  std::int32_t usedPercent = calc::kStartUsedPercent;
  calc::RecordSelection selection = calc::kStartSelection;
  std::int32_t period = calc::kPeriodChoices.start().value;
  lang::Language language = calc::kLanguageChoices.start().value;
  std::optional<std::string> startText;  // none: start now
  // The period chosen instead of given: the shortest one lasting this many days, or lasting from
  // the start until this date-time. At most one of the two, and never with --period.
  std::optional<std::int32_t> forDays;
  std::optional<std::string> untilText;
  bool allPeriods = false;
  // The planning answers: what each one-click change would give; where the recording stands at a
  // moment (a date-time text, or "now"); the calendar reminder, written to a file or to standard
  // output ("-"), with its alarms' lead times (none given: one day) and the site and notes.
  bool whatIf = false;
  std::optional<std::string> atText;
  std::optional<std::string> calendarPath;
  std::optional<std::vector<calc::LeadTime>> leadTimes;
  std::optional<std::string> note;
  bool json = false;
  bool help = false;
};

// The name --calendar takes for standard output, and the word --at takes for the clock's time.
inline constexpr std::string_view kStandardOutput = "-";
inline constexpr std::string_view kNow = "now";

// The plan the options describe, with `period` in force.
calc::Plan planOf(const Options& options, std::int32_t period);

// The result of reading the arguments: the options, or one line (without its newline) telling
// which option was wrong and what it accepts.
struct Parsed {
  Options options;
  std::optional<std::string> error;
};

// Reads the arguments that follow the program name, in their order. Each option comes as
// "--name value" or "--name=value" (the value may then be empty, and may begin with a dash); a
// flag takes no value. When an option is given again, the last one wins. Reading stops at the
// first fault, and at --help. The date-time texts are not checked here (their field order
// depends on the final --lang): the run reads them.
Parsed parseArguments(std::span<const std::string_view> arguments);

// One option: its name, what it accepts and how it is set, and what --help says of it.
struct OptionRule {
  std::string_view name;
  std::string_view valueName;  // empty for a flag, which takes no value
  std::string accepts;         // what the value may be, as the error lines and --help say it
  std::string defaultValue;
  std::string note;  // what the option is
  bool (*set)(std::string_view value, Options& options);
};

// Every option, in the order --help lists them.
std::span<const OptionRule> optionRules();

// An error line (without its newline): the program's name, then `message`.
std::string errorLine(std::string_view message);

// The text of --help (cli/help.cpp).
std::string usage();

}  // namespace cli
