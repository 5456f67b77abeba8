// One run of k306-capacity, from its arguments and the clock's reading to the texts it writes on
// its two streams and its exit status. No input or output of its own, so that the whole tool can
// be run in-process with any clock; --until, --at and --calendar read the computer's time zone
// (dates/clock.h).
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;  // no period lasts long enough, or the clock cannot be read
inline constexpr int kBadInput = 2;

// A file the run asks to have written (the calendar reminder), whole or not at all.
struct OutputFile {
  std::string path;  // UTF-8
  std::string bytes;
};

struct RunResult {
  int status = kSuccess;
  std::string out;                 // for standard output
  std::string err;                 // for standard error: one line at most
  std::optional<OutputFile> file;  // written before standard output, only with status 0
};

// The arguments that follow the program name, and the local date and time of the computer's clock
// (none when it cannot be read; it is needed only for a result).
RunResult run(std::span<const std::string_view> arguments,
              std::optional<std::chrono::local_seconds> now);

}  // namespace cli
