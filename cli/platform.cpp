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
#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::string writeFile(const std::string& path, const std::string& bytes) {
  // The path as UTF-16: the narrow functions would read it in the ANSI code page.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                        static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units <= 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                        static_cast<int>(path.size()), wide.data(), units) <= 0)
    return "the name is not UTF-8";
  // Written beside it under a name of this process, then put in its place in one step.
  const std::wstring part = wide + L".k306-" + std::to_wstring(GetCurrentProcessId()) + L".part";
  std::FILE* file = _wfopen(part.c_str(), L"wb");
  if (file == nullptr) return std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int error = errno;
  if (std::fclose(file) != 0 || !written) {
    const int reason = written ? errno : error;
    _wremove(part.c_str());
    return std::strerror(reason);
  }
  if (!MoveFileExW(part.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD reason = GetLastError();
    _wremove(part.c_str());
    return "cannot replace it (system error " + std::to_string(reason) + ")";
  }
  return {};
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

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cli {

std::string writeFile(const std::string& path, const std::string& bytes) {
  // Written beside it under a name of its own, then renamed over it: a reader never finds half
  // a file, and a file that was there stays whole when writing fails.
  std::string part = path + ".XXXXXX";
  const int fd = mkstemp(part.data());
  if (fd < 0) return std::strerror(errno);
  // mkstemp makes the file private; a new file gets the permissions any other would.
  const mode_t mask = umask(0);
  umask(mask);
  int reason = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  for (std::size_t done = 0; reason == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      reason = n < 0 ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason == 0 && std::rename(part.c_str(), path.c_str()) != 0) reason = errno;
  if (reason != 0) {
    unlink(part.c_str());
    return std::strerror(reason);
  }
  return {};
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void reportBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void writeBytesAsGiven() {}

void writeText(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

}  // namespace cli

#endif
