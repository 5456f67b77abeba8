// k306-capacity.exe as a Windows user sees its text: in a console whose code page is not UTF-8
// (437, as in the West), the characters it echoes read as they were typed, and the console keeps
// its code page afterwards; through a pipe, the same text arrives as UTF-8 bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The program and its arguments: a quantity it does not know, which it echoes in its error line.
// The program's Unix path as wine's Z: drive shows it.
std::wstring command() {
  std::wstring path = L"Z:" K306_CAPACITY_EXE_W;
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return L"\"" + path + L"\" --record Fr\u00e9quence";
}

struct Outcome {
  bool started = false;
  DWORD exitCode = 0;
};

// Runs k306-capacity with both its streams on `output`, waiting for its end.
Outcome runWithStreams(HANDLE output) {
  std::wstring line = command();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  Outcome run;
  run.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process) != 0;
  if (!run.started) return run;
  WaitForSingleObject(process.hProcess, 30000);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return run;
}

TEST(Console, ShowsTheEchoedCharactersAndKeepsItsCodePage) {
  // A console of this test's own, in the code page of a Western Windows.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  ASSERT_TRUE(SetConsoleOutputCP(437));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  const Outcome run = runWithStreams(screen);
  ASSERT_TRUE(run.started);
  EXPECT_NE(run.exitCode, 0u) << "an unknown quantity is an error";

  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * (info.dwCursorPosition.Y + 1);
  std::wstring shown(cells, L' ');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown.data(), cells, {0, 0}, &read));
  shown.resize(read);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  EXPECT_NE(shown.find(L"Fr\u00e9quence"), std::wstring::npos) << "the console shows: " << utf8;
  EXPECT_EQ(GetConsoleOutputCP(), 437u) << "the console's code page is not given back";
  CloseHandle(screen);
  FreeConsole();
}

TEST(Console, APipeGetsUtf8) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 1 << 16));
  SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
  const Outcome run = runWithStreams(writer);
  CloseHandle(writer);
  ASSERT_TRUE(run.started);
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(reader);
  EXPECT_NE(bytes.find("Fr\xc3\xa9quence"), std::string::npos) << bytes;
}

}  // namespace
