// The path of the running program's own executable file, in the form the ...A version functions
// take, obtained without a round trip through another encoding that could change its bytes.
#pragma once

#include <string>

// Linux: the target of /proc/self/exe, its bytes as the file system holds them, whatever the
// locale and whether or not they are valid UTF-8. Windows: the module's path in the ANSI code
// page, or its short form when the long one has characters that code page lacks. Empty when the
// system does not tell.
std::string runningProgramPath();
