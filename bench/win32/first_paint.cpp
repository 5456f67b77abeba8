// Time from starting a Windows program to its window first painted whole: the process is created,
// then its window is looked for until it is visible and neither it nor any of its child windows
// has anything left to paint. Alternates the two programs given, `runs` times each, and prints
// the median of each and their ratio (first / second). Each window is closed at once, or `linger`
// milliseconds after its first paint (time for its message loop to find nothing left to do, when
// the wine server's log of the start is read afterwards).
//   first_paint.exe PROGRAM.exe TITLE BARE.exe BARE_TITLE [runs [linger]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  DWORD process;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK lookAt(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (owner == search.process && IsWindowVisible(window) && wcscmp(title, search.title) == 0) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK pendingPaint(HWND child, LPARAM parameter) {
  if (GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(parameter) = true;
    return FALSE;
  }
  return TRUE;
}

bool painted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool pending = false;
  EnumChildWindows(window, pendingPaint, reinterpret_cast<LPARAM>(&pending));
  return !pending;
}

// Milliseconds from CreateProcess to the first whole paint; the window is closed `linger`
// milliseconds afterwards.
double timeOnce(const std::wstring& program, const std::wstring& title, int linger) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %ls\n", program.c_str());
    std::exit(1);
  }
  Search search{process.dwProcessId, title.c_str(), nullptr};
  for (int k = 0; k < 60000; ++k) {
    if (search.found == nullptr) EnumWindows(lookAt, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr && painted(search.found)) break;
    Sleep(1);
  }
  QueryPerformanceCounter(&end);
  if (search.found == nullptr) {
    std::fprintf(stderr, "no window \"%ls\"\n", title.c_str());
    std::exit(1);
  }
  if (linger > 0) Sleep(static_cast<DWORD>(linger));
  PostMessageW(search.found, WM_CLOSE, 0, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: first_paint PROGRAM TITLE BARE BARE_TITLE [runs [linger]]\n");
    return 2;
  }
  const int runs = argc > 5 ? _wtoi(argv[5]) : 10;
  const int linger = argc > 6 ? _wtoi(argv[6]) : 0;
  std::vector<double> program;
  std::vector<double> bare;
  // A first start of each loads the system's files into the cache.
  timeOnce(argv[1], argv[2], linger);
  timeOnce(argv[3], argv[4], linger);
  for (int k = 0; k < runs; ++k) {
    program.push_back(timeOnce(argv[1], argv[2], linger));
    bare.push_back(timeOnce(argv[3], argv[4], linger));
  }
  const double a = median(program);
  const double b = median(bare);
  std::printf("calcul-k306.exe: median %.1f ms, min %.1f ms over %d starts\n", a,
              *std::min_element(program.begin(), program.end()), runs);
  std::printf("bare window:     median %.1f ms, min %.1f ms over %d starts\n", b,
              *std::min_element(bare.begin(), bare.end()), runs);
  std::printf("ratio: %.2f\n", a / b);
  return 0;
}
