// InfoDeVersion: one text of the running program's version data, looked up by key index, and the
// window title built from three of those texts when the window is created. Plain C++ over the
// version functions, without Qt, so that the Windows test program carries it as the window does.
#pragma once

#include <array>
#include <optional>
#include <string>

class InfoDeVersion {
 public:
  // Key names that LireValeur accepts, by index.
  static constexpr std::array<const char*, 12> CLES_VERSION = {
      "InternalName", "OriginalFilename", "ProductName",     "ProductVersion",
      "FileVersion",  "FileDescription",  "LegalTrademarks", "PrivateBuild",
      "SpecialBuild", "Comments",         "CompanyName",     "LegalCopyright",
  };

  // Reads the version data of the running program: its executable file's full path, as the
  // system gives it, byte for byte (see version/programpath.h).
  InfoDeVersion();
  // Reads the version data of the executable file at `path`.
  explicit InfoDeVersion(std::string path);

  // pChemin points into Chemin: a copy would point into the original.
  InfoDeVersion(const InfoDeVersion&) = delete;
  InfoDeVersion& operator=(const InfoDeVersion&) = delete;

  // The text of key CLES_VERSION[index] in the string table of the last entry of the
  // translation list; no value when the data, the list, the table or the key is missing, when
  // the data is malformed, or when the index is outside 0 to 11. Reads the file anew each call.
  std::optional<std::string> LireValeur(int index) const;

  const std::string Chemin;   // full path of the executable file, in the file system's encoding
  const char* const pChemin;  // zero-terminated view of Chemin, "" when it is empty
};

// The window title: `caption`, " ", the file description, " ", the company name, " version ",
// the file version. The three lookups run in that order; a missing value appends nothing.
std::string titleWithVersion(const std::string& caption, const InfoDeVersion& info);
