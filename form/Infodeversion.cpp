// InfoDeVersion: the lookup by translation list and key over the version functions.
#include "form/Infodeversion.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "version/littleendian.h"
#include "version/programpath.h"
#include "version/versioninfo.h"

InfoDeVersion::InfoDeVersion() : InfoDeVersion(runningProgramPath()) {}

InfoDeVersion::InfoDeVersion(std::string path)
    : Chemin(std::move(path)), pChemin(Chemin.empty() ? "" : Chemin.c_str()) {}

namespace {

// The name of the string table of one translation entry: its language (low half) then its code
// page (high half), as eight hexadecimal digits.
std::string stringTableName(const std::uint8_t* entry) {
  const std::uint32_t word = le32(entry);
  const std::uint32_t swapped = (word << 16) | (word >> 16);
  // "%08X", written digit by digit: the formatter costs more than the lookup around it.
  std::string name(8, '0');
  for (int i = 7, rest = 0; i >= 0; --i, rest += 4) {
    name[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[(swapped >> rest) & 0xF];
  }
  return name;
}

// The text at `subBlock`: none when the key is missing or its text has no zero byte within the
// value (malformed); a value of length 0 is a key present with an empty text.
std::optional<std::string> queryText(void* data, const std::string& subBlock) {
  void* text = nullptr;
  unsigned length = 0;
  if (!VerQueryValueA(data, subBlock.c_str(), &text, &length)) return std::nullopt;
  if (length == 0) return std::string();
  const auto* begin = static_cast<const char*>(text);
  const void* zero = std::memchr(begin, 0, length);
  if (zero == nullptr) return std::nullopt;
  return std::string(begin, static_cast<const char*>(zero));
}

}  // namespace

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

  // The key in each translation's string table; the last translation listed has the say.
  std::optional<std::string> value;
  const auto* entries = static_cast<const std::uint8_t*>(translations);
  for (unsigned i = 0; i < translationsLength / 4; ++i) {
    value = queryText(buffer.get(), "\\StringFileInfo\\" + stringTableName(entries + 4 * i) + "\\" +
                                        CLES_VERSION[index]);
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
