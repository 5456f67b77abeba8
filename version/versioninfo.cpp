// The version functions over an ELF64 file: the version data is the section ".k306.version",
// checked to hold an outermost version block, and is walked as blocks.h describes.
#include "version/versioninfo.h"

#include <cstring>
#include <optional>
#include <vector>

#include "version/blocks.h"
#include "version/elfsection.h"
#include "version/littleendian.h"

namespace {

// The bytes of the version data in the ELF file at `path`: the outermost block, checked to lie
// inside the section and to be keyed "VS_VERSION_INFO".
std::optional<std::vector<std::uint8_t>> readVersionData(const char* path) {
  const ReadOnlyFile file(path);
  const auto section = findElfSection(file, kVersionSectionName);
  if (!section || section->size < 4) return std::nullopt;
  std::uint8_t head[2];
  if (!file.read(section->offset, head, sizeof head)) return std::nullopt;
  const std::size_t length = le16(head);
  if (length < 4 || length > section->size) return std::nullopt;
  std::vector<std::uint8_t> data(length);
  if (!file.read(section->offset, data.data(), length)) return std::nullopt;
  if (!isVersionData(data.data(), data.size())) return std::nullopt;
  return data;
}

}  // namespace

VersionDword GetFileVersionInfoSizeA(const char* path, VersionDword* handle) {
  if (handle != nullptr) *handle = 0;
  const auto data = readVersionData(path);
  return data ? static_cast<VersionDword>(data->size()) : 0;
}

bool GetFileVersionInfoA(const char* path, VersionDword /*handle*/, VersionDword size, void* data) {
  if (data == nullptr) return false;
  const auto found = readVersionData(path);
  if (!found || found->size() > size) return false;
  std::memcpy(data, found->data(), found->size());
  return true;
}

bool VerQueryValueA(const void* block, const char* subBlock, void** value, unsigned* length) {
  if (block == nullptr) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  return queryVersionBlock(block, le16(bytes), subBlock, value, length);
}
