// The command line of k306-capacity: what each option accepts, its default, and the reading of
// the arguments into the same inputs the window's controls give the engine. No clock and no
// output here: the date-time texts are kept as typed and read once the language is known.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/capacity.h"
#include "lang/language.h"

namespace cli {

inline constexpr std::string_view kProgramName = "k306-capacity";

// The inputs of one run. The defaults are the window's start-up state: K306, no memory used,
// three-phase 4 wire, versions 1.5 and later, only Frequence ticked, both harmonic groups off,
// a one-second period, English, and the current date and time as start.
struct Options {
  std::int32_t memoryBlocks = calc::kBlocksK306;
  std::int32_t usedPercent = 0;
  calc::RecordSelection selection = defaultSelection();
  std::int32_t period = 1;
  lang::Language language = lang::Language::English;
  std::optional<std::string> startText;  // none: start now
  // The period chosen instead of given: the shortest one lasting this many days, or lasting from
  // the start until this date-time. At most one of the two, and never with --period.
  std::optional<std::int32_t> forDays;
  std::optional<std::string> untilText;
  bool allPeriods = false;
  bool json = false;
  bool help = false;

  static calc::RecordSelection defaultSelection();
};

// The result of reading the arguments: the options, or one line (without its newline) telling
// which option was wrong and what it accepts.
struct Parsed {
  Options options;
  std::optional<std::string> error;
};

// Reads the arguments that follow the program name (as a command line gives them: no NUL
// byte). Each option comes as "--name value" or "--name=value"; when an option is given again,
// the last one wins. Reading stops at --help. The date-time texts are not checked here (their
// field order depends on the final --lang): see dateError.
Parsed parseArguments(std::span<const std::string_view> arguments);

// An error line (without its newline): the program's name, then `message`.
std::string errorLine(std::string_view message);

// The error line for the text of a date-time option (--start or --until) that the start field
// reads as incomplete (complete = false) or rejects (complete = true) in the order of `language`.
std::string dateError(std::string_view option, std::string_view text, lang::Language language,
                      bool complete);

// The error line for an --until text that does not lie after the start, shown as `startText`.
std::string untilNotAfterStartError(std::string_view untilText, std::string_view startText);

// The text of --help.
std::string usage();

}  // namespace cli
