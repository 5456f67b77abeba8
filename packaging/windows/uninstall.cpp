// uninstall.exe: removes calcul K306 and returns only once everything it removes is gone, with the
// uninstaller's exit code (0 removed; 1 cancelled; 2 not removed, the installation left as it was;
// 1618 another setup or uninstall running, nothing removed; 3010 removed, the last files at the
// next restart).
//
// The uninstaller proper, uninstall-core.exe, cannot delete its own file while it runs; NSIS
// therefore runs it from a copy in the temporary folder, and the program the user started returns
// at once. This program is what Windows' Apps settings and scripts start instead. It makes that
// copy itself, moves its own file out of the installation folder (a running program can be moved,
// not deleted), runs the copy on the folder and waits for it. When the uninstaller fails or is
// cancelled, it moves its file back: the installation stays whole and registered. Its own file,
// parked in the temporary folder, is removed by the system's command interpreter a moment after
// it has ended, so that nothing of calcul K306 stays behind.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>

namespace {

constexpr wchar_t kUninstallerName[] = L"uninstall-core.exe";
constexpr wchar_t kOwnName[] = L"uninstall.exe";
constexpr DWORD kCancelled = 1;
constexpr DWORD kNotRemoved = 2;

std::wstring ownPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The arguments after the program's name, as they were given (/S and the uninstaller's others).
std::wstring argumentsOf(const wchar_t* commandLine) {
  const wchar_t* at = commandLine;
  if (*at == L'"') {
    for (++at; *at != L'\0' && *at != L'"'; ++at) {
    }
    if (*at == L'"') ++at;
  } else {
    for (; *at != L'\0' && *at != L' ' && *at != L'\t'; ++at) {
    }
  }
  for (; *at == L' ' || *at == L'\t'; ++at) {
  }
  return at;
}

// A new folder of this run's own in the temporary folder ("" when none can be made).
std::wstring makeWorkFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  const std::wstring stem =
      std::wstring(temp) + L"calcul-k306-uninstall-" + std::to_wstring(GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring folder = stem + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// Runs the uninstaller and waits for it; through the shell, which asks for the administrator
// rights an installation for all users needs when this program does not have them yet.
DWORD runAndWait(const std::wstring& program, const std::wstring& arguments) {
  SHELLEXECUTEINFOW run = {};
  run.cbSize = sizeof run;
  run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  run.lpFile = program.c_str();
  run.lpParameters = arguments.c_str();
  run.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&run) || run.hProcess == nullptr) {
    return GetLastError() == ERROR_CANCELLED ? kCancelled : kNotRemoved;
  }
  WaitForSingleObject(run.hProcess, INFINITE);
  DWORD code = kNotRemoved;
  GetExitCodeProcess(run.hProcess, &code);
  CloseHandle(run.hProcess);
  return code;
}

// Whether /S is one of the arguments (NSIS's switch for an uninstall without a question).
bool silent(const std::wstring& arguments) {
  for (size_t start = 0; start <= arguments.size();) {
    const size_t end = std::min(arguments.find(L' ', start), arguments.size());
    if (arguments.compare(start, end - start, L"/S") == 0) return true;
    start = end + 1;
  }
  return false;
}

// Removes this run's work folder, which holds this program's own file, once this program has
// ended: no program can delete its own file while it runs. The system's command interpreter,
// hidden, runs find.exe on its input, which ends when this process ends (the pipe's writing end is
// held here alone and closes with it); it then removes the folder, and while the folder is still
// there (Windows may hold the file a moment longer), waits a second and tries again, ten times at
// most. Only the pipe's reading end is handed to it.
bool removeOnceEnded(const std::wstring& folder) {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::wstring systemFolder(system);
  const std::wstring interpreter = systemFolder + L"\\cmd.exe";
  const std::wstring quoted = L"\"" + folder + L"\"";
  const std::wstring remove = L" & rd /s /q " + quoted + L" 2>nul";
  // Each "if exist" holds the rest of the line: the attempts nest, each after a failed one.
  std::wstring line = L"\"" + interpreter + L"\" /d /q /c \"\"" + systemFolder +
                      L"\\find.exe\" /v \"\" >nul 2>nul" + remove;
  for (int attempt = 0; attempt < 10; ++attempt) {
    line += L" & if exist " + quoted + L" \"" + systemFolder + L"\\PING.EXE\" -n 2 127.0.0.1 >nul" +
            remove;
  }
  line += L"\"";

  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE input = nullptr;
  HANDLE held = nullptr;
  if (!CreatePipe(&input, &held, &inheritable, 0)) return false;
  SetHandleInformation(held, HANDLE_FLAG_INHERIT, 0);

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string storage(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  STARTUPINFOEXW start = {};
  start.StartupInfo.cb = sizeof start;
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  start.StartupInfo.hStdInput = input;
  DWORD flags = CREATE_NO_WINDOW;
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &input,
                                sizeof input, nullptr, nullptr)) {
    start.lpAttributeList = attributes;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION started = {};
  // Out of a job that would end it with this program, where the job allows.
  bool ok = CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE,
                           flags | CREATE_BREAKAWAY_FROM_JOB, nullptr, system, &start.StartupInfo,
                           &started) ||
            CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                           system, &start.StartupInfo, &started);
  if (start.lpAttributeList != nullptr) DeleteProcThreadAttributeList(attributes);
  CloseHandle(input);
  if (!ok) {
    CloseHandle(held);
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  // `held` stays open until this process ends.
  return true;
}

// Said only when the uninstaller itself is missing or cannot be copied: a damaged installation.
void sayDamaged(const std::wstring& folder) {
  std::wstring text;
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_FRENCH:
      text = L"Le programme de désinstallation de calcul K306 manque ou ne peut être copié :\n";
      break;
    case LANG_GERMAN:
      text = L"Das Deinstallationsprogramm von calcul K306 fehlt oder lässt sich nicht kopieren:\n";
      break;
    default:
      text = L"The uninstaller of calcul K306 is missing or cannot be copied:\n";
  }
  text += folder + L"\\" + kUninstallerName;
  MessageBoxW(nullptr, text.c_str(), L"calcul K306", MB_OK | MB_ICONSTOP);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring arguments = argumentsOf(GetCommandLineW());
  const std::wstring self = ownPath();
  const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
  const std::wstring work = makeWorkFolder();
  const std::wstring uninstaller = work + L"\\" + kUninstallerName;
  if (self.empty() || work.empty() ||
      !CopyFileW((folder + L"\\" + kUninstallerName).c_str(), uninstaller.c_str(), TRUE)) {
    if (!work.empty()) RemoveDirectoryW(work.c_str());
    if (!silent(arguments)) sayDamaged(folder);
    return kNotRemoved;
  }

  // Out of the folder, so that the uninstaller can remove the folder. When the temporary folder is
  // on another drive this file stays, and the uninstaller leaves it to the next restart.
  const std::wstring parked = work + L"\\" + kOwnName;
  const bool moved = MoveFileExW(self.c_str(), parked.c_str(), 0) != 0;

  // The uninstaller works on the folder given after _?=, the last of its arguments.
  const DWORD code =
      runAndWait(uninstaller, arguments + (arguments.empty() ? L"" : L" ") + L"_?=" + folder);
  DeleteFileW(uninstaller.c_str());
  if (moved && code != 0) MoveFileExW(parked.c_str(), self.c_str(), 0);
  // Empty, the folder goes now; holding this program's file (or the uninstaller's, which Windows
  // may hold a moment after it ended), once this program has ended.
  if (!RemoveDirectoryW(work.c_str()) && !removeOnceEnded(work)) {
    // Where no command interpreter can be started, they go at the next restart, where Windows
    // allows it (administrator rights).
    MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(uninstaller.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(work.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  return static_cast<int>(code);
}
