// What k306-capacity needs from the system it runs on, written once for Linux and Windows: its
// arguments as UTF-8, output written byte for byte, and the local clock's calendar fields.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, as UTF-8. Linux: argv as given. Windows: the wide
// command line converted, whatever the ANSI code page, so that accents and combining marks
// arrive as they were typed.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Makes standard output and standard error write "\n" as one byte on every system (the Windows
// runtime would write CR LF in its default text mode).
void writeBytesAsGiven();

// The local calendar fields of `t`; false when the system cannot give them.
bool localCalendar(std::time_t t, std::tm& fields);

}  // namespace cli
