// k306-capacity: the calculator's answer from the command line. The options describe a recording
// as the window's controls do; the program prints the values per record, the free blocks, the
// recording time and the end date-time, or one row of these per allowed period, or the shortest
// period that lasts as long as asked. This file only reads the clock and writes the streams.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/platform.h"
#include "cli/run.h"

namespace {

// The local date and time of the computer's clock, or none when it cannot be read.
std::optional<std::chrono::local_seconds> localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !cli::localCalendar(now, local)) return std::nullopt;
  using namespace std::chrono;
  // A leap second (tm_sec 60) counts as the first second of the next minute.
  return local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} +
         hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

void printError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  cli::writeBytesAsGiven();
  try {
    const std::vector<std::string> utf8 = cli::commandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
    const cli::RunResult result = cli::run(arguments, localNow());
    std::fputs(result.err.c_str(), stderr);
    std::fputs(result.out.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      printError(cli::errorLine("cannot write the output"));
      return cli::kFailure;
    }
    return result.status;
  } catch (const std::exception& e) {
    printError(cli::errorLine(e.what()));
  } catch (...) {
    printError(cli::errorLine("unexpected failure"));
  }
  return cli::kFailure;
}
