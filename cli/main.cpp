// k306-capacity: the calculator's answer from the command line. The options describe a recording
// as the window's controls do; the program prints the values per record, the free blocks, the
// recording time and the end date-time, or one row of these per allowed period.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "calc/capacity.h"
#include "cli/options.h"
#include "dates/startdate.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kFailure = 1;

void printError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

std::string resultLines(const cli::Options& o, std::int32_t valuesPerRecord,
                        std::int32_t freeBlocks, std::chrono::local_seconds start) {
  const std::uint32_t seconds = calc::recordingSeconds(freeBlocks, valuesPerRecord, o.period);
  std::string out;
  out += "values-per-record: " + std::to_string(valuesPerRecord) + "\n";
  out += "free-blocks: " + std::to_string(freeBlocks) + "\n";
  out += "seconds: " + std::to_string(seconds) + "\n";
  out +=
      "duration: " + calc::durationText(seconds, lang::languageFromIndex(o.language)).value_or("") +
      "\n";
  out += "end: " + calc::endText(start, seconds, lang::languageFromIndex(o.language)).value_or("") +
         "\n";
  return out;
}

std::string periodTable(const cli::Options& o, std::int32_t valuesPerRecord,
                        std::int32_t freeBlocks, std::chrono::local_seconds start) {
  std::string out = "period\tvalues-per-record\tseconds\tduration\tend\n";
  for (const std::int32_t period : calc::kAllowedPeriods) {
    const std::uint32_t seconds = calc::recordingSeconds(freeBlocks, valuesPerRecord, period);
    out += std::to_string(period) + "\t" + std::to_string(valuesPerRecord) + "\t" +
           std::to_string(seconds) + "\t" +
           calc::durationText(seconds, lang::languageFromIndex(o.language)).value_or("") + "\t" +
           calc::endText(start, seconds, lang::languageFromIndex(o.language)).value_or("") + "\n";
  }
  return out;
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const cli::Parsed parsed = cli::parseArguments(arguments);
  if (parsed.error) {
    printError(*parsed.error);
    return kBadInput;
  }
  const cli::Options& o = parsed.options;

  if (o.help) {
    std::fputs(cli::usage().c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kFailure;
  }

  // The local clock gives the default start and the century of a two-digit year.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    printError(std::string(cli::kProgramName) + ": cannot read the clock");
    return kFailure;
  }
  const int clockYear = local.tm_year + 1900;

  std::chrono::local_seconds start;
  if (o.startText) {
    const dates::StartDateReading lue =
        dates::LireDateDebut(*o.startText, lang::languageFromIndex(o.language), clockYear);
    if (lue.outcome != dates::ReadOutcome::Accepted) {
      printError(
          cli::startError(*o.startText, o.language, lue.outcome == dates::ReadOutcome::Rejected));
      return kBadInput;
    }
    start = lue.value;
  } else {
    using namespace std::chrono;
    // A leap second (tm_sec 60) counts as the first second of the next minute.
    start = local_days{year{clockYear} / (local.tm_mon + 1) / local.tm_mday} +
            hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
  }

  const std::int32_t valuesPerRecord = calc::valuesPerRecord(o.selection);
  const std::int32_t freeBlocks = calc::freeBlocks(o.memoryBlocks, o.usedPercent);
  const std::string out = o.allPeriods ? periodTable(o, valuesPerRecord, freeBlocks, start)
                                       : resultLines(o, valuesPerRecord, freeBlocks, start);
  std::fputs(out.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    printError(std::string(cli::kProgramName) + ": cannot write the output");
    return kFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    printError(std::string(cli::kProgramName) + ": " + e.what());
  } catch (...) {
    printError(std::string(cli::kProgramName) + ": unexpected failure");
  }
  return kFailure;
}
