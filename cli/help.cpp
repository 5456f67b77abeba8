// The text of k306-capacity --help: each option with what it accepts and its default, from the
// options' own table, then what the program writes and its exit statuses.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/capacity.h"
#include "cli/options.h"

namespace cli {

namespace {

// A paragraph of --help: words filled into lines of at most 80 columns, each indented by six.
std::string helpParagraph(std::string_view text) {
  // Every line starts with six spaces, so line.size() > indent.size() means the line already holds
  // a word.
  const std::string indent(6, ' ');
  std::string out;
  std::string line = indent;
  for (std::size_t from = 0; from < text.size();) {
    // find returns npos after the last space; clamping to text.size() makes the last word run to
    // the end of the text.
    const std::size_t blank = std::min(text.find(' ', from), text.size());
    const std::string_view word = text.substr(from, blank - from);
    // A line is flushed only when it already holds a word, so a word longer than 74 columns sits
    // alone on an over-long line rather than after an empty one. For example, a 76-column line
    // plus a 4-letter word needs 76 + 1 + 4 = 81 columns, so the word starts a new line.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > 80) {
      out += line;
      out += '\n';
      line = indent;
    }
    // One space between words; the first word follows the indent directly.
    if (line.size() > indent.size()) line += ' ';
    line += word;
    // Skips the space; past the last word, from becomes text.size() + 1 and the loop ends.
    from = blank + 1;
  }
  // The unfinished last line is always added, so every paragraph ends with a newline.
  return out + line + "\n";
}

}  // namespace

std::string usage() {
  // The opening lines are fixed text; everything per option comes from the table below.
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n";
  text +=
      "How long a recording of a K306 or K304 power-quality recorder fits in its\n"
      "memory, and when the memory is full; or, with --for-days or --until, the\n"
      "shortest integration period that lasts long enough. For planning a survey,\n"
      "--what-if tells what each change of the settings would give, --at where a\n"
      "running recording stands, and --calendar writes a reminder to import into a\n"
      "calendar. Every option is optional; the defaults are those of the\n"
      "calculator's window when it opens.\n"
      "\n"
      "Options (\"--name value\" or \"--name=value\"; given twice, the last one wins):\n";
  // Options appear in the order of the table. A flag (empty valueName) gets only its note, while
  // an option with a value also gets an "accepts …; default …" paragraph.
  for (const OptionRule& rule : optionRules()) {
    text += "  ";
    text += rule.name;
    if (!rule.valueName.empty()) {
      text += ' ';
      text += rule.valueName;
    }
    text += '\n';
    text += helpParagraph(rule.note);
    // Both paragraphs go through helpParagraph, so the long texts built in options.cpp are wrapped
    // to 80 columns as well.
    if (!rule.valueName.empty())
      text += helpParagraph("accepts " + rule.accepts + "; default " + rule.defaultValue);
  }
  // The first and last allowed periods bound the --all-periods table and give the longest
  // recording quoted in the exit-status text.
  const std::string first = std::to_string(calc::kAllowedPeriods.front());
  const std::string last = std::to_string(calc::kAllowedPeriods.back());
  // The JSON paragraph says "eight" in words. If the number of allowed periods changes, the build
  // stops here until that text is updated.
  static_assert(calc::kAllowedPeriods.size() == 8, "the help says \"eight\"");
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
      "Output of --all-periods: a header line, then one row per allowed period from " +
      first + "\nto " + last +
      ", the columns separated by one tab character:\n"
      "  period\tvalues-per-record\tseconds\tduration\tend\n"
      "\n"
      "Output of --what-if: a header line, then one row per change, the columns\n"
      "separated by one tab character:\n"
      "  choice\tnew-value\tduration\tdifference\n"
      "the difference from the plan's own duration being written \"+2Days+04:00:00\",\n"
      "\"\u221203:10:00\" (with the minus sign U+2212) or \"no change\", in the words of\n"
      "--lang.\n"
      "\n"
      "Output of --at, after the lines of one result:\n"
      "  at: TEXT               the moment asked about\n"
      "  state: S               not-begun, recording or full\n"
      "  recorded-seconds: N    time recorded by then, in seconds\n"
      "  recorded: TEXT         the same as days+hh:mm:ss\n"
      "  used-percent: N        share of the memory used by then, truncated\n"
      "  left-seconds: N        time left until the memory is full, in seconds\n"
      "  left: TEXT             the same as days+hh:mm:ss\n"
      "  full-at: TEXT          when the memory fills on the computer's clock\n"
      "  standing: TEXT         all of it as one sentence in the words of --lang\n"
      "\n"
      "Output of --calendar: an iCalendar file (RFC 5545, CRLF line ends) with one\n"
      "event at the moment the memory fills, written in UTC, an alarm per lead time\n"
      "of --remind, and a summary and description in the words of --lang. The same\n"
      "plan from the same start gives the same event UID, so that a calendar\n"
      "importing it again replaces the event.\n"
      "\n"
      "Output of --json: one line holding an object\n"
      "  {\"period\":P,\"values_per_record\":N,\"free_blocks\":N,\"seconds\":N,\n"
      "   \"duration\":\"TEXT\",\"end\":\"TEXT\"}\n"
      "(here on two lines), or, with --all-periods, an array of eight such objects in\n"
      "increasing period. With --what-if the object ends with \"what_if\", an array of\n"
      "objects with control, choice, value, seconds, duration, difference_seconds\n"
      "and difference; with --at, with \"at\", an object of the --at lines' figures.\n"
      "\n"
      "Exit status: 0 on success and for --help; 1 when no allowed period lasts as\n"
      "long as --for-days or --until ask (one line on standard error gives the longest\n"
      "recording, at " +
      last +
      " s), when the output or the calendar file cannot\n"
      "be written, or the clock cannot be read; 2 for bad input, with one line on\n"
      "standard error naming the option and what it accepts, and nothing on standard\n"
      "output nor in the calendar file.\n";
  // The text is only returned; printing it is left to the caller.
  return text;
}

}  // namespace cli
