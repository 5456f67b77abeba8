// The command line of k306-capacity: what each option accepts, its default, and the reading of
// the arguments into the same inputs the window's controls give the engine. No clock and no
// output here: the start text is kept as typed and read once the language is known.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/capacity.h"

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
  int language = 1;                      // 0 French, 1 English, 2 German
  std::optional<std::string> startText;  // none: start now
  bool allPeriods = false;
  bool help = false;

  static calc::RecordSelection defaultSelection();
};

// The result of reading the arguments: the options, or one line (without its newline) telling
// which option was wrong and what it accepts.
struct Parsed {
  Options options;
  std::optional<std::string> error;
};

// Reads the arguments that follow the program name. Each option comes as "--name value" or
// "--name=value"; when an option is given again, the last one wins. Reading stops at --help.
// The start text is not checked here (its field order depends on the final --lang): see
// startError.
Parsed parseArguments(std::span<const std::string_view> arguments);

// The error line for a start text that the start field reads as incomplete (complete = false)
// or rejects (complete = true) in the order of `language`.
std::string startError(std::string_view text, int language, bool complete);

// The caption of each quantity, indexed by calc::Quantity, as on the window's check boxes.
std::string_view quantityCaption(int quantity);

// The text of --help.
std::string usage();

}  // namespace cli
