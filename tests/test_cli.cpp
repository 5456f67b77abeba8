// Tests of k306-capacity, run as a separate process: its output for a described recording must be
// what the capacity engine computes for the same inputs, and bad input must end in exit status 2
// with one line on standard error and nothing on standard output.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/capacity.h"
#include "selection.h"

namespace {

using namespace calc;
using std::chrono::local_days;
using std::chrono::local_seconds;

// ---------------------------------------------------------------------------------------------
// Running the tool

struct ToolRun {
  int exitCode = -1;  // the exit status, or -(signal number) when the process was killed
  std::string out;
  std::string err;
};

// The tool built beside this test program, as the build names it.
std::string toolPath() { return K306_CAPACITY_PATH; }

std::string describe(const std::vector<std::string>& args) {
  std::string text = "k306-capacity";
  for (const std::string& a : args) text += " '" + a + "'";
  return text;
}

// Runs the tool with `args`, collecting everything it writes on both streams.
ToolRun runTool(const std::vector<std::string>& args) {
  ToolRun run;
  const std::string tool = toolPath();
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    ADD_FAILURE() << "fork failed";
    return run;
  }

  // Read both pipes as data comes, so that neither can fill up and stall the tool.
  std::array<pollfd, 2> fds{{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&run.out, &run.err};
  int openPipes = 2;
  while (openPipes > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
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
  for (const pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.exitCode = -WTERMSIG(status);
  return run;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// What the engine says for the same inputs

constexpr const char* kCaptions[QuantityCount] = {
    "Frequence", "URMS", "UTHD", "UCF", "VRMS", "VTHD", "AKF", "VUNB", "VFLK", "ARMS",
    "ATHD",      "ACF",  "AUNB", "VKF", "W",    "VAR",  "VA",  "PF",   "DPF",  "TAN"};

std::tm localNow(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The year a two-digit year means: the one of the clock's current century ending in yy.
int yearOf(int yy) {
  const int clockYear = localNow(std::time(nullptr)).tm_year + 1900;
  return clockYear / 100 * 100 + yy;
}

local_seconds at(int year, unsigned month, unsigned day, int h, int m, int s) {
  return local_days{std::chrono::year{year} / month / day} + std::chrono::hours{h} +
         std::chrono::minutes{m} + std::chrono::seconds{s};
}

local_seconds localSeconds(std::time_t t) {
  const std::tm l = localNow(t);
  return at(l.tm_year + 1900, static_cast<unsigned>(l.tm_mon + 1), static_cast<unsigned>(l.tm_mday),
            l.tm_hour, l.tm_min, l.tm_sec);
}

// A recording as the engine takes it; the defaults are those of the window when it opens.
struct Recording {
  int language = 1;
  std::int32_t blocks = kBlocksK306;
  std::int32_t used = 0;
  RecordSelection selection = ::selection(3, 1, {Frequence});
  std::int32_t period = 1;
  local_seconds start = at(yearOf(5), 1, 1, 0, 0, 0);
};

std::string expectedLines(const Recording& s) {
  const std::int32_t vpr = valuesPerRecord(s.selection);
  const std::int32_t free = freeBlocks(s.blocks, s.used);
  const std::uint32_t seconds = recordingSeconds(free, vpr, s.period);
  return "values-per-record: " + std::to_string(vpr) + "\n" +
         "free-blocks: " + std::to_string(free) + "\n" + "seconds: " + std::to_string(seconds) +
         "\n" + "duration: " + durationText(seconds, lang::languageFromIndex(s.language)).value() +
         "\n" + "end: " + endText(s.start, seconds, lang::languageFromIndex(s.language)).value() +
         "\n";
}

// ---------------------------------------------------------------------------------------------
// One result

TEST(CliResult, KnownResultsPrintExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {"window start-up state",
       {"--start", "01/01/05 00:00:00"},
       "values-per-record: 1\nfree-blocks: 32\nseconds: 1048444\n"
       "duration: 12Days+03:14:04\nend: 01/13/05 03:14:04\n"},
      {"longest duration, French",
       {"--lang", "fr", "--period", "900", "--start", "01/01/05 00:00:00"},
       "values-per-record: 1\nfree-blocks: 32\nseconds: 943599600\n"
       "duration: 10921Jours +07:00:00\nend: 26/11/34 07:00:00\n"},
      {"K304, German",
       {"--type=K304", "--lang=de", "--start=01/01/05 00:00:00"},
       "values-per-record: 1\nfree-blocks: 15\nseconds: 491405\n"
       "duration: 5Tages+16:30:05\nend: 06/01/05 16:30:05\n"},
      {"Frequence URMS ARMS W on three-phase 4 wire 1.5, period 60",
       {"--record", "Frequence,URMS,ARMS,W", "--period", "60", "--start", "01/01/05 00:00:00"},
       "values-per-record: 14\nfree-blocks: 32\nseconds: 4492380\n"
       "duration: 51Days+23:53:00\nend: 02/21/05 23:53:00\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.out, c.expected) << c.name << ": " << describe(c.args);
    EXPECT_EQ(r.err, "") << c.name;
  }
}

TEST(CliResult, AgreesWithTheEngine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Recording expected;
  };
  std::string allCaptions;
  for (const char* caption : kCaptions)
    allCaptions += std::string(allCaptions.empty() ? "" : ",") + caption;

  const Case cases[] = {
      {"French, K304 10% used, three-phase 3 wire 1.4, URMS and W, period 60",
       {"--lang", "fr", "--type", "K304", "--used", "10", "--wiring", "three3", "--firmware", "1.4",
        "--record", "URMS,W", "--period", "60", "--start", "31/12/05 23:59:59"},
       {0, kBlocksK304, 10, selection(2, 0, {URMS, W}), 60, at(yearOf(5), 12, 31, 23, 59, 59)}},
      {"German, both harmonic groups, Frequence and ARMS, period 900",
       {"--lang=de", "--harm1=0:50", "--harm2", "1:49:odd", "--record", "Frequence,ARMS",
        "--period", "900", "--start", "29/02/08 12:00:00"},
       {2, kBlocksK306, 0, selection(3, 1, {Frequence, ARMS}, group(0, 50), group(1, 49, true)),
        900, at(yearOf(8), 2, 29, 12, 0, 0)}},
      {"English month first, single-phase, every quantity, half the memory used",
       {"--record", allCaptions, "--wiring", "single", "--used", "50", "--period", "5", "--start",
        "12/31/05 23:59:59"},
       {1, kBlocksK306, 50,
        selection(0, 1, {Frequence, URMS, UTHD, UCF, VRMS, VTHD, AKF, VUNB, VFLK, ARMS,
                         ATHD,      ACF,  AUNB, VKF, W,    VAR,  VA,  PF,   DPF,  TAN}),
        5, at(yearOf(5), 12, 31, 23, 59, 59)}},
      {"no wiring and no firmware selected",
       {"--wiring", "none", "--firmware", "none", "--record", "Frequence,VUNB,AUNB,URMS,ARMS",
        "--period", "20", "--start", "01/02/03 04:05:06"},
       {1, kBlocksK306, 0, selection(-1, -1, {Frequence, VUNB, AUNB, URMS, ARMS}), 20,
        at(yearOf(3), 1, 2, 4, 5, 6)}},
      {"two-phase, one block left, ARMS TAN VA with group 1 odd ranks",
       {"--wiring", "two", "--used", "96", "--record", "ARMS,TAN,VA", "--harm1", "2:50:odd",
        "--period", "300", "--start", "28/02/08 12:00:00", "--lang", "fr"},
       {0, kBlocksK306, 96, selection(1, 1, {ARMS, TAN, VA}, group(2, 50, true)), 300,
        at(yearOf(8), 2, 28, 12, 0, 0)}},
      {"three-phase 4 wire with 1.4: ARMS without the extra slot",
       {"--firmware", "1.4", "--record", "ARMS", "--period", "120", "--start", "06/15/10 08:30:00"},
       {1, kBlocksK306, 0, selection(3, 0, {ARMS}), 120, at(yearOf(10), 6, 15, 8, 30, 0)}},
      {"nothing ticked: no recording time, the end is the start",
       {"--record", "", "--lang", "de", "--start", "01/03/07 10:11:12"},
       {2, kBlocksK306, 0, selection(3, 1, {}), 1, at(yearOf(7), 3, 1, 10, 11, 12)}},
      {"memory full on K304",
       {"--type", "K304", "--used", "100", "--start", "07/04/20 00:00:01"},
       {1, kBlocksK304, 100, selection(3, 1, {Frequence}), 1, at(yearOf(20), 7, 4, 0, 0, 1)}},
      {"harmonic group of one even rank, odd only, counts nothing",
       {"--record", "URMS", "--harm2", "4:4:odd", "--harm1", "7:7", "--start", "01/01/05 00:00:00"},
       {1, kBlocksK306, 0, selection(3, 1, {URMS}, group(7, 7), group(4, 4, true)), 1,
        at(yearOf(5), 1, 1, 0, 0, 0)}},
      {"repeated options: the last one wins; a quantity named twice counts once",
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
        "13/01/05 00:00:00"},
       {0, kBlocksK306, 47, selection(3, 1, {VRMS, W}, group(3, 3, true)), 120,
        at(yearOf(5), 1, 13, 0, 0, 0)}},
      {"the start is read in the order of the last --lang, wherever it stands",
       {"--start", "31/12/05 23:59:59", "--lang", "fr"},
       {0, kBlocksK306, 0, selection(3, 1, {Frequence}), 1, at(yearOf(5), 12, 31, 23, 59, 59)}},
      {"the separator positions of the start are not looked at",
       {"--lang", "de", "--start", "31.12.05 23h59m59"},
       {2, kBlocksK306, 0, selection(3, 1, {Frequence}), 1, at(yearOf(5), 12, 31, 23, 59, 59)}},
      {"start fields with blanks and a hexadecimal day",
       {"--lang", "fr", "--start", "$A/ 2/ 3  4: 5: 6"},
       {0, kBlocksK306, 0, selection(3, 1, {Frequence}), 1, at(yearOf(3), 2, 10, 4, 5, 6)}},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.out, expectedLines(c.expected)) << c.name << ": " << describe(c.args);
    EXPECT_EQ(r.err, "") << c.name;
  }
}

TEST(CliResult, DefaultStartIsTheCurrentDateAndTime) {
  const std::time_t before = std::time(nullptr);
  const ToolRun r = runTool({});
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const std::vector<std::string> lines = splitLines(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "values-per-record: 1");
  EXPECT_EQ(lines[1], "free-blocks: 32");
  EXPECT_EQ(lines[2], "seconds: 1048444");
  EXPECT_EQ(lines[3], "duration: 12Days+03:14:04");
  // The tool read the clock somewhere between the two readings here.
  std::set<std::string> possibleEnds;
  for (std::time_t t = before; t <= after; ++t)
    possibleEnds.insert("end: " +
                        endText(localSeconds(t), 1048444, lang::Language::English).value());
  EXPECT_TRUE(possibleEnds.count(lines[4]) == 1)
      << lines[4] << " is not 1048444 seconds after the current date and time, "
      << *possibleEnds.begin();
}

// ---------------------------------------------------------------------------------------------
// The table of all periods

TEST(CliAllPeriods, OneRowPerAllowedPeriodAgreeingWithTheEngine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Recording expected;  // its period is not used: every allowed period has a row
  };
  const Case cases[] = {
      {"defaults",
       {"--all-periods", "--start", "01/01/05 00:00:00"},
       {1, kBlocksK306, 0, selection(3, 1, {Frequence}), 1, at(yearOf(5), 1, 1, 0, 0, 0)}},
      {"French K304 with a harmonic group; --period has no say",
       {"--lang", "fr", "--type", "K304", "--used", "20", "--record", "URMS,W,AUNB", "--harm1",
        "1:25:odd", "--period", "60", "--all-periods", "--start", "31/12/29 23:59:59"},
       {0, kBlocksK304, 20, selection(3, 1, {URMS, W, AUNB}, group(1, 25, true)), 60,
        at(yearOf(29), 12, 31, 23, 59, 59)}},
      {"German, nothing free",
       {"--lang", "de", "--used", "100", "--all-periods", "--start", "15/06/10 12:00:00"},
       {2, kBlocksK306, 100, selection(3, 1, {Frequence}), 1, at(yearOf(10), 6, 15, 12, 0, 0)}},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << describe(c.args) << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.name;

    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 1 + kAllowedPeriods.size()) << c.name << ":\n" << r.out;
    EXPECT_EQ(lines[0], "period\tvalues-per-record\tseconds\tduration\tend") << c.name;

    const Recording& s = c.expected;
    const std::int32_t vpr = valuesPerRecord(s.selection);
    const std::int32_t free = freeBlocks(s.blocks, s.used);
    for (std::size_t i = 0; i < kAllowedPeriods.size(); ++i) {
      const std::int32_t period = kAllowedPeriods[i];
      const std::uint32_t seconds = recordingSeconds(free, vpr, period);
      const std::vector<std::string> expected = {
          std::to_string(period), std::to_string(vpr), std::to_string(seconds),
          durationText(seconds, lang::languageFromIndex(s.language)).value(),
          endText(s.start, seconds, lang::languageFromIndex(s.language)).value()};
      EXPECT_EQ(splitTabs(lines[1 + i]), expected) << c.name << ", row of period " << period;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Help

TEST(CliHelp, ListsEveryOptionAndWhatItAccepts) {
  const ToolRun r = runTool({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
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
                                        "--all-periods",
                                        "--help",
                                        "last one wins",
                                        "period\tvalues-per-record\tseconds\tduration\tend"};
  for (const char* caption : kCaptions) mentioned.push_back(caption);
  for (const std::string& word : mentioned)
    EXPECT_NE(r.out.find(word), std::string::npos) << "--help does not mention " << word;
}

TEST(CliHelp, StopsReadingAtHelp) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {"help before a bad value", {"--help", "--used", "500"}, 0},
      {"help after good options", {"--type", "K304", "--period", "60", "--help"}, 0},
      {"help before a bad start", {"--start", "nonsense", "--help"}, 0},
      {"a bad value before help", {"--used", "500", "--help"}, 2},
  };
  const std::string help = runTool({"--help"}).out;
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << describe(c.args);
    EXPECT_EQ(r.out, c.exitCode == 0 ? help : "") << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST(CliBadInput, ExitTwoWithOneLineNamingTheOption) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* option;   // the option (or argument) the line must name
    const char* accepts;  // a piece of what the line must say is accepted
  };
  const std::string longValue(5000, 'x');
  const Case cases[] = {
      {"unknown option", {"--colour", "red"}, "--colour", "--all-periods"},
      {"unknown option with a value", {"--colour=red"}, "--colour", "--period"},
      {"single dash", {"-h"}, "-h", "--help"},
      {"bare double dash", {"--"}, "--", "--type"},
      {"argument without option", {"K306"}, "K306", "--period 60"},
      {"stray argument after a value", {"--used", "5", "extra"}, "extra", "--period 60"},
      {"type missing", {"--type"}, "--type", "K306 or K304"},
      {"type unknown", {"--type", "K305"}, "--type", "K306 or K304"},
      {"type in lower case", {"--type", "k306"}, "--type", "K306 or K304"},
      {"type empty", {"--type="}, "--type", "K306 or K304"},
      {"used above 100", {"--used", "101"}, "--used", "0 to 100"},
      {"used negative", {"--used", "-1"}, "--used", "0 to 100"},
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
      {"period missing", {"--period"}, "--period", "600 or 900"},
      {"lang unknown", {"--lang", "it"}, "--lang", "fr, en or de"},
      {"lang in upper case", {"--lang", "EN"}, "--lang", "fr, en or de"},
      {"lang as an index", {"--lang=1"}, "--lang", "fr, en or de"},
      {"lang not UTF-8", {"--lang", "\xff"}, "--lang", "fr, en or de"},
      {"start incomplete", {"--start", "01/01/05"}, "--start", "17 characters"},
      {"start empty", {"--start="}, "--start", "17 characters"},
      {"start one character short", {"--start", "31/12/05 23:59:5"}, "--start", "17 characters"},
      {"start with a four-digit year",
       {"--start", "31/12/2005 23:59:59"},
       "--start",
       "17 characters"},
      {"start month 13 in English",
       {"--start", "13/01/05 00:00:00"},
       "--start",
       "mm/dd/yy hh:mm:ss"},
      {"start month first in French",
       {"--lang", "fr", "--start", "12/31/05 23:59:59"},
       "--start",
       "dd/mm/yy hh:mm:ss"},
      {"start read in the order of a later --lang",
       {"--start", "12/31/05 23:59:59", "--lang", "de"},
       "--start",
       "dd/mm/yy hh:mm:ss"},
      {"start 31 April",
       {"--lang", "fr", "--start", "31/04/05 10:00:00"},
       "--start",
       "17 characters"},
      {"start hour 24",
       {"--lang", "fr", "--start", "24/12/05 24:00:00"},
       "--start",
       "17 characters"},
      {"start letters",
       {"--lang", "fr", "--start", "ab/12/05 10:00:00"},
       "--start",
       "17 characters"},
      {"start negative day",
       {"--lang", "fr", "--start", "-1/01/05 00:00:00"},
       "--start",
       "17 characters"},
      {"start with a line break", {"--start", "01/01/05 0\n:00:00"}, "--start", "17 characters"},
      {"start very long", {"--start", longValue}, "--start", "17 characters"},
      {"help with a value", {"--help=yes"}, "--help", "no value"},
      {"all-periods with a value", {"--all-periods=1"}, "--all-periods", "no value"},
      {"long unknown value", {"--type", longValue}, "--type", "K306 or K304"},
  };
  for (const Case& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.name << ": " << describe(c.args) << "\n" << r.out << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    ASSERT_FALSE(r.err.empty()) << c.name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.back(), '\n') << c.name;
    EXPECT_NE(r.err.find(c.option), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.accepts), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
