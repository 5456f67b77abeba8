// Tests of k306-capacity. The option reader and whole runs are tested in-process with a fixed
// clock, against literal expected texts worked out by hand from the recorder's block sizes (the
// opening results from their one fixture); a few runs of the real program check its exit status,
// its two streams and its reading of the clock.
#include "opening_results.h"
#include "time_zone.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/capacity.h"
#include "cli/options.h"
#include "cli/run.h"

namespace {

using std::chrono::local_days;
using std::chrono::local_seconds;

// Builds a zone-less local date-time by adding hours, minutes and seconds to the midnight of the
// calendar day. For example, at(2026, 12, 15, 10, 0, 0) is the fixed clock used below. The fields
// are not checked here, so each caller passes a real date.
local_seconds at(int year, unsigned month, unsigned day, int h, int m, int s) {
  return local_days{std::chrono::year{year} / month / day} + std::chrono::hours{h} +
         std::chrono::minutes{m} + std::chrono::seconds{s};
}

// The clock of the in-process runs: 15 December 2026, 10:00:00 (two-digit years are 20yy).
const local_seconds kNow = at(2026, 12, 15, 10, 0, 0);

// Shows arguments as one command line in failure messages. Each argument is wrapped in single
// quotes so that empty ones and blanks stay visible: {"--used", ""} reads k306-capacity '--used'
// ''. Quotes inside an argument are left as they are, so the text is for reading, not for pasting
// into a shell.
std::string describe(const std::vector<std::string>& args) {
  std::string text = "k306-capacity";
  for (const std::string& a : args) text += " '" + a + "'";
  return text;
}

// The views point into the caller's strings. They stay valid only while `args` lives, which holds
// for parse and runAt because each passes them straight on and gets its result before returning.
std::vector<std::string_view> views(const std::vector<std::string>& args) {
  return {args.begin(), args.end()};
}

// Reads the options alone, without the clock. The --start, --until and --at texts are kept as
// typed, so their errors only appear through runAt, as the "empty start is kept" and "help before
// a bad start" cases show.
cli::Parsed parse(const std::vector<std::string>& args) { return cli::parseArguments(views(args)); }

// Runs the whole program in-process. By default the clock is the fixed kNow. Passing std::nullopt
// makes the run behave as when the clock cannot be read, which TheClockIsReadOnlyForAResult relies
// on.
cli::RunResult runAt(const std::vector<std::string>& args,
                     std::optional<local_seconds> now = kNow) {
  return cli::run(views(args), now);
}

// Everything an Options holds, on one line, so that a failure shows every difference.
std::string describe(const cli::Options& o) {
  // Writes a group that is not enabled as "off", otherwise as LOW:HIGH, plus ":odd" when only odd
  // ranks count. The bounds are written even for 0:0, so an enabled group of rank 0 alone stays
  // distinct from "off".
  const auto group = [](const calc::HarmonicGroup& g) {
    if (!g.enabled) return std::string("off");
    return std::to_string(g.low) + ":" + std::to_string(g.high) + (g.oddOnly ? ":odd" : "");
  };
  // The captions of the selected quantities, joined by commas. It is empty when nothing is
  // recorded, which the "--record ''" cases print as "record=".
  std::string record;
  // Walks the quantities in their enum order, not the order typed. That is why a --record list
  // given backwards prints in the window's order, and why a quantity named twice appears once.
  for (int q = 0; q < calc::QuantityCount; ++q) {
    if (!o.selection.quantities[static_cast<std::size_t>(q)]) continue;
    record += (record.empty() ? "" : ",") +
              std::string(calc::quantityCaption(static_cast<calc::Quantity>(q)));
  }
  // Prints an optional enum as its underlying number, or "none" when it is empty. In the cases,
  // --wiring three3 prints 2 and --firmware 1.4 prints 0, so the numbers are enum positions, not
  // the typed text.
  const auto index = [](const auto& value) {
    return value ? std::to_string(static_cast<int>(*value)) : std::string("none");
  };
  // Indexed by the language's enum value. The expected texts hold only if the values 0, 1 and 2
  // are French, English and German, in that order.
  const std::array<const char*, 3> languages{"fr", "en", "de"};
  // The block count comes from the chosen device type: 32 for K306 and 15 for K304 in these cases.
  // Each optional field prints "-" when it was not given, so an option given an empty text
  // (start=) stays distinct from one not given.
  return "blocks=" + std::to_string(o.deviceType->memoryBlocks) +
         " used=" + std::to_string(o.usedPercent) + " wiring=" + index(o.selection.wiring) +
         " firmware=" + index(o.selection.firmware) + " record=" + record +
         " harm1=" + group(o.selection.harm1) + " harm2=" + group(o.selection.harm2) +
         " period=" + std::to_string(o.period) +
         " lang=" + languages[static_cast<std::size_t>(o.language)] +
         " start=" + o.startText.value_or("-") +
         " for-days=" + (o.forDays ? std::to_string(*o.forDays) : "-") +
         " until=" + o.untilText.value_or("-") + " all-periods=" + (o.allPeriods ? "yes" : "no") +
         " json=" + (o.json ? "yes" : "no") + " help=" + (o.help ? "yes" : "no");
}

// ---------------------------------------------------------------------------------------------
// Reading the options

TEST(CliOptions, ReadsEachOptionIntoTheEngineInputs) {
  // One reading case: a label, the arguments, and the whole expected describe() line for the
  // Options they must produce.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
  };
  // The cases cover both "--name value" and "--name=value", leading zeros, and values that look
  // like options. They also cover repeats, where the last value wins, except that --record
  // replaces the whole list and drops duplicate names within it. The first case is the window's
  // start-up state that every run begins from.
  const Case cases[] = {
      {"no option: the window's start-up state",
       {},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=- for-days=- until=- all-periods=no json=no help=no"},
      {"every value option, \"--name value\"",
       {"--lang",   "fr",       "--type",  "K304",       "--used",
        "10",       "--wiring", "three3",  "--firmware", "1.4",
        "--record", "URMS,W",   "--harm1", "2:50:odd",   "--harm2",
        "0:0",      "--period", "60",      "--start",    "31/12/05 23:59:59"},
       "blocks=15 used=10 wiring=2 firmware=0 record=URMS,W harm1=2:50:odd harm2=0:0 period=60 "
       "lang=fr start=31/12/05 23:59:59 for-days=- until=- all-periods=no json=no help=no"},
      {"every value option, \"--name=value\"",
       {"--lang=de", "--type=K306", "--used=100", "--wiring=single", "--firmware=1.5",
        "--record=Frequence,ARMS", "--harm1=0:50", "--harm2=1:49:odd", "--period=900",
        "--start=01/02/03 04:05:06"},
       "blocks=32 used=100 wiring=0 firmware=1 record=Frequence,ARMS harm1=0:50 harm2=1:49:odd "
       "period=900 lang=de start=01/02/03 04:05:06 for-days=- until=- all-periods=no json=no "
       "help=no"},
      {"leading zeros, read alike by every whole-number option",
       {"--period", "060", "--used", "005", "--harm1", "00:050", "--harm2", "007:0010:odd"},
       "blocks=32 used=5 wiring=3 firmware=1 record=Frequence harm1=0:50 harm2=7:10:odd period=60 "
       "lang=en start=- for-days=- until=- all-periods=no json=no help=no"},
      {"leading zeros before the longest period",
       {"--period", "01", "--period", "0900"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=900 "
       "lang=en start=- for-days=- until=- all-periods=no json=no help=no"},
      {"leading zeros before a number of days",
       {"--for-days", "007"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=- for-days=7 until=- all-periods=no json=no help=no"},
      {"no wiring and no firmware; two-phase",
       {"--wiring", "none", "--firmware", "none", "--wiring", "two"},
       "blocks=32 used=0 wiring=1 firmware=none record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=- for-days=- until=- all-periods=no json=no help=no"},
      {"every quantity, named backwards: recorded in the window's order",
       {"--record",
        "TAN,DPF,PF,VA,VAR,W,VKF,AUNB,ACF,ATHD,ARMS,VFLK,VUNB,AKF,VTHD,VRMS,UCF,UTHD,URMS,"
        "Frequence",
        "--wiring", "none"},
       "blocks=32 used=0 wiring=none firmware=1 record=Frequence,URMS,UTHD,UCF,VRMS,VTHD,AKF,VUNB,"
       "VFLK,ARMS,ATHD,ACF,AUNB,VKF,W,VAR,VA,PF,DPF,TAN harm1=off harm2=off period=1 lang=en "
       "start=- for-days=- until=- all-periods=no json=no help=no"},
      {"an empty list records nothing, as a separate argument",
       {"--record", ""},
       "blocks=32 used=0 wiring=3 firmware=1 record= harm1=off harm2=off period=1 lang=en "
       "start=- for-days=- until=- all-periods=no json=no help=no"},
      {"an empty list records nothing, after '='",
       {"--record=", "--json"},
       "blocks=32 used=0 wiring=3 firmware=1 record= harm1=off harm2=off period=1 lang=en "
       "start=- for-days=- until=- all-periods=no json=yes help=no"},
      {"an empty start is kept for the start reader to refuse",
       {"--start=", "--all-periods"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start= for-days=- until=- all-periods=yes json=no help=no"},
      {"the last one wins; a quantity named twice counts once",
       {"--type",
        "K304",
        "--type",
        "K306",
        "--period",
        "5",
        "--period=120",
        "--lang",
        "de",
        "--lang",
        "fr",
        "--record",
        "URMS",
        "--record",
        "VRMS,VRMS,W",
        "--used",
        "3",
        "--used=47",
        "--harm1",
        "1:10",
        "--harm1",
        "3:3:odd",
        "--start",
        "01/01/01 00:00:00",
        "--start",
        "13/01/05 00:00:00",
        "--json",
        "--json"},
       "blocks=32 used=47 wiring=3 firmware=1 record=VRMS,W harm1=3:3:odd harm2=off period=120 "
       "lang=fr start=13/01/05 00:00:00 for-days=- until=- all-periods=no json=yes help=no"},
      {"--for-days at its bounds",
       {"--for-days", "1", "--for-days", "36500"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=- for-days=36500 until=- all-periods=no json=no help=no"},
      {"--until keeps its text; the last one wins",
       {"--until", "x", "--until", "01/13/05 03:14:04", "--json"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=- for-days=- until=01/13/05 03:14:04 all-periods=no json=yes help=no"},
      {"a value that looks like an option is still the value",
       {"--start", "--help", "--until", "--for-days=3"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=--help for-days=- until=--for-days=3 all-periods=no json=no help=no"},
      {"a value after '=' holding '=' and a dash",
       {"--start=--type=K304", "--until=a=b"},
       "blocks=32 used=0 wiring=3 firmware=1 record=Frequence harm1=off harm2=off period=1 "
       "lang=en start=--type=K304 for-days=- until=a=b all-periods=no json=no help=no"},
  };
  // Both checks run for each case. An unexpected error is reported, and the describe difference is
  // still shown with the command line that caused it.
  for (const Case& c : cases) {
    const cli::Parsed parsed = parse(c.args);
    // value_or("") keeps the message printable when there is no error, since the error is
    // optional.
    EXPECT_FALSE(parsed.error) << c.name << ": " << parsed.error.value_or("");
    EXPECT_EQ(describe(parsed.options), c.expected) << c.name << ": " << describe(c.args);
  }
}

// --help stops the reading where it stands. Anything after it, such as bad values, unknown options
// or options that cannot go together, is never looked at. An error met before it wins, and neither
// "--" nor "--help=yes" counts as asking for help.
TEST(CliOptions, ReadingStopsAtHelp) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool help;  // else an error
  };
  // Each case either asks for help and must give no error, or must fail with an error and no help.
  const Case cases[] = {
      {"help alone", {"--help"}, true},
      {"help before a bad value", {"--help", "--used", "500"}, true},
      {"help before an unknown option", {"--help", "--colour"}, true},
      {"help before options that cannot go together",
       {"--for-days", "3", "--help", "--period", "5"},
       true},
      {"help after good options", {"--type", "K304", "--period", "60", "--help"}, true},
      {"help before a bad start: the start is read later", {"--start", "nonsense", "--help"}, true},
      {"a bad value before help", {"--used", "500", "--help"}, false},
      {"an unknown option before help", {"--colour", "--help"}, false},
      {"a stray argument before help", {"K306", "--help"}, false},
      {"help after the end-of-options mark", {"--", "--help"}, false},
      {"help given a value", {"--help=yes"}, false},
  };
  for (const Case& c : cases) {
    const cli::Parsed parsed = parse(c.args);
    // help alone is not enough: a run that reads help but also carries an error fails this check
    // when help was expected.
    EXPECT_EQ(parsed.options.help && !parsed.error, c.help)
        << c.name << ": " << parsed.error.value_or("(no error)");
    // Ties the presence of an error to the expected outcome. A help case with an error, or an
    // error case without one, is caught here even when help is also set.
    EXPECT_EQ(parsed.error.has_value(), !c.help) << c.name;
  }
}

// Checks each error's shape, not its full wording. The line begins with the program's name, has no
// line feed, names the option or argument at fault, and quotes a piece of what is accepted.
// ErrorLinesReadExactly pins the whole text for a few lines.
TEST(CliOptions, BadInputGivesOneLineNamingTheOption) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* option;   // the option (or argument) the line must name
    const char* accepts;  // a piece of what the line must say
  };
  // 5000 bytes, far over the 400-byte limit checked below, so the echoed value must be cut rather
  // than repeated whole.
  const std::string longValue(5000, 'x');
  // The wrapping cases use numbers just past 2^32: 4294967296 wraps to 0, 4294967303 to 7, and
  // 4294967297:4294967300 to 1:4. Each wrapped value would be accepted, so these cases fail if a
  // value is read into 32 bits. "--period 1" conflicts with --until even though 1 is the default,
  // so the check is on the option being typed, not on its value. The --for-days and --until
  // conflict is always reported under --for-days, whichever option comes first.
  const Case cases[] = {
      {"unknown option", {"--colour", "red"}, "--colour", "--all-periods"},
      {"unknown option with a value", {"--colour=red"}, "\"--colour\"", "--period"},
      {"unknown option before a bad value", {"--colour", "--used", "500"}, "--colour", "--help"},
      {"bad value before an unknown option", {"--used", "500", "--colour"}, "--used", "0 to 100"},
      {"single dash", {"-h"}, "-h", "--help"},
      {"short option with a value", {"-x=1"}, "\"-x\"", "--help"},
      {"a dash alone", {"-"}, "\"-\"", "--help"},
      {"bare double dash", {"--"}, "\"--\"", "--type"},
      {"double dash before options", {"--", "--type", "K304"}, "\"--\"", "--type"},
      {"three dashes", {"---type", "K304"}, "---type", "--type"},
      {"option in upper case", {"--TYPE", "K304"}, "--TYPE", "--type"},
      {"option written the Windows way", {"/type", "K304"}, "/type", "--period 60"},
      {"argument without option", {"K306"}, "K306", "--period 60"},
      {"empty argument", {""}, "\"\"", "--period 60"},
      {"stray argument after a value", {"--used", "5", "extra"}, "extra", "--period 60"},
      {"type missing", {"--type"}, "--type: missing value", "K306 or K304"},
      {"type unknown", {"--type", "K305"}, "--type", "K306 or K304"},
      {"type in lower case", {"--type", "k306"}, "--type", "K306 or K304"},
      {"type empty after '='", {"--type="}, "--type: \"\" is not accepted", "K306 or K304"},
      {"type empty after '=' before another option",
       {"--type=", "--used", "5"},
       "--type: \"\" is not accepted",
       "K306 or K304"},
      {"type given an option for value", {"--type", "--used", "5"}, "\"--used\"", "K306 or K304"},
      {"used above 100", {"--used", "101"}, "--used", "0 to 100"},
      {"used negative", {"--used", "-1"}, "--used: \"-1\"", "0 to 100"},
      {"used with a sign", {"--used", "+5"}, "--used", "0 to 100"},
      {"used with a trailing letter", {"--used", "5x"}, "--used", "0 to 100"},
      {"used with a blank", {"--used", " 5"}, "--used", "0 to 100"},
      {"used empty", {"--used", ""}, "--used", "0 to 100"},
      {"used with a decimal point", {"--used", "50.0"}, "--used", "0 to 100"},
      {"used wrapping to 0 in 32 bits", {"--used", "4294967296"}, "--used", "0 to 100"},
      {"used past 64 bits", {"--used", "99999999999999999999999"}, "--used", "0 to 100"},
      {"used missing at the end", {"--period", "5", "--used"}, "--used", "0 to 100"},
      {"wiring unknown", {"--wiring", "four"}, "--wiring", "three3 or three4"},
      {"wiring in other case", {"--wiring", "Three4"}, "--wiring", "three3 or three4"},
      {"wiring as an index", {"--wiring", "3"}, "--wiring", "three3 or three4"},
      {"firmware unknown", {"--firmware", "1.6"}, "--firmware", "none, 1.4 or 1.5"},
      {"firmware as an index", {"--firmware=1"}, "--firmware", "none, 1.4 or 1.5"},
      {"record unknown quantity", {"--record", "URMS,XYZ"}, "--record", "Frequence"},
      {"record in lower case", {"--record", "urms"}, "--record", "TAN"},
      {"record trailing comma", {"--record", "URMS,"}, "--record", "comma-separated"},
      {"record leading comma", {"--record", ",URMS"}, "--record", "comma-separated"},
      {"record empty item", {"--record", "URMS,,W"}, "--record", "comma-separated"},
      {"record blank after comma", {"--record", "URMS, W"}, "--record", "comma-separated"},
      {"record missing", {"--record"}, "--record", "comma-separated"},
      {"harm one number", {"--harm1", "5"}, "--harm1", "LOW:HIGH"},
      {"harm low above high", {"--harm1", "10:5"}, "--harm1", "LOW <= HIGH <= 50"},
      {"harm high above 50", {"--harm1", "0:51"}, "--harm1", "LOW <= HIGH <= 50"},
      {"harm negative low", {"--harm1", "-1:5"}, "--harm1", "0 <= LOW"},
      {"harm no low", {"--harm2", ":5"}, "--harm2", "LOW:HIGH"},
      {"harm no high", {"--harm2", "5:"}, "--harm2", "LOW:HIGH"},
      {"harm other word than odd", {"--harm2", "1:2:even"}, "--harm2", "LOW:HIGH:odd"},
      {"harm odd twice", {"--harm2", "1:2:odd:odd"}, "--harm2", "LOW:HIGH:odd"},
      {"harm empty third part", {"--harm2", "1:2:"}, "--harm2", "LOW:HIGH:odd"},
      {"harm bounds wrapping in 32 bits",
       {"--harm1", "4294967297:4294967300"},
       "--harm1",
       "LOW:HIGH"},
      {"period not allowed", {"--period", "2"}, "--period", "1, 5, 20, 60, 120, 300, 600 or 900"},
      {"period zero", {"--period", "0"}, "--period", "600 or 900"},
      {"period above 900", {"--period", "901"}, "--period", "600 or 900"},
      {"period with a unit", {"--period", "60s"}, "--period", "600 or 900"},
      {"period with a sign", {"--period", "+60"}, "--period", "600 or 900"},
      {"period not allowed, with leading zeros", {"--period", "0061"}, "--period", "600 or 900"},
      {"period missing", {"--period"}, "--period", "600 or 900"},
      {"lang unknown", {"--lang", "it"}, "--lang", "fr, en or de"},
      {"lang in upper case", {"--lang", "EN"}, "--lang", "fr, en or de"},
      {"lang as an index", {"--lang=1"}, "--lang", "fr, en or de"},
      {"lang not UTF-8", {"--lang", "\xff"}, "--lang", "fr, en or de"},
      {"start missing", {"--start"}, "--start: missing value", "17 characters"},
      {"for-days zero", {"--for-days", "0"}, "--for-days", "1 to 36500"},
      {"for-days negative", {"--for-days", "-7"}, "--for-days", "1 to 36500"},
      {"for-days with a sign", {"--for-days", "+7"}, "--for-days", "1 to 36500"},
      {"for-days not a number", {"--for-days", "week"}, "--for-days", "1 to 36500"},
      {"for-days a fraction", {"--for-days", "7.5"}, "--for-days", "1 to 36500"},
      {"for-days empty", {"--for-days="}, "--for-days", "1 to 36500"},
      {"for-days past a hundred years", {"--for-days", "36501"}, "--for-days", "1 to 36500"},
      {"for-days wrapping in 32 bits", {"--for-days", "4294967303"}, "--for-days", "1 to 36500"},
      {"for-days missing", {"--for-days"}, "--for-days: missing value", "1 to 36500"},
      {"until missing", {"--until"}, "--until: missing value", "17 characters"},
      {"for-days with until",
       {"--for-days", "7", "--until", "01/13/05 03:14:04"},
       "--for-days",
       "cannot be given with --until"},
      {"until with for-days",
       {"--until", "01/13/05 03:14:04", "--for-days", "7"},
       "--for-days",
       "cannot be given with --until"},
      {"for-days with period", {"--for-days", "7", "--period", "60"}, "--for-days", "--period"},
      {"period before for-days", {"--period", "60", "--for-days", "7"}, "--for-days", "--period"},
      {"until with the default period given",
       {"--period", "1", "--until", "01/13/05 03:14:04"},
       "--until",
       "cannot be given with --period"},
      {"for-days with all-periods",
       {"--for-days", "7", "--all-periods"},
       "--for-days",
       "cannot be given with --all-periods"},
      {"until with all-periods",
       {"--all-periods", "--until", "01/13/05 03:14:04"},
       "--until",
       "cannot be given with --all-periods"},
      {"help with a value", {"--help=yes"}, "--help: takes no value", "\"yes\""},
      {"help with an empty value", {"--help="}, "--help: takes no value", "\"\""},
      {"all-periods with a value", {"--all-periods=1"}, "--all-periods", "no value"},
      {"all-periods with the value true",
       {"--all-periods=true"},
       "--all-periods",
       "takes no value, got \"true\""},
      {"json with a value", {"--json={}"}, "--json", "takes no value, got \"{}\""},
      {"long unknown value", {"--type", longValue}, "--type", "K306 or K304"},
      {"what-if with a value", {"--what-if=yes"}, "--what-if", "takes no value, got \"yes\""},
      {"at missing", {"--at"}, "--at: missing value", "now or a date-time of 17 characters"},
      {"calendar missing", {"--calendar"}, "--calendar: missing value", "- for standard output"},
      {"calendar empty", {"--calendar="}, "--calendar: \"\" is not accepted", "a file name"},
      {"remind missing", {"--calendar", "-", "--remind"}, "--remind: missing value", "lead times"},
      {"remind without a unit", {"--remind", "1"}, "--remind: \"1\"", "d (days), h (hours)"},
      {"remind in weeks", {"--remind", "1w"}, "--remind", "m (minutes)"},
      {"remind past a hundred years", {"--remind", "36501d"}, "--remind", "up to 36500d"},
      {"remind with an empty item", {"--remind", "1d,,2h"}, "--remind", "comma-separated"},
      {"remind eleven times",
       {"--remind", "1m,2m,3m,4m,5m,6m,7m,8m,9m,10m,11m"},
       "--remind",
       "at most 10 lead times"},
      {"note missing", {"--note"}, "--note: missing value", "at most 300 characters"},
      {"note with an escape", {"--note", "\x1B[2J"}, "--note: \"\\x1B[2J\"", "no other control"},
      {"note with a carriage return", {"--note", "a\r\nb"}, "--note", "no carriage return"},
      {"note with a tab", {"--note", "a\tb"}, "--note", "tab"},
      {"note with a right-to-left override",
       {"--note",
        "\xE2\x80\xAE"
        "abc"},
       "\\u202E",
       "bidirectional control"},
      {"note not UTF-8", {"--note", "\xFF"}, "\\xFF", "UTF-8"},
      {"note too long", {"--note", std::string(301, 'n')}, "--note", "at most 300 characters"},
  };
  // ASSERT_TRUE leaves the whole test at the first case that parses cleanly, because the checks
  // after it dereference the error.
  for (const Case& c : cases) {
    const cli::Parsed parsed = parse(c.args);
    ASSERT_TRUE(parsed.error) << c.name << ": " << describe(c.args);
    const std::string& line = *parsed.error;
    EXPECT_TRUE(line.starts_with("k306-capacity: ")) << c.name << ": " << line;
    // An error is a single line: a line feed inside an echoed value must have been escaped, not
    // written.
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(c.option), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(c.accepts), std::string::npos) << c.name << ": " << line;
    // With the 5000-byte value, a line under 400 bytes shows the echo was cut.
    EXPECT_LT(line.size(), 400u) << c.name << ": the value is not cut short";
  }
}

// Whole error texts as parse returns them, with no line feed at the end; runs add one when they
// write the line to standard error.
TEST(CliOptions, ErrorLinesReadExactly) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  // The "--calendar -" lines name the option together with its value. It is writing the calendar
  // to standard output that clashes with --json and --at, while a file name goes with either of
  // them.
  const Case cases[] = {
      {{"--type", "K305"},
       "k306-capacity: --type: \"K305\" is not accepted; expected K306 or K304"},
      {{"--period"},
       "k306-capacity: --period: missing value; expected 1, 5, 20, 60, 120, 300, 600 or 900"},
      {{"--json=1"}, "k306-capacity: --json: takes no value, got \"1\""},
      {{"--colour=red"},
       "k306-capacity: unknown option \"--colour\"; the options are --type, --used, --wiring, "
       "--firmware, --record, --harm1, --harm2, --period, --lang, --start, --for-days, --until, "
       "--all-periods, --what-if, --at, --calendar, --remind, --note, --json and --help (see "
       "--help)"},
      {{"60"},
       "k306-capacity: unexpected argument \"60\"; every value follows its option, as in --period "
       "60 (see --help)"},
      {{"--for-days", "7", "--period", "5"},
       "k306-capacity: --for-days: cannot be given with --period; --for-days and --until each "
       "choose the period, one of them and without --period or --all-periods"},
      {{"--what-if", "--all-periods"},
       "k306-capacity: --what-if: cannot be given with --all-periods; --all-periods and --what-if "
       "each write a table of their own, and --at follows one result"},
      {{"--all-periods", "--at", "now"},
       "k306-capacity: --at: cannot be given with --all-periods; --all-periods and --what-if each "
       "write a table of their own, and --at follows one result"},
      {{"--at", "now", "--what-if"},
       "k306-capacity: --at: cannot be given with --what-if; --all-periods and --what-if each "
       "write a table of their own, and --at follows one result"},
      {{"--until", "01/13/05 03:14:04", "--what-if"},
       "k306-capacity: --what-if: cannot be given with --until; the changes are compared with the "
       "plan of the period given by --period"},
      {{"--calendar", "r.ics", "--all-periods"},
       "k306-capacity: --calendar: cannot be given with --all-periods; a reminder is for the plan "
       "of one period"},
      {{"--json", "--calendar", "-"},
       "k306-capacity: --calendar -: cannot be given with --json; with -, the calendar is the only "
       "output; name a file to have both"},
      {{"--calendar=-", "--at", "now"},
       "k306-capacity: --calendar -: cannot be given with --at; with -, the calendar is the only "
       "output; name a file to have both"},
      {{"--remind", "2h"},
       "k306-capacity: --remind: only with --calendar; the lead times are those of its alarms"},
      {{"--note", "Poste Nord"},
       "k306-capacity: --note: only with --calendar; the note goes into the reminder"},
      {{"--remind", "1x"},
       "k306-capacity: --remind: \"1x\" is not accepted; expected a comma-separated list of at "
       "most 10 lead times, each a whole number followed by d (days), h (hours) or m (minutes), "
       "up to 36500d, 876000h or 52560000m; an empty text for no alarm"},
  };
  // value_or("") makes a case that parses cleanly fail by comparing an empty line, instead of
  // stopping the test.
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error.value_or(""), c.line);
}

// The planning options' values as read, on one line.
std::string describePlanning(const cli::Options& o) {
  // "-" when --remind was not given. "none" when it was given an empty list, meaning no alarm.
  // Each lead time otherwise shows as its length in seconds.
  std::string remind = "-";
  if (o.leadTimes) {
    remind.clear();
    for (const calc::LeadTime& t : *o.leadTimes)
      remind += (remind.empty() ? "" : ",") + std::to_string(t.seconds()) + "s";
    // An empty --remind reaches here as a present but empty list, so the loop adds nothing and the
    // text is still empty.
    if (remind.empty()) remind = "none";
  }
  return std::string("what-if=") + (o.whatIf ? "yes" : "no") + " at=" + o.atText.value_or("-") +
         " calendar=" + o.calendarPath.value_or("-") + " remind=" + remind +
         " note=" + o.note.value_or("-");
}

// The planning options, read but not yet run. --at keeps its text as typed, even "x", because the
// date-time is read later. A note keeps its line feed, and lead times of the same length in
// seconds count once.
TEST(CliOptions, ReadsThePlanningOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
  };
  // "1d,24h,90m" gives two lead times: 24h is 86400 s, the same as 1d, and 90m is 5400 s.
  const Case cases[] = {
      {"none of them", {}, "what-if=no at=- calendar=- remind=- note=-"},
      {"what-if", {"--what-if"}, "what-if=yes at=- calendar=- remind=- note=-"},
      {"at now, the last one winning",
       {"--at", "01/05/05 00:00:00", "--at=now"},
       "what-if=no at=now calendar=- remind=- note=-"},
      {"at a date-time kept as typed", {"--at", "x"}, "what-if=no at=x calendar=- remind=- note=-"},
      {"a calendar to standard output with two alarms and a note",
       {"--calendar", "-", "--remind", "1d,2h", "--note", "Poste Nord\nclé à l'accueil"},
       "what-if=no at=- calendar=- remind=86400s,7200s note=Poste Nord\nclé à l'accueil"},
      {"a calendar file with no alarm",
       {"--calendar=r.ics", "--remind="},
       "what-if=no at=- calendar=r.ics remind=none note=-"},
      {"the same lead time twice counts once",
       {"--calendar", "r.ics", "--remind", "1d,24h,90m"},
       "what-if=no at=- calendar=r.ics remind=86400s,5400s note=-"},
      {"a file name that looks like an option is still the value",
       {"--calendar", "--json"},
       "what-if=no at=- calendar=--json remind=- note=-"},
      {"what-if with a calendar file and an empty note",
       {"--what-if", "--calendar", "plan.ics", "--note="},
       "what-if=yes at=- calendar=plan.ics remind=- note="},
  };
  // Only the planning fields are compared here; the other options are covered by
  // ReadsEachOptionIntoTheEngineInputs.
  for (const Case& c : cases) {
    const cli::Parsed parsed = parse(c.args);
    EXPECT_FALSE(parsed.error) << c.name << ": " << parsed.error.value_or("");
    EXPECT_EQ(describePlanning(parsed.options), c.expected) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Echoed text in error lines

// Whether `text` is valid UTF-8 holding no character a terminal acts on, no bidirectional control
// (which would show the rest of the line reversed) and none of the invisible format characters
// that the cases use, as the C library's own UTF-8 decoder reads it.
std::string whyNotInert(const std::string& text) {
  // mbrtowc decodes by the LC_CTYPE locale, so UTF-8 must be chosen first. The static runs
  // setlocale once, on the first call, and the chosen locale stays in force for the rest of the
  // test program.
  static const bool localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  // A missing locale gives a reason instead of an empty text, so every inertness check fails
  // rather than passing without decoding anything.
  if (!localeSet) return "no C.UTF-8 locale";
  // A fresh conversion state for each text, so a sequence left incomplete by an earlier text
  // cannot join this one.
  std::mbstate_t state{};
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    wchar_t c = 0;
    // n is the byte length of one character. (size_t)-1 means an invalid sequence, and (size_t)-2
    // a sequence cut short by the end of the text. Both are reported with the offset of the
    // character's first byte.
    const std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
      return "not UTF-8 at byte " + std::to_string(p - text.data());
    // mbrtowc returns 0 for a NUL byte. Without this return, p would not move and the loop would
    // never end.
    if (n == 0) return "a NUL character";
    const auto u = static_cast<std::uint32_t>(c);
    // Refused here: C0 controls, DEL and the C1 controls; line and paragraph separators;
    // surrogates; the embedding and override controls; the isolates and the other format
    // characters to U+206F; zero-width characters and the directional marks; the Arabic letter
    // mark; the soft hyphen; U+2060 to U+2064; the byte-order mark; and the tag characters. U+2065
    // lies between two ranges and is allowed, matching the case that keeps it.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 ||
        (u >= 0xD800 && u <= 0xDFFF) || (u >= 0x202A && u <= 0x202E) ||
        (u >= 0x2066 && u <= 0x206F) || (u >= 0x200B && u <= 0x200F) || u == 0x061C ||
        u == 0x00AD || (u >= 0x2060 && u <= 0x2064) || u == 0xFEFF ||
        (u >= 0xE0000 && u <= 0xE007F))
      return "character U+" + std::to_string(u) + " at byte " + std::to_string(p - text.data());
    // Steps over the whole character just decoded, so the next check starts on a character
    // boundary.
    p += n;
  }
  // An empty text means every character was decoded and none was refused.
  return "";
}

TEST(CliEcho, HostileTextIsEchoedInert) {
  struct Case {
    const char* name;
    std::string value;
    const char* shown;  // what the line shows between its double quotes
  };
  // Each case gives the raw value and what must appear between the quotes. The "kept" cases are
  // the neighbours of refused ranges, where an off-by-one in a range would show.
  const Case cases[] = {
      {"escape sequence", "\x1b[31mred", "\\x1B[31mred"},
      {"line feed and carriage return", "a\nb\rc", "a\\x0Ab\\x0Dc"},
      {"bell and tab", "\a\t", "\\x07\\x09"},
      {"delete", "x\x7f", "x\\x7F"},
      {"C1 control sequence introducer",
       "\xc2\x9b"
       "31m",
       "\\u009B31m"},
      {"C1 next line",
       "a\xc2\x85"
       "b",
       "a\\u0085b"},
      {"first C1 control", "\xc2\x80", "\\u0080"},
      {"last C1 control", "\xc2\x9f", "\\u009F"},
      {"no-break space after the C1 controls, kept", "\xc2\xa0", "\xc2\xa0"},
      {"line separator",
       "a\xe2\x80\xa8"
       "b",
       "a\\u2028b"},
      {"paragraph separator", "\xe2\x80\xa9", "\\u2029"},
      {"the characters around them, kept", "\xe2\x80\xa7\xe2\x80\xaf", "\xe2\x80\xa7\xe2\x80\xaf"},
      {"right-to-left override",
       "\xe2\x80\xae"
       "abc",
       "\\u202Eabc"},
      {"first and last embedding controls", "\xe2\x80\xaa\xe2\x80\xac", "\\u202A\\u202C"},
      {"isolates", "\xe2\x81\xa6x\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
       "\\u2066x\\u2067\\u2068\\u2069"},
      {"directional marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u200E\\u200F\\u061C"},
      {"hyphen, the unassigned U+2065 and the Arabic semicolon, kept",
       "\xe2\x80\x90\xe2\x81\xa5\xd8\x9b", "\xe2\x80\x90\xe2\x81\xa5\xd8\x9b"},
      {"zero-width space inside a device type", "K306\xe2\x80\x8b", "K306\\u200B"},
      {"soft hyphen inside an option's name",
       "--ty\xc2\xad"
       "pe",
       "--ty\\u00ADpe"},
      {"zero-width non-joiner, joiner and word joiner", "\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0",
       "\\u200C\\u200D\\u2060"},
      {"byte-order mark and inhibit symmetric swapping", "\xef\xbb\xbf\xe2\x81\xaa",
       "\\uFEFF\\u206A"},
      {"tag characters past U+FFFF", "\xf3\xa0\x80\x81\xf3\xa0\x81\xbf", "\\U000E0001\\U000E007F"},
      {"lone byte FF", "\xff", "\\xFF"},
      {"stray continuation byte",
       "a\x80"
       "b",
       "a\\x80b"},
      {"overlong NUL", "\xc0\x80", "\\xC0\\x80"},
      {"overlong slash in three bytes", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
      {"overlong C1 control", "\xc1\x9b", "\\xC1\\x9B"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"sequence cut short at the end", "ab\xe2\x82", "ab\\xE2\\x82"},
      {"sequence cut short by a plain character",
       "\xe2\x82"
       "A",
       "\\xE2\\x82A"},
      {"lead byte F5", "\xf5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
      {"accented letters, CJK and emoji, kept", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80",
       "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
      {"U+10FFFF, kept", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"mixed", "\xc3\xa9\xff\xc2\x9b\x1b", "\xc3\xa9\\xFF\\u009B\\x1B"},
  };
  // --type echoes a bare value and "--" + value makes an unknown option's name. "K" + value makes
  // a stray argument, since it starts with no dash. --start, --until and --at go through runAt,
  // because only a run reads date-times, and --remind is refused for its unit.
  for (const Case& c : cases) {
    // The value of an option, an unknown option's name, a stray argument, a date-time.
    const std::vector<std::string> lines = {
        parse({"--type", c.value}).error.value_or(""),
        parse({"--" + c.value}).error.value_or(""),
        parse({"K" + c.value}).error.value_or(""),
        runAt({"--start", c.value}).err,
        runAt({"--until", c.value}).err,
        runAt({"--at", c.value}).err,
        parse({"--remind", c.value}).error.value_or(""),
    };
    // The quotes on both sides fix where each echoed value begins and ends, so nothing escaped may
    // spill outside them or be added inside.
    const std::vector<std::string> expected = {
        std::string("\"") + c.shown + "\"",  std::string("\"--") + c.shown + "\"",
        std::string("\"K") + c.shown + "\"", std::string("\"") + c.shown + "\"",
        std::string("\"") + c.shown + "\"",  std::string("\"") + c.shown + "\"",
        std::string("\"") + c.shown + "\"",
    };
    // Every path is checked even after one fails, and the path's index is reported with the line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      // Run errors end in a line feed, which whyNotInert would count as a control character.
      // Dropping that one line feed lets a single check serve both parse and run lines.
      if (!line.empty() && line.back() == '\n') line.pop_back();
      EXPECT_NE(line.find(expected[i]), std::string::npos)
          << c.name << ", line " << i << ": " << line;
      // Beyond holding the expected text, the whole line must be valid UTF-8 with no refused
      // character, including in the words around the echo.
      EXPECT_EQ(whyNotInert(line), "") << c.name << ", line " << i << ": " << line;
    }
  }
}

// An echoed value keeps at most 60 characters, then "..." inside the closing quote. The count is
// in characters, not bytes: 62 two-byte letters show as 60 letters, 120 bytes. A byte that is not
// UTF-8 counts as one character, though it shows as the four characters \xFF.
TEST(CliEcho, LongValuesAreCutBetweenCharacters) {
  struct Case {
    const char* name;
    std::string value;
    std::string shown;
  };
  // 60 two-byte letters, 120 bytes: more than 60 bytes, yet exactly the character limit.
  std::string sixtyAccents;
  for (int i = 0; i < 60; ++i) sixtyAccents += "\xc3\xa9";
  // The escaped form of 60 lone FF bytes, each written \xFF.
  std::string sixtyBadBytes;
  for (int i = 0; i < 60; ++i) sixtyBadBytes += "\\xFF";
  // The expectations end with the closing quote. 60 x's must be followed by it directly, and 61 by
  // "..." then the quote.
  const Case cases[] = {
      {"sixty characters: whole", std::string(60, 'x'), std::string(60, 'x') + "\""},
      {"sixty-one: cut", std::string(61, 'x'), std::string(60, 'x') + "...\""},
      {"two-byte characters", sixtyAccents + "\xc3\xa9\xc3\xa9", sixtyAccents + "...\""},
      {"bytes that are not UTF-8", std::string(70, '\xff'), sixtyBadBytes + "...\""},
  };
  // Only --type's echo is used here; HostileTextIsEchoedInert checks that the other paths escape
  // alike.
  for (const Case& c : cases) {
    const std::string line = parse({"--type", c.value}).error.value_or("");
    EXPECT_NE(line.find("\"" + c.shown), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(whyNotInert(line), "") << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Whole runs, in-process with the fixed clock. With Frequence alone one record takes one value
// slot: 32667 records fit in the first free block and 32767 in each further one, so 32 free
// blocks hold 1048444 records, lasting 1048444 s (12 days 03:14:04) at 1 s, 5242220 s (60 days
// 16:10:20) at 5 s, 943599600 s (10921 days 07:00:00) at 900 s.

struct RunCase {
  // One whole run: its label, its arguments, and the exact exit status and the exact texts
  // expected on standard output and standard error.
  const char* name;
  std::vector<std::string> args;
  // 0 for a result or help. 1 when no period lasts long enough, the clock cannot be read, or the
  // output or calendar file cannot be written. 2 for input that cannot be accepted, as the cases
  // in this file show.
  int status;
  std::string out;
  // A C string, so an empty "" expects nothing at all on standard error.
  const char* err;
};

// Runs each case at the fixed clock and compares all three outputs exactly. A wrong status prints
// the error stream too, where the reason is written.
void expectRuns(const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    const cli::RunResult r = runAt(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.name << ": " << describe(c.args);
    EXPECT_EQ(r.err, c.err) << c.name << ": " << describe(c.args);
  }
}

// The opening results as a run prints them, up to the duration; and with `duration` and `end`.
const std::string kOpeningFigures =
    "values-per-record: " + std::to_string(opening::kValuesPerRecord) +
    "\nfree-blocks: " + std::to_string(opening::kFreeBlocks) +
    "\nseconds: " + std::to_string(opening::kSeconds) + "\n";
// The numbers come from the opening fixture's constants, so these expectations follow the fixture.
// There is no period line, because a run that did not choose its period prints none.
std::string openingLines(const char* duration, const std::string& end) {
  return kOpeningFigures + "duration: " + duration + "\nend: " + end + "\n";
}
// The same when the run chose the opening period.
std::string openingLinesWithPeriod(const char* duration, const std::string& end) {
  // Only --for-days and --until choose a period, and only their plain output starts with a period
  // line.
  return "period: " + std::to_string(opening::kPeriod) + "\n" + openingLines(duration, end);
}

// The opening results from 1 January 2005, preceded by their period line: the answer when
// --for-days or --until lands on period 1.
const std::string kPeriod1 =
    openingLinesWithPeriod(opening::kDurationEnglish, opening::kEndFromDefaultStart);
// 5 x 1048444 records gives 5242220 s, which is 60 days (5184000 s) plus 58220 s, that is
// 16:10:20. Sixty days after 1 January 2005 is 2 March, since January has 31 days and February 28.
constexpr const char* kPeriod5 =
    "period: 5\nvalues-per-record: 1\nfree-blocks: 32\nseconds: 5242220\n"
    "duration: 60Days+16:10:20\nend: 03/02/05 16:10:20\n";
// 20 x 1048444 gives 20968880 s, which is 242 days plus 60080 s, that is 16:41:20. Day 242 after 1
// January 2005 is 31 August.
constexpr const char* kPeriod20 =
    "period: 20\nvalues-per-record: 1\nfree-blocks: 32\nseconds: 20968880\n"
    "duration: 242Days+16:41:20\nend: 08/31/05 16:41:20\n";
// 900 x 1048444 gives 943599600 s. French writes the day first (26/11/34) and "Jours " with a
// blank before the plus sign.
constexpr const char* kPeriod900French =
    "period: 900\nvalues-per-record: 1\nfree-blocks: 32\nseconds: 943599600\n"
    "duration: 10921Jours +07:00:00\nend: 26/11/34 07:00:00\n";

// With no --for-days or --until, the period is the one given, and no period line is printed. In
// the four-quantity case, each record takes 1 + 3 + 4 + 6 = 14 slots. Records count whole per
// block: 2333 in the first block (32667 / 14) and 2340 in each of the other 31, so 74873 records x
// 60 s = 4492380 s. The start without --start is the clock: 15 December 2026 10:00:00 plus 12 days
// 03:14:04 ends on 27 December at 13:14:04.
TEST(CliRun, KnownResultsPrintExactly) {
  expectRuns({
      {"window start-up state",
       {"--start", "01/01/05 00:00:00"},
       0,
       openingLines(opening::kDurationEnglish, opening::kEndFromDefaultStart),
       ""},
      {"the start defaults to the clock",
       {},
       0,
       openingLines(opening::kDurationEnglish, "12/27/26 13:14:04"),
       ""},
      {"longest duration, French",
       {"--lang", "fr", "--period", "900", "--start", "01/01/05 00:00:00"},
       0,
       "values-per-record: 1\nfree-blocks: 32\nseconds: 943599600\n"
       "duration: 10921Jours +07:00:00\nend: 26/11/34 07:00:00\n",
       ""},
      {"K304, German",
       {"--type=K304", "--lang=de", "--start=01/01/05 00:00:00"},
       0,
       "values-per-record: 1\nfree-blocks: 15\nseconds: 491405\n"
       "duration: 5Tages+16:30:05\nend: 06/01/05 16:30:05\n",
       ""},
      {"Frequence URMS ARMS W on three-phase 4 wire 1.5, period 60",
       {"--record", "Frequence,URMS,ARMS,W", "--period", "60", "--start", "01/01/05 00:00:00"},
       0,
       "values-per-record: 14\nfree-blocks: 32\nseconds: 4492380\n"
       "duration: 51Days+23:53:00\nend: 02/21/05 23:53:00\n",
       ""},
      {"nothing recorded: no time, the end is the start",
       {"--record", "", "--lang", "de", "--start", "01/03/07 10:11:12"},
       0,
       "values-per-record: 0\nfree-blocks: 32\nseconds: 0\n"
       "duration: 0Tages+00:00:00\nend: 01/03/07 10:11:12\n",
       ""},
      {"start fields with blanks and a hexadecimal day; the separators are not looked at",
       {"--lang", "fr", "--start", "$A/ 2. 3  4h 5: 6"},
       0,
       openingLines(opening::kDurationFrench, "22/02/03 07:19:10"),
       ""},
      {"the start is read in the order of the last --lang, wherever it stands",
       {"--start", "31/12/05 23:59:59", "--lang", "fr"},
       0,
       openingLines(opening::kDurationFrench, "13/01/06 03:14:03"),
       ""},
      {"all periods, tab-separated",
       {"--all-periods", "--start", "01/01/05 00:00:00"},
       0,
       "period\tvalues-per-record\tseconds\tduration\tend\n"
       "1\t1\t1048444\t12Days+03:14:04\t01/13/05 03:14:04\n"
       "5\t1\t5242220\t60Days+16:10:20\t03/02/05 16:10:20\n"
       "20\t1\t20968880\t242Days+16:41:20\t08/31/05 16:41:20\n"
       "60\t1\t62906640\t728Days+02:04:00\t12/30/06 02:04:00\n"
       "120\t1\t125813280\t1456Days+04:08:00\t12/27/08 04:08:00\n"
       "300\t1\t314533200\t3640Days+10:20:00\t12/20/14 10:20:00\n"
       "600\t1\t629066400\t7280Days+20:40:00\t12/07/24 20:40:00\n"
       "900\t1\t943599600\t10921Days+07:00:00\t11/26/34 07:00:00\n",
       ""},
      {"all periods in French, one block free; --period has no say",
       {"--lang", "fr", "--type", "K304", "--used", "93", "--period", "60", "--all-periods",
        "--start", "01/01/05 00:00:00"},
       0,
       "period\tvalues-per-record\tseconds\tduration\tend\n"
       "1\t1\t32667\t0Jours +09:04:27\t01/01/05 09:04:27\n"
       "5\t1\t163335\t1Jours +21:22:15\t02/01/05 21:22:15\n"
       "20\t1\t653340\t7Jours +13:29:00\t08/01/05 13:29:00\n"
       "60\t1\t1960020\t22Jours +16:27:00\t23/01/05 16:27:00\n"
       "120\t1\t3920040\t45Jours +08:54:00\t15/02/05 08:54:00\n"
       "300\t1\t9800100\t113Jours +10:15:00\t24/04/05 10:15:00\n"
       "600\t1\t19600200\t226Jours +20:30:00\t15/08/05 20:30:00\n"
       "900\t1\t29400300\t340Jours +06:45:00\t07/12/05 06:45:00\n",
       ""},
  });
}

TEST(CliRun, ForDaysAndUntilChooseTheShortestPeriodLastingLongEnough) {
  const std::string start = "01/01/05 00:00:00";
  // The chosen period is the first allowed one, in increasing order, whose duration is at least
  // what is asked. An --until exactly at a period's end is enough for that period. When none
  // lasts, the error always names the 900 s period, even when it lasts 0 seconds.
  expectRuns({
      // 12 days = 1036800 s fit in 1048444 s; 13 days = 1123200 s do not.
      {"for-days: 12 days fit at 1 s", {"--for-days", "12", "--start", start}, 0, kPeriod1, ""},
      {"for-days: 13 days need 5 s", {"--for-days", "13", "--start", start}, 0, kPeriod5, ""},
      {"for-days: 60 days fit at 5 s", {"--for-days", "60", "--start", start}, 0, kPeriod5, ""},
      {"for-days: 61 days need 20 s", {"--for-days", "61", "--start", start}, 0, kPeriod20, ""},
      {"for-days: 10921 days fit at 900 s",
       {"--lang", "fr", "--for-days", "10921", "--start", "01/01/05 00:00:00"},
       0,
       kPeriod900French,
       ""},
      {"for-days: 10922 days fit no period",
       {"--for-days", "10922", "--start", start},
       1,
       "",
       "k306-capacity: no allowed period lasts 943660800 seconds; the longest recording, with a "
       "period of 900 s, lasts 943599600 seconds (10921Days+07:00:00)\n"},
      {"for-days: no free block",
       {"--used", "100", "--for-days", "1", "--lang", "de"},
       1,
       "",
       "k306-capacity: no allowed period lasts 86400 seconds; the longest recording, with a "
       "period of 900 s, lasts 0 seconds (0Tages+00:00:00)\n"},
      {"for-days: nothing recorded",
       {"--record", "", "--for-days", "1"},
       1,
       "",
       "k306-capacity: no allowed period lasts 86400 seconds; the longest recording, with a "
       "period of 900 s, lasts 0 seconds (0Days+00:00:00)\n"},
      {"until: exactly enough at 1 s",
       {"--until", opening::kEndFromDefaultStart, "--start", start},
       0,
       kPeriod1,
       ""},
      {"until: one second short at 1 s",
       {"--until", "01/13/05 03:14:05", "--start", start},
       0,
       kPeriod5,
       ""},
      {"until: exactly enough at 5 s",
       {"--until", "03/02/05 16:10:20", "--start", start},
       0,
       kPeriod5,
       ""},
      {"until: one second past 5 s",
       {"--until", "03/02/05 16:10:21", "--start", start},
       0,
       kPeriod20,
       ""},
      {"until: one second after the start",
       {"--until", "01/01/05 00:00:01", "--start", start},
       0,
       kPeriod1,
       ""},
      {"until: exactly enough at 900 s, day first in French",
       {"--lang", "fr", "--until", "26/11/34 07:00:00", "--start", start},
       0,
       kPeriod900French,
       ""},
      {"until: one second more than 900 s give",
       {"--lang", "fr", "--until", "26/11/34 07:00:01", "--start", start},
       1,
       "",
       "k306-capacity: no allowed period lasts 943599601 seconds; the longest recording, with a "
       "period of 900 s, lasts 943599600 seconds (10921Jours +07:00:00)\n"},
      {"until: from the clock when no start is given",
       {"--until", "12/27/26 13:14:04"},
       0,
       openingLinesWithPeriod(opening::kDurationEnglish, "12/27/26 13:14:04"),
       ""},
      {"until: one block free on a K304",
       {"--type", "K304", "--used", "93", "--until", "01/02/05 00:00:00", "--start", start},
       0,
       "period: 5\nvalues-per-record: 1\nfree-blocks: 1\nseconds: 163335\n"
       "duration: 1Days+21:22:15\nend: 01/02/05 21:22:15\n",
       ""},
      {"until: read in the order of a later --lang",
       {"--until", opening::kEndFromDefaultStartDayFirst, "--start", start, "--lang", "de"},
       0,
       openingLinesWithPeriod(opening::kDurationGerman, opening::kEndFromDefaultStartDayFirst),
       ""},
  });
}

// --until measures the time that really passes until the pickup on the user's watch, across a
// change of the clocks; the end keeps the recorder's clock arithmetic. With Frequence alone,
// period 1 lasts 1048444 s (12 days 03:14:04).
TEST(CliRun, UntilCountsTheHourTheClocksGainOrLose) {
  // One case of a whole run under the time zone it names, to compare the time on the user's watch
  // with the recorder's clock.
  struct Case {
    const char* zone;
    RunCase run;
  };
  // New York in autumn: 12 days 02:57:24 on the watch is 1047444 s, and the hour the clocks repeat
  // makes it 1051044 s, more than 1048444. In spring, 12 days 04:14:04 less the skipped hour is
  // exactly 1048444 s. The end text keeps the recorder's arithmetic, as in 03/13/26 03:14:04. The
  // skipped and repeated hour cases end in status 2 with the reason given for each text.
  const std::vector<Case> cases = {
      {"America/New_York",
       {"autumn: 12 days 02:57:24 on the watch are 1051044 s, longer than period 1",
        {"--start", "10/25/26 00:00:00", "--until", "11/06/26 02:57:24"},
        0,
        "period: 5\nvalues-per-record: 1\nfree-blocks: 32\nseconds: 5242220\n"
        "duration: 60Days+16:10:20\nend: 12/24/26 16:10:20\n",
        ""}},
      {"America/New_York",
       {"spring: 12 days 04:14:04 on the watch are 1048444 s, exactly period 1",
        {"--start", "03/01/26 00:00:00", "--until", "03/13/26 04:14:04"},
        0,
        openingLinesWithPeriod(opening::kDurationEnglish, "03/13/26 03:14:04"),
        ""}},
      {"Europe/Paris",
       {"autumn: 12 days 02:14:05 on the watch are one second more than period 1",
        {"--lang", "fr", "--start", "20/10/26 00:00:00", "--until", "01/11/26 02:14:05"},
        0,
        "period: 5\nvalues-per-record: 1\nfree-blocks: 32\nseconds: 5242220\n"
        "duration: 60Jours +16:10:20\nend: 19/12/26 16:10:20\n",
        ""}},
      {"Europe/Paris",
       {"spring: 12 days 04:14:04 on the watch are exactly period 1",
        {"--lang", "de", "--start", "20/03/26 00:00:00", "--until", "01/04/26 04:14:04"},
        0,
        openingLinesWithPeriod(opening::kDurationGerman, "01/04/26 03:14:04"),
        ""}},
      {"Europe/Paris",
       {"the skipped 02:30 is the moment the clocks show 03:30: not after a start at 03:30",
        {"--lang", "fr", "--start", "29/03/26 03:30:00", "--until", "29/03/26 02:30:00"},
        2,
        "",
        "k306-capacity: --until: \"29/03/26 02:30:00\" does not lie after the start, 29/03/26 "
        "03:30:00; the pickup falls in the time the clocks skip when they go forward, read with "
        "the offset before the change; expected a later date-time\n"}},
      {"Europe/Paris",
       {"nor after a start at 03:10, although later in real time",
        {"--lang", "fr", "--start", "29/03/26 03:10:00", "--until", "29/03/26 02:30:00"},
        2,
        "",
        "k306-capacity: --until: \"29/03/26 02:30:00\" does not lie after the start, 29/03/26 "
        "03:10:00; the pickup falls in the time the clocks skip when they go forward, read with "
        "the offset before the change; expected a later date-time\n"}},
      {"Europe/Paris",
       {"a start in the skipped hour is read as 03:50: a pickup at 03:10 comes before it",
        {"--lang", "fr", "--start", "29/03/26 02:50:00", "--until", "29/03/26 03:10:00"},
        2,
        "",
        "k306-capacity: --until: \"29/03/26 03:10:00\" does not lie after the start, 29/03/26 "
        "02:50:00; the start falls in the time the clocks skip when they go forward, read with "
        "the offset before the change; expected a later date-time\n"}},
      {"Europe/Paris",
       {"a pickup in the repeated hour counts as its first occurrence",
        {"--lang", "fr", "--start", "25/10/26 02:50:00", "--until", "25/10/26 02:10:00"},
        2,
        "",
        "k306-capacity: --until: \"25/10/26 02:10:00\" does not lie after the start, 25/10/26 "
        "02:50:00; the pickup falls in the time the clocks repeat when they go back, read as its "
        "first occurrence; the start falls in the time the clocks repeat when they go back, read "
        "as its first occurrence; expected a later date-time\n"}},
      {"Australia/Lord_Howe",
       {"the clocks go forward by half an hour: the skipped 02:10 is 02:40 in real time",
        {"--lang", "fr", "--start", "04/10/26 02:45:00", "--until", "04/10/26 02:10:00"},
        2,
        "",
        "k306-capacity: --until: \"04/10/26 02:10:00\" does not lie after the start, 04/10/26 "
        "02:45:00; the pickup falls in the time the clocks skip when they go forward, read with "
        "the offset before the change; expected a later date-time\n"}},
  };
  // Each case sets its own zone, because the cases name different zones and the answer depends on
  // it.
  for (const Case& c : cases) {
    // Declared before the run, so the named zone is in force while expectRuns computes the time
    // that passes until the pickup.
    const TimeZone zone(c.zone);
    expectRuns({c.run});
  }
}

// The start and --until are read by position as 17 characters in the order of the last --lang. A
// shorter text is "incomplete", while a longer one or impossible fields "cannot be read". --until
// must lie strictly after the start, or after the clock when no start is given. A bad start is
// reported before a bad --until, whatever the order on the command line.
TEST(CliRun, BadDateTimesEndInStatusTwo) {
  expectRuns({
      {"start incomplete",
       {"--start", "01/01/05"},
       2,
       "",
       "k306-capacity: --start: \"01/01/05\" is incomplete; expected a date-time of 17 characters, "
       "mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"start month 13 in English",
       {"--start", "13/01/05 00:00:00"},
       2,
       "",
       "k306-capacity: --start: \"13/01/05 00:00:00\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"start month first read in a later --lang de",
       {"--start", "12/31/05 23:59:59", "--lang", "de"},
       2,
       "",
       "k306-capacity: --start: \"12/31/05 23:59:59\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, dd/mm/yy hh:mm:ss, the order of --lang fr and de\n"},
      {"start empty",
       {"--start="},
       2,
       "",
       "k306-capacity: --start: \"\" is incomplete; expected a date-time of 17 characters, "
       "mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"start with a negative day, taken as the value and not as an option",
       {"--lang", "fr", "--start", "-1/01/05 00:00:00"},
       2,
       "",
       "k306-capacity: --start: \"-1/01/05 00:00:00\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, dd/mm/yy hh:mm:ss, the order of --lang fr and de\n"},
      {"start too long",
       {"--start", "31/12/2005 23:59:59", "--for-days", "1"},
       2,
       "",
       "k306-capacity: --start: \"31/12/2005 23:59:59\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"until incomplete",
       {"--until", "01/13/05"},
       2,
       "",
       "k306-capacity: --until: \"01/13/05\" is incomplete; expected a date-time of 17 characters, "
       "mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"until 31 April in French",
       {"--lang", "fr", "--until", "31/04/27 10:00:00"},
       2,
       "",
       "k306-capacity: --until: \"31/04/27 10:00:00\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, dd/mm/yy hh:mm:ss, the order of --lang fr and de\n"},
      {"until equal to the start",
       {"--until", "01/01/05 00:00:00", "--start", "01/01/05 00:00:00"},
       2,
       "",
       "k306-capacity: --until: \"01/01/05 00:00:00\" does not lie after the start, 01/01/05 "
       "00:00:00; expected a later date-time\n"},
      {"until a second before the start",
       {"--lang", "fr", "--until", "31/12/04 23:59:59", "--start", "01/01/05 00:00:00"},
       2,
       "",
       "k306-capacity: --until: \"31/12/04 23:59:59\" does not lie after the start, 01/01/05 "
       "00:00:00; expected a later date-time\n"},
      {"until before the clock's now",
       {"--until", "12/15/26 09:59:59"},
       2,
       "",
       "k306-capacity: --until: \"12/15/26 09:59:59\" does not lie after the start, 12/15/26 "
       "10:00:00; expected a later date-time\n"},
      {"a bad start is reported before a bad until",
       {"--until", "x", "--start", "y"},
       2,
       "",
       "k306-capacity: --start: \"y\" is incomplete; expected a date-time of 17 characters, "
       "mm/dd/yy hh:mm:ss, the order of --lang en\n"},
  });
}

// JSON always holds the period, even when none was chosen. Duration and end stay strings in the
// chosen language. With --all-periods, the output is an array of the eight results in increasing
// period. Errors stay plain lines on standard error, never JSON.
TEST(CliRun, JsonHoldsTheSameFigures) {
  const std::string start = "01/01/05 00:00:00";
  expectRuns({
      {"one result",
       {"--period", "60", "--json", "--start", start},
       0,
       "{\"period\":60,\"values_per_record\":1,\"free_blocks\":32,\"seconds\":62906640,"
       "\"duration\":\"728Days+02:04:00\",\"end\":\"12/30/06 02:04:00\"}\n",
       ""},
      {"a period chosen by --for-days",
       {"--for-days", "13", "--json", "--start", start},
       0,
       "{\"period\":5,\"values_per_record\":1,\"free_blocks\":32,\"seconds\":5242220,"
       "\"duration\":\"60Days+16:10:20\",\"end\":\"03/02/05 16:10:20\"}\n",
       ""},
      {"French words",
       {"--lang", "fr", "--json", "--used", "100", "--start", "01/01/05 00:00:00"},
       0,
       "{\"period\":1,\"values_per_record\":1,\"free_blocks\":0,\"seconds\":0,"
       "\"duration\":\"0Jours +00:00:00\",\"end\":\"01/01/05 00:00:00\"}\n",
       ""},
      {"all periods: an array in increasing period",
       {"--all-periods", "--json", "--type", "K304", "--used", "93", "--start", start},
       0,
       "[{\"period\":1,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":32667,"
       "\"duration\":\"0Days+09:04:27\",\"end\":\"01/01/05 09:04:27\"},"
       "{\"period\":5,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":163335,"
       "\"duration\":\"1Days+21:22:15\",\"end\":\"01/02/05 21:22:15\"},"
       "{\"period\":20,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":653340,"
       "\"duration\":\"7Days+13:29:00\",\"end\":\"01/08/05 13:29:00\"},"
       "{\"period\":60,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":1960020,"
       "\"duration\":\"22Days+16:27:00\",\"end\":\"01/23/05 16:27:00\"},"
       "{\"period\":120,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":3920040,"
       "\"duration\":\"45Days+08:54:00\",\"end\":\"02/15/05 08:54:00\"},"
       "{\"period\":300,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":9800100,"
       "\"duration\":\"113Days+10:15:00\",\"end\":\"04/24/05 10:15:00\"},"
       "{\"period\":600,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":19600200,"
       "\"duration\":\"226Days+20:30:00\",\"end\":\"08/15/05 20:30:00\"},"
       "{\"period\":900,\"values_per_record\":1,\"free_blocks\":1,\"seconds\":29400300,"
       "\"duration\":\"340Days+06:45:00\",\"end\":\"12/07/05 06:45:00\"}]\n",
       ""},
      {"no period fits: the error stays a plain line",
       {"--json", "--used", "100", "--for-days", "1"},
       1,
       "",
       "k306-capacity: no allowed period lasts 86400 seconds; the longest recording, with a "
       "period of 900 s, lasts 0 seconds (0Days+00:00:00)\n"},
      {"bad input: the error stays a plain line",
       {"--json", "--period", "7"},
       2,
       "",
       "k306-capacity: --period: \"7\" is not accepted; expected 1, 5, 20, 60, 120, 300, 600 or "
       "900\n"},
  });
}

// A result reads the clock even when a start is given, because the clock's century completes the
// two-digit year. Help and bad input finish before the clock is needed, so a clock that cannot be
// read leaves their status unchanged.
TEST(CliRun, TheClockIsReadOnlyForAResult) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // Each case gives the status expected when the clock cannot be read: 1 for a result, 0 for help,
  // 2 for bad input.
  const Case cases[] = {
      {"a result with a start still needs the clock's century",
       {"--start", "01/01/05 00:00:00"},
       1},
      {"a result from now", {}, 1},
      {"help", {"--help"}, 0},
      {"bad input", {"--period", "7"}, 2},
  };
  // std::nullopt stands for a clock that gives no time.
  for (const Case& c : cases) {
    const cli::RunResult r = runAt(c.args, std::nullopt);
    EXPECT_EQ(r.status, c.status) << c.name;
    // Standard output holds text only on success, help included, and stays empty for both
    // failures.
    EXPECT_EQ(r.out.empty(), c.status != 0) << c.name;
    if (c.status == 1) {
      EXPECT_EQ(r.err, "k306-capacity: cannot read the clock\n") << c.name;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The planning answers, in-process with the fixed clock. Where a moment on the user's clock
// matters, the time zone is set: UTC unless a case names another.

// From the start-up plan, 1048444 s: a per-phase quantity makes 4 slots a record (262087 s), VUNB
// or AUNB 2 (524206 s), ARMS 5 (209676 s), W, VAR or VA 7 (149777 s), a harmonic group on three
// phases 154 (6784 s); 5 s last 5242220 s; the K304 491405 s.
TEST(CliRun, WhatIfTableOfEveryOneClickChange) {
  // One per-phase quantity makes 4 slots a record: 262087 s, or 3 days 00:48:07. That is 786357 s,
  // 9 days 02:25:57, less than the start-up plan. Each difference starts with the Unicode minus
  // sign, not the ASCII hyphen.
  const std::string perPhase = "\t3Days+00:48:07\t−9Days+02:25:57\n";
  // One row per one-click change from the start-up plan, with a tab-separated header.
  std::string table = "choice\tnew-value\tduration\tdifference\n";
  table += "Frequence\tunticked\t0Days+00:00:00\t−12Days+03:14:04\n";
  for (const char* q : {"URMS", "UTHD", "UCF", "VRMS", "VTHD", "AKF"})
    table += std::string(q) + "\tticked" + perPhase;
  table += "VUNB\tticked\t6Days+01:36:46\t−6Days+01:37:18\n";
  table += "VFLK\tticked" + perPhase;
  table += "ARMS\tticked\t2Days+10:14:36\t−9Days+16:59:28\n";
  for (const char* q : {"ATHD", "ACF"}) table += std::string(q) + "\tticked" + perPhase;
  table += "AUNB\tticked\t6Days+01:36:46\t−6Days+01:37:18\n";
  table += "VKF\tticked" + perPhase;
  for (const char* q : {"W", "VAR", "VA"})
    table += std::string(q) + "\tticked\t1Days+17:36:17\t−10Days+09:37:47\n";
  for (const char* q : {"PF", "DPF", "TAN"}) table += std::string(q) + "\tticked" + perPhase;
  // Each harmonic group costs 154 slots on three phases, giving 6784 s (01:53:04). Ticking "odd
  // only" while its group is off changes nothing. The period row offers only the next period, 5 s.
  // Every other wiring and the other firmware leave Frequence's single slot unchanged. The K304's
  // 15 blocks give 491405 s.
  table +=
      "Harm1\tticked\t0Days+01:53:04\t−12Days+01:21:00\n"
      "Harm1 odd only\tticked\t12Days+03:14:04\tno change\n"
      "Harm2\tticked\t0Days+01:53:04\t−12Days+01:21:00\n"
      "Harm2 odd only\tticked\t12Days+03:14:04\tno change\n"
      "Period in seconds\t5\t60Days+16:10:20\t+48Days+12:56:16\n"
      "Wiring\tSingle-phase\t12Days+03:14:04\tno change\n"
      "Wiring\tTwo-phase\t12Days+03:14:04\tno change\n"
      "Wiring\tThree-phase 3 wire\t12Days+03:14:04\tno change\n"
      "Firmware\tVersions 1.4 and lower\t12Days+03:14:04\tno change\n"
      "Type\tK304\t5Days+16:30:05\t−6Days+10:43:59\n";
  // The what-if table does not depend on --start, because it compares durations only.
  expectRuns({
      {"the start-up plan", {"--what-if"}, 0, table, ""},
      {"the start does not matter", {"--what-if", "--start", "01/01/05 00:00:00"}, 0, table, ""},
  });
  // In German from the longest period: one shorter period and no longer one.
  const cli::RunResult german = runAt({"--what-if", "--lang", "de", "--period", "900"});
  // From 900 s there is one shorter period, 600, and no longer one. So the German table has 31
  // lines: a header, 20 quantities, 4 harmonic rows, 1 period, 3 wirings, 1 firmware and 1 type.
  EXPECT_EQ(german.status, 0) << german.err;
  EXPECT_NE(
      german.out.find("\nPeriode in Sekunden\t600\t7280Tages+20:40:00\t−3640Tages+10:20:00\n"),
      std::string::npos)
      << german.out;
  EXPECT_NE(german.out.find("\nVerdrahtung\tEinphasig\t10921Tages+07:00:00\tkeine Änderung\n"),
            std::string::npos)
      << german.out;
  EXPECT_EQ(std::count(german.out.begin(), german.out.end(), '\n'), 1 + 20 + 4 + 1 + 3 + 1 + 1)
      << german.out;
}

TEST(CliRun, WhatIfAsJsonAfterTheFigures) {
  // Period 60 has two neighbouring periods, 20 and 120, which both appear in the array.
  const cli::RunResult r = runAt({"--what-if", "--json", "--lang", "fr", "--period", "60"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With --json, the table becomes a "what_if" array inside the result object. Each item names its
  // control as it stands ("cbFrequence", "csPINePeriode", "bChangerDeType") and gives the
  // difference both in seconds and as text. Unticking Frequence leaves nothing to record: 0
  // seconds, a difference of -62906640.
  EXPECT_TRUE(r.out.starts_with(
      "{\"period\":60,\"values_per_record\":1,\"free_blocks\":32,\"seconds\":62906640,"
      "\"duration\":\"728Jours +02:04:00\",\"end\":\"12/12/28 12:04:00\",\"what_if\":[{\"control\":"
      "\"cbFrequence\",\"choice\":\"Frequence\",\"value\":\"décoché\",\"seconds\":0,"
      "\"duration\":\"0Jours +00:00:00\",\"difference_seconds\":-62906640,\"difference\":"
      "\"−728Jours +02:04:00\"},"))
      << r.out;
  // The period 20 item comes just before the period 120 item. 20968880 − 62906640 = −41937760 s.
  EXPECT_NE(
      r.out.find("{\"control\":\"csPINePeriode\",\"choice\":\"Période en secondes\",\"value\":"
                 "\"20\",\"seconds\":20968880,\"duration\":\"242Jours +16:41:20\","
                 "\"difference_seconds\":-41937760,\"difference\":\"−485Jours +09:22:40\"},"
                 "{\"control\":\"csPINePeriode\",\"choice\":\"Période en secondes\",\"value\":"
                 "\"120\""),
      std::string::npos)
      << r.out;
  // The K304's 15 blocks hold 32667 + 14 x 32767 records: 29484300 s at 60 s.
  EXPECT_TRUE(r.out.ends_with(
      "{\"control\":\"bChangerDeType\",\"choice\":\"Type\",\"value\":\"K304\",\"seconds\":29484300,"
      "\"duration\":\"341Jours +06:05:00\",\"difference_seconds\":-33422340,\"difference\":"
      "\"−386Jours +19:59:00\"}]}\n"))
      << r.out;
}

// From 1 January 2005 00:00:00, the start-up plan lasts 12 days 03:14:04, until 13 January
// 03:14:04; four days in, 345600 of its 1048444 records are written: 32 % (32.96 truncated).
TEST(CliRun, AtTellsWhereTheRecordingStands) {
  // Sets UTC, so the user's clock and the recorder's clock agree and no change of the clocks falls
  // between the start and --at.
  const TimeZone zone("UTC");
  const std::vector<std::string> start = {"--start", "01/01/05 00:00:00"};
  // Takes the arguments by value and appends the same start to each case, after its own options.
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), start.begin(), start.end());
    return args;
  };
  // Every standing follows the figures of the start-up plan, printed first.
  const std::string figures =
      openingLines(opening::kDurationEnglish, opening::kEndFromDefaultStart);
  // The state is "not-begun" before the start, "recording" from the start itself, and "full" from
  // the moment the memory fills, that moment included. The percentage is truncated: 345600 of
  // 1048444 is 32.96, printed as 32. "now" takes the clock, 15 December 2026, long after the end,
  // and must be written in lower case.
  expectRuns({
      {"four days in", with({"--at", "01/05/05 00:00:00"}), 0,
       figures +
           "at: 01/05/05 00:00:00\nstate: recording\nrecorded-seconds: 345600\n"
           "recorded: 4Days+00:00:00\nused-percent: 32\nleft-seconds: 702844\n"
           "left: 8Days+03:14:04\nfull-at: 01/13/05 03:14:04\nstanding: Recorded so far: "
           "4Days+00:00:00, 32 % of the memory used, 8Days+03:14:04 left; the memory fills on "
           "01/13/05 03:14:04.\n",
       ""},
      {"a second before the start", with({"--at", "12/31/04 23:59:59"}), 0,
       figures +
           "at: 12/31/04 23:59:59\nstate: not-begun\nrecorded-seconds: 0\n"
           "recorded: 0Days+00:00:00\nused-percent: 0\nleft-seconds: 1048444\n"
           "left: 12Days+03:14:04\nfull-at: 01/13/05 03:14:04\nstanding: The recording has not "
           "begun: it starts on 01/01/05 00:00:00.\n",
       ""},
      {"at the start", with({"--at", "01/01/05 00:00:00"}), 0,
       figures +
           "at: 01/01/05 00:00:00\nstate: recording\nrecorded-seconds: 0\n"
           "recorded: 0Days+00:00:00\nused-percent: 0\nleft-seconds: 1048444\n"
           "left: 12Days+03:14:04\nfull-at: 01/13/05 03:14:04\nstanding: Recorded so far: "
           "0Days+00:00:00, 0 % of the memory used, 12Days+03:14:04 left; the memory fills on "
           "01/13/05 03:14:04.\n",
       ""},
      {"now, long after the end", with({"--at", "now"}), 0,
       figures +
           "at: 12/15/26 10:00:00\nstate: full\nrecorded-seconds: 1048444\n"
           "recorded: 12Days+03:14:04\nused-percent: 100\nleft-seconds: 0\n"
           "left: 0Days+00:00:00\nfull-at: 01/13/05 03:14:04\nstanding: The memory is full since "
           "01/13/05 03:14:04.\n",
       ""},
      // Half the memory used leaves 16 blocks: 32667 + 15 x 32767 records, 524172 s (6 days
      // 01:36:12); two days in, 50 + 50 x 172800 / 524172 = 66 %.
      {"half used, two days in, in French",
       {"--lang", "fr", "--used", "50", "--start", "01/01/05 00:00:00", "--at",
        "03/01/05 00:00:00"},
       0,
       "values-per-record: 1\nfree-blocks: 16\nseconds: 524172\nduration: 6Jours +01:36:12\n"
       "end: 07/01/05 01:36:12\nat: 03/01/05 00:00:00\nstate: recording\n"
       "recorded-seconds: 172800\nrecorded: 2Jours +00:00:00\nused-percent: 66\n"
       "left-seconds: 351372\nleft: 4Jours +01:36:12\nfull-at: 07/01/05 01:36:12\nstanding: "
       "Enregistré jusqu'ici : 2Jours +00:00:00, 66 % de la mémoire occupée, reste 4Jours "
       "+01:36:12 ; la mémoire sera pleine le 07/01/05 01:36:12.\n",
       ""},
      {"after the period chosen for 13 days",
       with({"--for-days", "13", "--at", "03/02/05 16:10:20"}), 0,
       std::string(kPeriod5) +
           "at: 03/02/05 16:10:20\nstate: full\nrecorded-seconds: 5242220\n"
           "recorded: 60Days+16:10:20\nused-percent: 100\nleft-seconds: 0\n"
           "left: 0Days+00:00:00\nfull-at: 03/02/05 16:10:20\nstanding: The memory is full since "
           "03/02/05 16:10:20.\n",
       ""},
      {"as JSON", with({"--at", "01/05/05 00:00:00", "--json"}), 0,
       "{\"period\":1,\"values_per_record\":1,\"free_blocks\":32,\"seconds\":1048444,"
       "\"duration\":\"12Days+03:14:04\",\"end\":\"01/13/05 03:14:04\",\"at\":{\"at\":\"01/05/05 "
       "00:00:00\",\"state\":\"recording\",\"recorded_seconds\":345600,\"recorded\":"
       "\"4Days+00:00:00\",\"used_percent\":32,\"left_seconds\":702844,\"left\":"
       "\"8Days+03:14:04\",\"full_at\":\"01/13/05 03:14:04\",\"standing\":\"Recorded so far: "
       "4Days+00:00:00, 32 % of the memory used, 8Days+03:14:04 left; the memory fills on "
       "01/13/05 03:14:04.\"}}\n",
       ""},
      {"a moment that cannot be read", with({"--at", "01/32/05 00:00:00"}), 2, "",
       "k306-capacity: --at: \"01/32/05 00:00:00\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"\"now\" is written in lower case", with({"--at", "Now"}), 2, "",
       "k306-capacity: --at: \"Now\" is incomplete; expected a date-time of 17 characters, "
       "mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"a bad moment is reported before a period that does not last",
       with({"--at", "x", "--for-days", "36500"}), 2, "",
       "k306-capacity: --at: \"x\" is incomplete; expected a date-time of 17 characters, mm/dd/yy "
       "hh:mm:ss, the order of --lang en\n"},
  });
}

// The time recorded is the time that really passed on the user's clock, as --until counts it: in
// Paris the clocks go forward on 29 March 2026, so 12 days 03:14:04 after 20 March 00:00 the
// clocks show 04:14:04, while the recorder's clock says 03:14:04.
TEST(CliRun, AtCountsOnTheUsersClock) {
  // Paris clocks go forward on 29 March 2026, between the start and the moment the memory fills.
  const TimeZone zone("Europe/Paris");
  // The end stays on the recorder's clock, 03:14:04, while full-at below is 04:14:04 on the user's
  // clock.
  const std::string figures = openingLines(opening::kDurationFrench, "01/04/26 03:14:04");
  expectRuns({
      {"a second before the memory fills",
       {"--lang", "fr", "--start", "20/03/26 00:00:00", "--at", "01/04/26 04:14:03"},
       0,
       figures +
           "at: 01/04/26 04:14:03\nstate: recording\nrecorded-seconds: 1048443\n"
           "recorded: 12Jours +03:14:03\nused-percent: 99\nleft-seconds: 1\n"
           "left: 0Jours +00:00:01\nfull-at: 01/04/26 04:14:04\nstanding: Enregistré jusqu'ici : "
           "12Jours +03:14:03, 99 % de la mémoire occupée, reste 0Jours +00:00:01 ; la mémoire "
           "sera pleine le 01/04/26 04:14:04.\n",
       ""},
      {"when it fills",
       {"--lang", "fr", "--start", "20/03/26 00:00:00", "--at", "01/04/26 04:14:04"},
       0,
       figures +
           "at: 01/04/26 04:14:04\nstate: full\nrecorded-seconds: 1048444\n"
           "recorded: 12Jours +03:14:04\nused-percent: 100\nleft-seconds: 0\n"
           "left: 0Jours +00:00:00\nfull-at: 01/04/26 04:14:04\nstanding: La mémoire est pleine "
           "depuis le 01/04/26 04:14:04.\n",
       ""},
  });
}

// The reminder of the start-up plan from 1 January 2005, made at the fixed clock, in UTC.
std::string startUpCalendar(const std::string& alarms) {
  // The reminder of the start-up plan, as RFC 5545 lines ended by CRLF. Lines are folded after 75
  // bytes with CRLF and a space, and commas and semicolons in values get a backslash. DTSTART is
  // the moment the memory fills, in UTC. DTSTAMP is the fixed clock. The alarms go just before
  // END:VEVENT.
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//calcul K306//Recording reminder//EN\r\n"
         "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nBEGIN:VEVENT\r\n"
         "UID:K306_0_three4_1.5_00001_off_off_1_20050101T000000@calcul-k306\r\n"
         "DTSTAMP:20261215T100000Z\r\nDTSTART:20050113T031404Z\r\n"
         "SUMMARY;LANGUAGE=en:K306 memory full\r\n"
         "DESCRIPTION;LANGUAGE=en:Settings: K306\\, 0 % used\\; Three-phase 4 wire\\; Ve\r\n"
         " rsions 1.5 and later\\; recorded: Frequence\\; period 1 s\\nStart: 01/01/05 0\r\n"
         " 0:00:00\\nDuration: 12Days+03:14:04\\nMemory full (recorder's clock): 01/13/\r\n"
         " 05 03:14:04\r\nTRANSP:TRANSPARENT\r\n" +
         alarms + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}
// A display alarm whose trigger counts back from DTSTART: 1d is -P1D, 2h is -PT2H and 30m is
// -PT30M.
std::string alarm(const char* trigger) {
  return std::string("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:K306 memory full\r\nTRIGGER:") +
         trigger + "\r\nEND:VALARM\r\n";
}

// Without --remind there is one alarm a day before. An empty --remind gives none.
TEST(CliRun, CalendarToStandardOutputOrAFile) {
  const TimeZone zone("UTC");
  const std::string start = "01/01/05 00:00:00";
  expectRuns({
      {"to standard output, an alarm a day before",
       {"--calendar", "-", "--start", start},
       0,
       startUpCalendar(alarm("-P1D")),
       ""},
      {"two alarms",
       {"--calendar=-", "--remind", "1d,2h", "--start", start},
       0,
       startUpCalendar(alarm("-P1D") + alarm("-PT2H")),
       ""},
      {"no alarm",
       {"--calendar", "-", "--remind", "", "--start", start},
       0,
       startUpCalendar(""),
       ""},
  });
  // An in-process run does not write the file. RunResult.file carries its path and bytes, while
  // the figures still go to standard output.
  const cli::RunResult toFile =
      runAt({"--calendar", "plan.ics", "--start", start, "--remind", "30m"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, openingLines(opening::kDurationEnglish, opening::kEndFromDefaultStart));
  // ASSERT, because the checks that follow read through the optional file.
  ASSERT_TRUE(toFile.file);
  EXPECT_EQ(toFile.file->path, "plan.ics");
  EXPECT_EQ(toFile.file->bytes, startUpCalendar(alarm("-PT30M")));

  // With the table of changes or the standing on standard output, the same file.
  for (const std::vector<std::string>& other :
       {std::vector<std::string>{"--what-if"}, std::vector<std::string>{"--at", "now"},
        std::vector<std::string>{"--json"}}) {
    // --what-if, --at now and --json each add their own output but leave the calendar file
    // unchanged.
    std::vector<std::string> args = {"--calendar", "plan.ics", "--start", start};
    args.insert(args.end(), other.begin(), other.end());
    const cli::RunResult r = runAt(args);
    EXPECT_EQ(r.status, 0) << describe(args) << r.err;
    ASSERT_TRUE(r.file) << describe(args);
    EXPECT_EQ(r.file->bytes, startUpCalendar(alarm("-P1D"))) << describe(args);
    // Dropping "--calendar" and "plan.ics", the first two arguments, gives the same run without a
    // calendar. Its standard output must be the same, so a calendar file never changes what is
    // printed.
    EXPECT_EQ(r.out, runAt(std::vector<std::string>(args.begin() + 2, args.end())).out)
        << describe(args);
  }
}

// The note's first line in the summary and in the alarms, escaped and folded; its other lines
// only in the description, where they cannot end the event.
TEST(CliRun, CalendarWithANoteInTheLanguage) {
  const TimeZone zone("UTC");
  // The note's second line holds the text END:VEVENT, to check that no note can close the event
  // early.
  const cli::RunResult r =
      runAt({"--lang", "de", "--calendar", "-", "--start", "01/01/05 00:00:00", "--note",
             "Umspannwerk Nord, Schrank 3, Schlüssel am Empfang\nEND:VEVENT"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The summary is the German title followed by the note's first line, with escaped commas and
  // folded after 75 bytes.
  EXPECT_NE(r.out.find("\r\nSUMMARY;LANGUAGE=de:Speicher des K306 voll: Umspannwerk Nord\\, "
                       "Schrank 3\\, \r\n Schlüssel am Empfang\r\n"),
            std::string::npos)
      << r.out;
  // The alarm's description also takes the note's first line, with no LANGUAGE parameter, so it
  // folds at a different place.
  EXPECT_NE(r.out.find("\r\nDESCRIPTION:Speicher des K306 voll: Umspannwerk Nord\\, Schrank "
                       "3\\, Schlüss\r\n el am Empfang\r\n"),
            std::string::npos)
      << r.out;
  // Removes every CRLF followed by a space, the folds, so that the description can be searched
  // whole.
  std::string unfolded = r.out;
  for (std::size_t fold; (fold = unfolded.find("\r\n ")) != std::string::npos;)
    unfolded.erase(fold, 3);
  // In the description, the whole note follows the German label, and its line feed is written as
  // the two characters \n. So END:VEVENT stays inside the value and is followed by TRANSP on its
  // own line.
  EXPECT_NE(unfolded.find("Standort und Notizen: Umspannwerk Nord\\, Schrank 3\\, Schlüssel am "
                          "Empfang\\nEND:VEVENT\r\nTRANSP:TRANSPARENT\r\n"),
            std::string::npos)
      << unfolded;
  // The first and last places of an event end coincide, so the output holds exactly one.
  EXPECT_EQ(r.out.find("\r\nEND:VEVENT\r\n"), r.out.rfind("\r\nEND:VEVENT\r\n")) << r.out;
}

TEST(CliRun, NoCalendarForARecordingOfNoTimeOrABadStart) {
  const TimeZone zone("UTC");
  const char* noTime =
      "k306-capacity: --calendar: the recording lasts no time (no free memory block, or no value "
      "to record), so the memory has no moment to fill\n";
  // Each case records nothing or leaves no free block: an empty --record, all memory used, and 94
  // % of a K304's 15 blocks. Where 93 % still left one block, 94 % leaves none.
  const std::vector<std::vector<std::string>> cases = {
      {"--calendar", "plan.ics", "--record", ""},
      {"--calendar", "-", "--used", "100"},
      {"--calendar", "plan.ics", "--type", "K304", "--used", "94"},
  };
  for (const auto& args : cases) {
    const cli::RunResult r = runAt(args);
    EXPECT_EQ(r.status, 2) << describe(args);
    EXPECT_EQ(r.out, "") << describe(args);
    EXPECT_EQ(r.err, noTime) << describe(args);
    EXPECT_FALSE(r.file) << describe(args);
  }
  // In English the first field is the month, so 31 cannot be read. A bad start must also stop the
  // file.
  const cli::RunResult badStart = runAt({"--calendar", "plan.ics", "--start", "31/12/05 23:59:59"});
  EXPECT_EQ(badStart.status, 2);
  EXPECT_FALSE(badStart.file);
  EXPECT_TRUE(badStart.err.starts_with("k306-capacity: --start: ")) << badStart.err;
}

TEST(CliHelp, ListsEveryOptionAndWhatItAccepts) {
  // The help text is checked by content, not by wording. Every option, every accepted value, the
  // output formats and the exit status for a missing period must appear in it.
  const std::string help = cli::usage();
  std::vector<std::string> mentioned = {"--type",
                                        "K306",
                                        "K304",
                                        "--used",
                                        "0 to 100",
                                        "--wiring",
                                        "none",
                                        "single",
                                        "two",
                                        "three3",
                                        "three4",
                                        "--firmware",
                                        "1.4",
                                        "1.5",
                                        "--record",
                                        "--harm1",
                                        "--harm2",
                                        ":odd",
                                        "--period",
                                        "1, 5, 20, 60, 120, 300, 600 or 900",
                                        "--lang",
                                        "fr",
                                        "en",
                                        "de",
                                        "--start",
                                        "dd/mm/yy hh:mm:ss",
                                        "mm/dd/yy hh:mm:ss",
                                        "--for-days N",
                                        "1 to 36500",
                                        "--until TEXT",
                                        "period: P",
                                        "--all-periods",
                                        "--json",
                                        "\"values_per_record\"",
                                        "array of eight",
                                        "--help",
                                        "last one wins",
                                        "period\tvalues-per-record\tseconds\tduration\tend",
                                        "1 when no allowed period",
                                        "--what-if",
                                        "choice\tnew-value\tduration\tdifference",
                                        "--at WHEN",
                                        "state: S",
                                        "--calendar FILE",
                                        "RFC 5545",
                                        "--remind LIST",
                                        "--note TEXT"};
  // Every quantity's caption, so a new quantity must also be listed in the help.
  for (int q = 0; q < calc::QuantityCount; ++q)
    mentioned.emplace_back(calc::quantityCaption(static_cast<calc::Quantity>(q)));
  for (const std::string& word : mentioned)
    EXPECT_NE(help.find(word), std::string::npos) << "--help does not mention " << word;
  // Every line fits in 80 columns.
  std::size_t from = 0;
  while (from < help.size()) {
    const std::size_t end = help.find('\n', from);
    // The length is in bytes, so a line with letters beyond ASCII has fewer than 80 characters to
    // fit in.
    EXPECT_LE(end - from, 80u) << help.substr(from, end - from);
    from = end + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// The real program

struct ToolRun {
  int exitCode = -1;  // the exit status, or -(signal number) when the process was killed
  std::string out;
  std::string err;
};

// The tool built beside this test program, or the one that K306_CAPACITY_PROGRAM names, started
// through K306_CAPACITY_EMULATOR when that is set (the Windows build under wine).
std::vector<std::string> toolCommand() {
  // The command to execute: the emulator, if any, then the program. A variable that is set but
  // empty counts as unset.
  std::vector<std::string> command;
  const char* emulator = std::getenv("K306_CAPACITY_EMULATOR");
  if (emulator != nullptr && *emulator != '\0') command.emplace_back(emulator);
  const char* program = std::getenv("K306_CAPACITY_PROGRAM");
  // When there is an emulator, it comes first, so execv starts it and the program becomes its
  // first argument.
  command.emplace_back(program != nullptr && *program != '\0' ? program : K306_CAPACITY_PATH);
  return command;
}

// Whether every argument is UTF-8. A Windows command line is UTF-16: other bytes never reach the
// Windows build as they are, so its runs leave out the cases that hold them.
bool reachesWindowsUnchanged(const std::vector<std::string>& args) {
  // Sets UTF-8 for mbrtowc on each call, whatever the locale was before.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  for (const std::string& a : args) {
    std::mbstate_t state{};
    for (std::size_t at = 0; at < a.size();) {
      // With a null destination, mbrtowc only measures the character. A sequence cut short at the
      // end of an argument gives -2 and counts as not UTF-8.
      const std::size_t n = std::mbrtowc(nullptr, a.data() + at, a.size() - at, &state);
      if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) return false;
      // mbrtowc gives 0 for a NUL byte. Stepping one byte keeps the walk moving.
      at += n == 0 ? 1 : n;
    }
  }
  return true;
}

// Runs the tool with `args`, collecting everything it writes on both streams; with `readerGone`,
// its standard output is a pipe whose reading end is already closed, as when the program it
// writes to has exited (SIGPIPE as the shell leaves it: killing).
ToolRun runTool(const std::vector<std::string>& args, bool readerGone = false) {
  // Returned as it is on setup failures, so exitCode stays -1 and both streams stay empty.
  ToolRun run;
  const std::vector<std::string> command = toolCommand();
  int outPipe[2];
  int errPipe[2];
  // Both pipes carry only the tool's output, one per stream, so the two can be compared apart.
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  // execv takes non-const char pointers and a final null. The strings live in `command` and `args`
  // until the exec has replaced the child.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Closed before fork so that no process holds the reading end. The child's first write to
  // standard output then goes to a pipe with no reader.
  if (readerGone) close(outPipe[0]);

  const pid_t pid = fork();
  if (pid == 0) {
    // Puts back the default action for SIGPIPE, which ends the process, because a signal ignored
    // by the test runner would stay ignored across exec. The expected status 1 then shows that the
    // tool handles a closed pipe itself.
    signal(SIGPIPE, SIG_DFL);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    // After the dup2 calls, only the tool's standard output and error refer to the pipes.
    execv(command.front().c_str(), argv.data());
    // Reached only if execv fails. _exit skips the test program's exit handlers and copied stdio
    // buffers, and 127 is the status a shell gives a command it cannot run.
    _exit(127);
  }
  // The parent must drop its write ends, because a pipe reports end of file only when every write
  // end is closed. Otherwise the loop below would never end.
  close(outPipe[1]);
  close(errPipe[1]);
  // A failed fork still needs the reading ends closed. The output end was closed already when
  // readerGone is set.
  if (pid < 0) {
    if (!readerGone) close(outPipe[0]);
    close(errPipe[0]);
    ADD_FAILURE() << "fork failed";
    return run;
  }

  // Read both pipes as data comes, so that neither can fill up and stall the tool.
  std::array<pollfd, 2> fds{{{readerGone ? -1 : outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
  // Entry i of the poll array writes to sinks[i]: standard output, then standard error.
  std::array<std::string*, 2> sinks{&run.out, &run.err};
  // A negative descriptor makes poll skip its entry. With readerGone only standard error is
  // watched, and the loop counts one stream.
  int openPipes = readerGone ? 1 : 2;
  while (openPipes > 0) {
    // No timeout. A signal interrupts the wait and it starts again, while any other poll failure
    // ends the reading.
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      // One chunk per ready stream per pass. A hung-up pipe also wakes poll, and the read then
      // returns 0.
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  // Streams still open after a poll failure are closed here.
  for (const pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);

  int status = 0;
  // Reaps the child, waiting again when a signal interrupts. This must come after reading, because
  // the tool may block on a full pipe until it is read.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its status. Death by a signal gives the signal number, negated.
  if (WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.exitCode = -WTERMSIG(status);
  return run;
}

// The real program's exit status and exact streams. The help case compares against cli::usage(),
// so the program prints exactly the in-process help, and "--colour" after --help is never read.
TEST(CliProgram, ExitStatusAndStreams) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* out;  // nullptr: the help text
    const char* err;
  };
  const std::string openingResult =
      openingLines(opening::kDurationEnglish, opening::kEndFromDefaultStart);
  // The last two cases check that the escaping seen in-process also reaches the real standard
  // error, bytes that are not UTF-8 included.
  const Case cases[] = {
      {"a result", {"--start", "01/01/05 00:00:00"}, 0, openingResult.c_str(), ""},
      {"a period chosen, as JSON",
       {"--for-days", "13", "--json", "--start", "01/01/05 00:00:00"},
       0,
       "{\"period\":5,\"values_per_record\":1,\"free_blocks\":32,\"seconds\":5242220,"
       "\"duration\":\"60Days+16:10:20\",\"end\":\"03/02/05 16:10:20\"}\n",
       ""},
      {"help", {"--used", "5", "--help", "--colour"}, 0, nullptr, ""},
      {"bad input",
       {"--type", "K305"},
       2,
       "",
       "k306-capacity: --type: \"K305\" is not accepted; expected K306 or K304\n"},
      {"no period long enough",
       {"--used", "100", "--for-days", "1"},
       1,
       "",
       "k306-capacity: no allowed period lasts 86400 seconds; the longest recording, with a "
       "period of 900 s, lasts 0 seconds (0Days+00:00:00)\n"},
      {"hostile bytes reach the terminal escaped",
       {"--lang",
        "\xc2\x9b"
        "2J\xff\xe2\x80\xa8"},
       2,
       "",
       "k306-capacity: --lang: \"\\u009B2J\\xFF\\u2028\" is not accepted; expected fr, en or de\n"},
      {"a right-to-left override reaches the terminal escaped",
       {"--lang",
        "\xe2\x80\xae"
        "en"},
       2,
       "",
       "k306-capacity: --lang: \"\\u202Een\" is not accepted; expected fr, en or de\n"},
  };
  // The emulator variable marks the Windows build, whose command line cannot carry every byte.
  const bool windows = std::getenv("K306_CAPACITY_EMULATOR") != nullptr;
  for (const Case& c : cases) {
    // Cases holding bytes that are not UTF-8 are left out for the Windows build only.
    if (windows && !reachesWindowsUnchanged(c.args)) continue;
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.out, c.out ? std::string(c.out) : cli::usage()) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// The real program counts the characters of a start date as the user sees them, with ICU's rules,
// although it links no ICU library. A Hangul syllable of three jamo is one character: fifteen
// characters and the syllable are incomplete (by the code-point rule, eighteen would be too many).
// A joiner before a digit joins nothing: sixteen characters, a joiner and a digit are seventeen
// (by the code-point rule, the digit would join and sixteen would be incomplete).
TEST(CliProgram, StartDateCharactersFollowIcu) {
  // The Windows build counts code points, so these expectations do not apply to it.
  if (std::getenv("K306_CAPACITY_EMULATOR") != nullptr)
    GTEST_SKIP() << "k306-capacity.exe follows the code-point rule";
  struct Case {
    const char* start;
    const char* err;
  };
  // Both starts are valid UTF-8 and both runs fail with status 2. "incomplete" means fewer than 17
  // characters were counted. "cannot be read" means 17 were counted and the fields are wrong,
  // which shows where each count ended.
  const Case cases[] = {
      {"01/01/05 00:00:\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",
       "k306-capacity: --start: \"01/01/05 00:00:\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\" is "
       "incomplete; expected a date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang "
       "en\n"},
      {"01/01/05 00:00:0\xE2\x80\x8D"
       "0",
       "k306-capacity: --start: \"01/01/05 00:00:0\\u200D0\" cannot be read as a date-time; "
       "expected a date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang en\n"},
  };
  for (const Case& c : cases) {
    // Status 2 with nothing on standard output and exactly the expected line on standard error.
    const ToolRun r = runTool({"--start", c.start});
    EXPECT_EQ(r.exitCode, 2) << c.start;
    EXPECT_EQ(r.out, "") << c.start;
    EXPECT_EQ(r.err, c.err) << c.start;
  }
}

// The calendar file: written whole where it was asked for (a name that is not ASCII included),
// replacing what was there; not written at all when anything is wrong. Run in a folder of its
// own, named relative to it, as a Windows program under wine sees the same folder.
TEST(CliProgram, CalendarFileWrittenWholeOrNotAtAll) {
  // mkdtemp replaces the six X's in place, so the array must be writable and holds the folder's
  // name afterwards.
  char folder[] = "/tmp/k306-calendar-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // The working folder to return to, so that later tests run where they started.
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder), 0);
  // std::nullopt when the file cannot be opened. This is how the refused cases prove that no file
  // was made.
  const auto contents = [](const std::string& name) -> std::optional<std::string> {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
  };
  // The file less its DTSTAMP line, which says when it was made.
  const auto withoutStamp = [](std::string file) {
    // Two runs read the real clock at different moments, so only this line may differ between the
    // file and standard output.
    const std::size_t at = file.find("\r\nDTSTAMP:");
    // Removes the CRLF that begins the DTSTAMP line, along with the line's text, and keeps the
    // CRLF that ends it, so the neighbouring lines still join correctly.
    if (at != std::string::npos) file.erase(at, file.find("\r\n", at + 2) - at);
    return file;
  };

  // A name with non-ASCII letters, to check that it reaches the file system as given.
  const std::string name = "rappel-\xC3\xA9t\xC3\xA9.ics";
  // A 5000-byte file already in place, longer than the calendar. A file that was overwritten in
  // place would keep a tail of 'o's, while a replaced one matches exactly.
  if (std::FILE* old = std::fopen(name.c_str(), "wb")) {
    std::fputs(std::string(5000, 'o').c_str(), old);
    std::fclose(old);
  }
  const std::vector<std::string> plan = {"--start", "01/01/05 00:00:00", "--remind", "1d,2h"};
  std::vector<std::string> args = {"--calendar", name};
  args.insert(args.end(), plan.begin(), plan.end());
  // The file and the figures in one run: the figures still go to standard output.
  const ToolRun written = runTool(args);
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, openingLines(opening::kDurationEnglish, opening::kEndFromDefaultStart));
  EXPECT_EQ(written.err, "");
  std::vector<std::string> toOutput = {"--calendar", "-"};
  toOutput.insert(toOutput.end(), plan.begin(), plan.end());
  // The same plan written to standard output, as the reference for the file's bytes.
  const ToolRun shown = runTool(toOutput);
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("BEGIN:VCALENDAR\r\n")) << shown.out;
  const std::optional<std::string> file = contents(name);
  ASSERT_TRUE(file) << name;
  // The file holds the calendar exactly, apart from its stamp line.
  EXPECT_EQ(withoutStamp(*file), withoutStamp(shown.out));

  struct Refused {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  // Refused runs: three stop with status 2 before writing anything, and a missing folder fails
  // with status 1 and the system's error text.
  const Refused refused[] = {
      {"a start that cannot be read",
       {"--calendar", "refused.ics", "--start", "31/12/05 23:59:59"},
       2,
       "k306-capacity: --start: \"31/12/05 23:59:59\" cannot be read as a date-time; expected a "
       "date-time of 17 characters, mm/dd/yy hh:mm:ss, the order of --lang en\n"},
      {"a note with an escape sequence",
       {"--calendar", "refused.ics", "--note", "\x1B[2J"},
       2,
       "k306-capacity: --note: \"\\x1B[2J\" is not accepted; expected a text of at most 300 "
       "characters and 600 bytes of UTF-8, line feeds allowed and no other control character (no "
       "carriage return, tab, escape, C1 control, line or paragraph separator or bidirectional "
       "control)\n"},
      {"a recording of no time",
       {"--calendar", "refused.ics", "--used", "100"},
       2,
       "k306-capacity: --calendar: the recording lasts no time (no free memory block, or no value "
       "to record), so the memory has no moment to fill\n"},
      {"a folder that does not exist",
       {"--calendar", "no-such-folder/refused.ics"},
       1,
       "k306-capacity: --calendar: cannot write \"no-such-folder/refused.ics\": No such file or "
       "directory\n"},
  };
  for (const Refused& c : refused) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    // Each refused run must leave no refused.ics behind, not even an empty or partial one.
    EXPECT_FALSE(contents("refused.ics")) << c.name;
  }
  // A folder where the file should go stays a folder, and nothing is left beside it (the folder
  // of the test is removed empty). Windows says it in its own words.
  ASSERT_EQ(mkdir("plan-folder", 0755), 0);
  // A name that is already a folder cannot be written: status 1 and nothing on standard output.
  const ToolRun onFolder = runTool({"--calendar", "plan-folder"});
  EXPECT_EQ(onFolder.exitCode, 1) << onFolder.err;
  EXPECT_EQ(onFolder.out, "");
  // The system's words differ on Windows, so the exact line is checked only on other builds.
  if (std::getenv("K306_CAPACITY_EMULATOR") == nullptr) {
    EXPECT_EQ(onFolder.err,
              "k306-capacity: --calendar: cannot write \"plan-folder\": Is a directory\n");
  }
  // rmdir succeeds only on an empty folder, so this also shows that the folder is still a folder
  // and nothing was put in it.
  EXPECT_EQ(rmdir("plan-folder"), 0);

  std::remove(name.c_str());
  EXPECT_EQ(chdir(before), 0);
  // The test folder can be removed only if it is empty, so a file left by any run above fails this
  // check.
  EXPECT_EQ(rmdir(folder), 0) << "files left in " << folder;
}

// Output that nobody reads any more (k306-capacity --help | head -c 160) ends the program with
// status 1 and its line on standard error, as any other output that cannot be written.
TEST(CliProgram, OutputNobodyReadsEndsInStatusOne) {
  // Help, a result and the JSON array of all periods: three different writers of standard output.
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"--start", "01/01/05 00:00:00"}, {"--all-periods", "--json"}};
  for (const auto& args : cases) {
    // Standard output is a pipe with no reader. The tool must end with status 1 and its line on
    // standard error, not be killed by SIGPIPE.
    const ToolRun r = runTool(args, true);
    EXPECT_EQ(r.exitCode, 1) << describe(args) << ": " << r.err;
    EXPECT_EQ(r.err, "k306-capacity: cannot write the output\n") << describe(args);
  }
}

// The real program reads the computer's time zone for --until (not under wine, whose runtime reads
// TZ its own way: hence another test suite than CliProgram).
TEST(CliProgramTimeZone, UntilAcrossTheAutumnChangeInNewYork) {
  // Sets the zone through the environment that the real program reads. The run is the autumn case
  // of UntilCountsTheHourTheClocksGainOrLose, where the extra hour pushes the answer to 5 s.
  const TimeZone zone("America/New_York");
  const ToolRun r = runTool({"--start", "10/25/26 00:00:00", "--until", "11/06/26 02:57:24"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("period: 5\n")) << r.out;
}

// The date-time `seconds` after the local time of `t`, as the English end text: computed on the
// broken-down local time with timegm, apart from the program's calendar code.
std::string englishEndAfter(std::time_t t, long seconds) {
  // The wall-clock fields of `t` in the local zone.
  std::tm local{};
  localtime_r(&t, &local);
  // timegm reads the fields as UTC and ignores the summer-time flag. So adding seconds after it
  // steps through days with no change of the clocks, as the recorder counts.
  local.tm_isdst = 0;
  // For example, local 10:00:00 plus 1048444 s is 12 days later at 13:14:04, whatever the zone
  // does in between.
  const std::time_t asUtc = timegm(&local) + seconds;
  std::tm end{};
  gmtime_r(&asUtc, &end);
  char text[32];
  // Month, day and a two-digit year, in the order of --lang en.
  std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &end);
  return text;
}

TEST(CliProgram, DefaultStartIsTheCurrentDateAndTime) {
  // The tool reads the clock between these two readings, so its start is one of the whole seconds
  // from before to after.
  const std::time_t before = std::time(nullptr);
  const ToolRun r = runTool({});
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Everything before the end date is fixed, so the end alone shows which moment was read.
  const std::string head = kOpeningFigures + "duration: " + opening::kDurationEnglish + "\nend: ";
  ASSERT_TRUE(r.out.starts_with(head)) << r.out;
  // The tool read the clock somewhere between the two readings here.
  std::set<std::string> possibleEnds;
  // One possible output for each second in the window, including both ends, built with the same
  // arithmetic as englishEndAfter.
  for (std::time_t t = before; t <= after; ++t)
    possibleEnds.insert(head + englishEndAfter(t, opening::kSeconds) + "\n");
  // The actual output must be exactly one of the possible texts. On failure, the first candidate
  // is shown for comparison.
  EXPECT_EQ(possibleEnds.count(r.out), 1u)
      << r.out << "is not " << opening::kSeconds << " seconds after the current date and time, "
      << *possibleEnds.begin();
}

}  // namespace
