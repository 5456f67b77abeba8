// What k306-capacity needs from the system it runs on, written once for Linux and Windows: its
// arguments as UTF-8 and output written byte for byte.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, as UTF-8. Linux: argv as given. Windows: the wide
// command line converted, whatever the ANSI code page, so that accents and combining marks
// arrive as they were typed.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Makes a write to a pipe nobody reads any more fail (and the program report it) instead of
// killing the program: POSIX systems send SIGPIPE, which is ignored; Windows sends nothing.
void reportBrokenPipes();

// Makes standard output and standard error write "\n" as one byte on every system (the Windows
// runtime would write CR LF in its default text mode).
void writeBytesAsGiven();

// Writes `bytes` to the file at the UTF-8 `path`, whole: written beside it first and then put in
// its place, so that on failure a file that was there is left as it was. Returns the system's
// reason for a failure (strerror), else an empty text.
std::string writeFile(const std::string& path, const std::string& bytes);

// Writes UTF-8 `text` to `stream`: its bytes, or on a Windows console the characters they encode.
void writeText(std::FILE* stream, const std::string& text);

}  // namespace cli
