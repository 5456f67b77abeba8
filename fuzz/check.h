// The one way a fuzz target reports a broken property: a message on stderr, then abort(), which
// libFuzzer records as a crash together with the input that caused it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

[[noreturn]] __attribute__((format(printf, 1, 2))) inline void fail(const char* format, ...) {
  std::fputs("property broken: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace fuzzcheck

// REQUIRE(condition, "format", ...): fails with the condition's text and the formatted details.
#define REQUIRE(condition, ...)                                            \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      fuzzcheck::fail(__VA_ARGS__);                                        \
    }                                                                      \
  } while (0)
