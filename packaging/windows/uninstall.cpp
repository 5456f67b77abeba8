// uninstall.exe: removes calcul K306 and returns only once everything it removes is gone, with the
// uninstaller's exit code (0 removed; 1 cancelled; 2 not removed, the installation left as it was;
// 3010 removed, the last files at the next restart).
//
// The uninstaller proper, uninstall-core.exe, cannot delete its own file while it runs; NSIS
// therefore runs it from a copy in the temporary folder, and the program the user started returns
// at once. This program is what Windows' Apps settings and scripts start instead. It makes that
// copy itself, moves its own file out of the installation folder (a running program can be moved,
// not deleted), runs the copy on the folder and waits for it. When the uninstaller fails or is
// cancelled, it moves its file back: the installation stays whole and registered.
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
  if (GetFileAttributesW(parked.c_str()) == INVALID_FILE_ATTRIBUTES) {
    RemoveDirectoryW(work.c_str());
  } else {
    // This program's file cannot go while it runs: it goes at the next restart where Windows
    // allows (administrator rights), like the copies NSIS leaves in the temporary folder.
    MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(work.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  return static_cast<int>(code);
}
