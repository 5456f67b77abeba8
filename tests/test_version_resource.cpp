// Tests of the version resource of a Windows program, read back with the system's own version
// functions (version.dll): this program carries the resource k306-versiongen makes from the
// same description as the Linux programs' version data, so it must give the same twelve values,
// the same fixed part and the same window title.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "form/Infodeversion.h"
#include "version/versioninfo.h"
#include "version_expectations.h"

namespace {

using Text = std::optional<std::string>;

std::string show(const Text& t) { return t ? "\"" + *t + "\"" : std::string("no value"); }

// The version data of this program, as GetFileVersionInfoA gives it.
std::vector<std::uint8_t> ownVersionData() {
  const InfoDeVersion info;
  VersionDword handle = 77;
  const VersionDword size = GetFileVersionInfoSizeA(info.pChemin, &handle);
  if (size == 0) return {};
  std::vector<std::uint8_t> data(size);
  if (!GetFileVersionInfoA(info.pChemin, 0, size, data.data())) return {};
  return data;
}

TEST(VersionResource, TheRunningProgramIsNamed) {
  const InfoDeVersion info;
  EXPECT_EQ(info.pChemin, info.Chemin.c_str());
  const std::string name = "test_version_resource.exe";
  ASSERT_GE(info.Chemin.size(), name.size()) << info.Chemin;
  // Started again from another folder, the program may be known by its short (8.3) name.
  if (std::getenv("K306_STARTED_AS_COPY") != nullptr) return;
  EXPECT_EQ(info.Chemin.substr(info.Chemin.size() - name.size()), name) << info.Chemin;
}

// A copy of this program in a folder whose name has accents, a combining mark and Hangul, none of
// them in the usual ANSI code pages, started with the tests above: its path must still reach the
// ...A version functions naming the file.
TEST(VersionResource, ReadsItsOwnDataFromAFolderOfAnyName) {
  if (std::getenv("K306_STARTED_AS_COPY") != nullptr) GTEST_SKIP() << "already the copy";
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"k306 donn\u00e9es e\u0301 \ud55c\uae00 " +
                              std::to_wstring(GetCurrentProcessId());
  const std::wstring copy = folder + L"\\test_version_resource.exe";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));

  std::wstring command = L"\"" + copy + L"\" --gtest_filter=VersionResource.*";
  SetEnvironmentVariableW(L"K306_STARTED_AS_COPY", L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableW(L"K306_STARTED_AS_COPY", nullptr);
  DWORD exitCode = 1;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
  ASSERT_TRUE(started) << "CreateProcessW failed: " << GetLastError();
  EXPECT_EQ(exitCode, 0u) << "the copy did not read its own version data";
}

TEST(VersionResource, EveryKeyIndexGivesTheDeclaredText) {
  const InfoDeVersion info;
  for (const KeyText& c : kProgramKeyTexts)
    EXPECT_EQ(info.LireValeur(c.index), c.expected)
        << "index " << c.index << " (" << InfoDeVersion::CLES_VERSION[c.index] << ") gave "
        << show(info.LireValeur(c.index));
  for (const int index : {-1, 12})
    EXPECT_EQ(info.LireValeur(index), std::nullopt) << "index " << index;
}

TEST(VersionResource, TitleShowsDescriptionCompanyAndFileVersion) {
  EXPECT_EQ(titleWithVersion("K306", InfoDeVersion()),
            "K306 calcul Atelier Ohmique version " + kVersion);
}

TEST(VersionResource, FixedPartAndTranslationList) {
  std::vector<std::uint8_t> data = ownVersionData();
  ASSERT_FALSE(data.empty());

  void* value = nullptr;
  unsigned length = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &value, &length));
  expectProgramFixedPart(value, length);

  ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length));
  const auto* list = static_cast<const std::uint8_t*>(value);
  EXPECT_EQ(std::vector<std::uint8_t>(list, list + length),
            (std::vector<std::uint8_t>{0x0C, 0x04, 0xE4, 0x04}));
}

TEST(VersionResource, FilesWithoutVersionDataGiveNoValue) {
  const InfoDeVersion missing(std::string("C:\\no such folder\\calcul.exe"));
  EXPECT_EQ(missing.LireValeur(5), std::nullopt);
  EXPECT_EQ(titleWithVersion("K306", missing), "K306   version ");
  const InfoDeVersion empty{std::string()};
  EXPECT_STREQ(empty.pChemin, "");
  EXPECT_EQ(empty.LireValeur(4), std::nullopt);
}

// Whether the program file at `path` carries an icon group and the version resource.
bool carriesIconAndVersion(const std::string& path) {
  const HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return false;
  const bool found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON) != nullptr &&
                     FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION) != nullptr;
  FreeLibrary(module);
  return found;
}

// The sizes and colour depths of the images of a program's icon group, as "16x16@4".
std::vector<std::string> iconImages(const std::string& path) {
  std::vector<std::string> images;
  const HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return images;
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
  const auto* data =
      group != nullptr ? static_cast<const std::uint8_t*>(LockResource(LoadResource(module, group)))
                       : nullptr;
  if (data != nullptr) {
    // A 6-byte header (its count at offset 4), then 14-byte entries: width, height (0 for 256),
    // colours, reserved, planes, bits per pixel...
    const int count = data[4] | data[5] << 8;
    for (int k = 0; k < count; ++k) {
      const std::uint8_t* entry = data + 6 + 14 * k;
      const int width = entry[0] == 0 ? 256 : entry[0];
      const int height = entry[1] == 0 ? 256 : entry[1];
      const int bits = entry[6] | entry[7] << 8;
      images.push_back(std::to_string(width) + "x" + std::to_string(height) + "@" +
                       std::to_string(bits));
    }
  }
  FreeLibrary(module);
  return images;
}

// Each program carries the icon: 16 and 32 pixels in 16 colours, 48 and 256 in true colour.
TEST(VersionResource, ProgramsCarryTheIcon) {
  const std::vector<std::string> expected = {"16x16@4", "32x32@4", "48x48@32", "256x256@32"};
  for (const std::string& path : {InfoDeVersion().Chemin, std::string(K306_CAPACITY_EXE)}) {
    EXPECT_TRUE(carriesIconAndVersion(path)) << path;
    EXPECT_EQ(iconImages(path), expected) << path;
  }
}

// The texts of a program's version block, in the table of its first translation, as Explorer's
// Properties and Task Manager read them.
std::optional<std::string> versionText(const std::string& path, const std::string& key) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return std::nullopt;
  void* value = nullptr;
  unsigned length = 0;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) {
    return std::nullopt;
  }
  const auto* words = static_cast<const std::uint16_t*>(value);
  char query[64];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", words[0], words[1],
                key.c_str());
  if (!VerQueryValueA(data.data(), query, &value, &length)) return std::nullopt;
  return length == 0 ? std::string() : std::string(static_cast<const char*>(value));
}

// k306-capacity.exe is known by its own name, from the same version number; the window keeps its
// block (this program carries the window's).
TEST(VersionResource, TheCommandLineProgramHasItsOwnIdentity) {
  struct Case {
    const char* key;
    std::string window;
    std::string capacity;
  };
  const Case cases[] = {
      {"FileDescription", "calcul", "calcul K306 recording capacity (command line)"},
      {"ProductName", "", "calcul K306"},
      {"ProductVersion", "1.0.0.0", kVersion},
      {"FileVersion", kVersion, kVersion},
      {"OriginalFilename", "", "k306-capacity.exe"},
      {"InternalName", "", "k306-capacity"},
      {"CompanyName", "Atelier Ohmique", "Atelier Ohmique"},
      {"LegalCopyright", "", "Copyright (C) Atelier Ohmique"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(versionText(InfoDeVersion().Chemin, c.key), c.window) << "the window's " << c.key;
    EXPECT_EQ(versionText(K306_CAPACITY_EXE, c.key), c.capacity) << "k306-capacity's " << c.key;
  }
}

}  // namespace
