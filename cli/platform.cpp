// The system-dependent parts of k306-capacity.
#include "cli/platform.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which the others build on.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace cli {

namespace {

std::string toUtf8(const wchar_t* wide) {
  const int length = static_cast<int>(std::wcslen(wide));
  if (length == 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), bytes, nullptr, nullptr);
  return text;
}

// Whether the runtime's narrow argv holds the arguments exactly: when the ANSI code page is UTF-8
// (the programs' manifest asks for it), or when the wide command line is plain ASCII. Otherwise
// the runtime's conversion may have put '?' or a look-alike ("W" for a full-width "Ｗ") in place
// of a character.
bool narrowArgumentsAreExact() {
  if (GetACP() == CP_UTF8) return true;
  for (const wchar_t* c = GetCommandLineW(); *c != L'\0'; ++c)
    if (*c >= 0x80) return false;
  return true;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  if (narrowArgumentsAreExact())
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);

  // Otherwise the arguments as the wide command line gives them. shell32 is loaded only then:
  // loading it costs more than the whole calculation (about 50 ms under wine).
  std::vector<std::string> arguments;
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  if (shell == nullptr) return arguments;
  using Splitter = wchar_t**(WINAPI*)(const wchar_t*, int*);
  const auto split = reinterpret_cast<Splitter>(
      reinterpret_cast<void (*)()>(GetProcAddress(shell, "CommandLineToArgvW")));
  int count = 0;
  wchar_t** wide = split != nullptr ? split(GetCommandLineW(), &count) : nullptr;
  if (wide != nullptr) {
    for (int i = 1; i < count; ++i) arguments.push_back(toUtf8(wide[i]));
    LocalFree(wide);
  }
  FreeLibrary(shell);
  return arguments;
}

void reportBrokenPipes() {}

void writeBytesAsGiven() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void writeText(std::FILE* stream, const std::string& text) {
  // A console shows bytes in its own code page (437 or 850 in the West), not as UTF-8: it is
  // given the characters themselves, as UTF-16. Files and pipes get the UTF-8 bytes.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (text.empty() || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    std::fputs(text.c_str(), stream);
    return;
  }
  std::fflush(stream);
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  for (std::size_t done = 0; done < wide.size();) {
    // In pieces: old consoles refuse very long writes.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + done, piece, &written, nullptr) || written == 0) {
      std::fputs(text.c_str(), stream);  // not a console after all
      return;
    }
    done += written;
  }
}

}  // namespace cli

#else

#include <csignal>

namespace cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void reportBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void writeBytesAsGiven() {}

void writeText(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

}  // namespace cli

#endif
