// k306-capacity: the calculator's answer from the command line. The options describe a recording
// as the window's controls do; the program prints the values per record, the free blocks, the
// recording time and the end date-time, or one row of these per allowed period, or the shortest
// period that lasts as long as asked; or what each change would give, where a running recording
// stands, and a calendar reminder. This file only reads the clock and writes the streams and the
// reminder's file.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/platform.h"
#include "cli/run.h"
#include "dates/clock.h"
#include "text/echo.h"

namespace {

void printError(const std::string& line) { cli::writeText(stderr, line + "\n"); }

}  // namespace

int main(int argc, char** argv) {
  cli::writeBytesAsGiven();
  cli::reportBrokenPipes();
  try {
    const std::vector<std::string> utf8 = cli::commandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
    const cli::RunResult result = cli::run(arguments, dates::localNow());
    if (result.file) {
      // The file first: when it cannot be written, the run has no result.
      const std::string reason = cli::writeFile(result.file->path, result.file->bytes);
      if (!reason.empty()) {
        printError(cli::errorLine("--calendar: cannot write " + text::inertEcho(result.file->path) +
                                  ": " + reason));
        return cli::kFailure;
      }
    }
    cli::writeText(stderr, result.err);
    cli::writeText(stdout, result.out);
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
