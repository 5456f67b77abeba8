// The running program's path, from the system that started it.
#include "version/programpath.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

namespace {

// The wide path in the ANSI code page; empty when a character has no exact equivalent there.
std::string toAnsiCodePage(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                        nullptr, &lossy);
  if (bytes <= 0 || lossy) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(), bytes,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string runningProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      const std::wstring path(buffer.data(), length);
      if (std::string narrow = toAnsiCodePage(path); !narrow.empty()) return narrow;
      // The 8.3 form names the same file with characters every code page has.
      const DWORD shortLength = GetShortPathNameW(path.c_str(), nullptr, 0);
      if (shortLength == 0) return {};
      std::wstring shortPath(shortLength, L'\0');
      const DWORD written = GetShortPathNameW(path.c_str(), shortPath.data(), shortLength);
      if (written == 0 || written >= shortLength) return {};
      shortPath.resize(written);
      return toAnsiCodePage(shortPath);
    }
    buffer.resize(buffer.size() * 2);  // the path was cut: try again with more room
  }
}

#else

#include <unistd.h>

#include <vector>

std::string runningProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);  // the link may be longer than the room given
  }
}

#endif
