// InfoDeVersion: the lookup by translation list and key over the version functions.
#include "app/Infodeversion.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "version/programpath.h"
#include "version/versioninfo.h"

InfoDeVersion::InfoDeVersion() : InfoDeVersion(runningProgramPath()) {}

InfoDeVersion::InfoDeVersion(std::string chemin)
    : Chemin(std::move(chemin)), pChemin(Chemin.empty() ? "" : Chemin.c_str()) {}

std::optional<std::string> InfoDeVersion::LireValeur(int index) const {
  if (index < 0 || index >= static_cast<int>(CLES_VERSION.size())) return std::nullopt;

  VersionDword handle = 0;
  const VersionDword size = GetFileVersionInfoSizeA(pChemin, &handle);
  if (size == 0) return std::nullopt;
  // Owned by the unique_ptr: released on every way out.
  const auto buffer = std::make_unique<std::uint8_t[]>(size);
  if (!GetFileVersionInfoA(pChemin, 0, size, buffer.get())) return std::nullopt;

  void* translations = nullptr;
  unsigned translationsLength = 0;
  if (!VerQueryValueA(buffer.get(), "\\VarFileInfo\\Translation", &translations,
                      &translationsLength))
    return std::nullopt;

  std::optional<std::string> value;
  const auto* entries = static_cast<const std::uint8_t*>(translations);
  for (unsigned i = 0; i < translationsLength / 4; ++i) {
    const std::uint8_t* e = entries + 4 * i;
    // Language in the low half, code page in the high half; the table's name puts the
    // language first.
    const std::uint32_t word = std::uint32_t{e[0]} | (std::uint32_t{e[1]} << 8) |
                               (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[3]} << 24);
    const std::uint32_t swapped = (word << 16) | (word >> 16);
    char table[9];
    std::snprintf(table, sizeof table, "%08X", static_cast<unsigned>(swapped));
    char subBlock[64];
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%s\\%s", table,
                  CLES_VERSION[index]);

    void* text = nullptr;
    unsigned length = 0;
    value.reset();
    if (!VerQueryValueA(buffer.get(), subBlock, &text, &length)) continue;
    // The text ends at its zero byte, which must lie within the value: a text without one
    // is malformed. A value of length 0 is a key present with an empty text.
    const auto* begin = static_cast<const char*>(text);
    if (length == 0) {
      value = std::string();
      continue;
    }
    const void* zero = std::memchr(begin, 0, length);
    if (zero != nullptr) value = std::string(begin, static_cast<const char*>(zero));
  }
  return value;
}

std::string titleWithVersion(const std::string& caption, const InfoDeVersion& info) {
  std::string title = caption;
  title += ' ';
  title += info.LireValeur(5).value_or("");
  title += ' ';
  title += info.LireValeur(10).value_or("");
  title += " version ";
  title += info.LireValeur(4).value_or("");
  return title;
}
