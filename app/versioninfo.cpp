// The version functions: the version data is found in the ELF64 file's section ".k306.version"
// and its nested blocks are walked as described in versioninfo.h. Plain C++ and POSIX, no Qt.
#include "app/versioninfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::uint64_t le64(const std::uint8_t* p) { return le32(p) | (std::uint64_t{le32(p + 4)} << 32); }

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// ---------------------------------------------------------------------------------------------
// Version blocks

// One block of the version data, as offsets into the data.
struct Block {
  std::size_t end = 0;  // one past the block's last byte
  std::string_view key;
  std::size_t valueBegin = 0;
  std::size_t valueLength = 0;
  std::size_t childrenBegin = 0;
};

// Reads the header and key of the block starting at `at`, which must end by `limit`.
std::optional<Block> readBlock(const std::uint8_t* data, std::size_t at, std::size_t limit) {
  if (at > limit || limit - at < 4) return std::nullopt;
  const std::size_t length = le16(data + at);
  const std::size_t valueLength = le16(data + at + 2);
  // A length below the header would let a walk stand still; past the parent it reads outside.
  if (length < 4 || length > limit - at) return std::nullopt;

  Block block;
  block.end = at + length;
  const std::size_t keyBegin = at + 4;
  const void* terminator = std::memchr(data + keyBegin, 0, block.end - keyBegin);
  if (terminator == nullptr) return std::nullopt;
  const auto keyLength =
      static_cast<std::size_t>(static_cast<const std::uint8_t*>(terminator) - (data + keyBegin));
  block.key = std::string_view(reinterpret_cast<const char*>(data + keyBegin), keyLength);

  // The padding after the key may be left out when nothing follows it.
  std::size_t valueBegin = align4(keyBegin + keyLength + 1);
  if (valueLength == 0)
    valueBegin = std::min(valueBegin, block.end);
  else if (valueBegin > block.end || valueLength > block.end - valueBegin)
    return std::nullopt;
  block.valueBegin = valueBegin;
  block.valueLength = valueLength;
  block.childrenBegin = std::min(align4(valueBegin + valueLength), block.end);
  return block;
}

// Keys compare like the version functions do: ASCII letters without regard to case.
bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The child of `parent` keyed `key`; no value when absent or when a child before it is malformed.
std::optional<Block> findChild(const std::uint8_t* data, const Block& parent,
                               std::string_view key) {
  std::size_t at = parent.childrenBegin;
  while (at < parent.end) {
    const auto child = readBlock(data, at, parent.end);
    if (!child) return std::nullopt;
    if (sameKey(child->key, key)) return child;
    at = align4(child->end);  // every block is at least 4 bytes long: the walk moves on
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// ELF64 files

// A regular file opened for reading, with reads that never go past its end.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const char* path) {
    // Non-blocking, so that a FIFO given as the path does not hang the open.
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
  }
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t size() const { return size_; }

  // Reads exactly `count` bytes at `offset`; false when they are not all inside the file.
  bool read(std::uint64_t offset, void* out, std::size_t count) const {
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    while (count > 0) {
      const ssize_t got = ::pread(fd_, bytes, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;  // the file shrank under us, or a read error
      bytes += got;
      offset += static_cast<std::uint64_t>(got);
      count -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kSectionNoBits = 8;            // SHT_NOBITS: occupies no bytes in the file
constexpr std::uint16_t kSectionIndexEscape = 0xFFFF;  // SHN_XINDEX: real index in section 0

struct SectionHeader {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

SectionHeader parseSectionHeader(const std::uint8_t* raw) {
  SectionHeader header;
  header.name = le32(raw + 0);
  header.type = le32(raw + 4);
  header.offset = le64(raw + 24);
  header.size = le64(raw + 32);
  header.link = le32(raw + 40);
  return header;
}

std::optional<SectionHeader> readSectionHeader(const ReadOnlyFile& file, std::uint64_t tableOffset,
                                               std::uint64_t entrySize, std::uint64_t index) {
  std::uint8_t raw[kSectionHeaderSize];
  // index < count and the whole table was checked to lie inside the file: no overflow here.
  if (!file.read(tableOffset + index * entrySize, raw, sizeof raw)) return std::nullopt;
  return parseSectionHeader(raw);
}

// The bytes of the version data in the ELF file at `path`: the outermost block, checked to lie
// inside the section and to be keyed "VS_VERSION_INFO".
std::optional<std::vector<std::uint8_t>> readVersionData(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  const ReadOnlyFile file(path);
  if (!file.isOpen()) return std::nullopt;

  std::uint8_t elf[kElfHeaderSize];
  if (!file.read(0, elf, sizeof elf)) return std::nullopt;
  // Magic, 64-bit class, little-endian data.
  if (elf[0] != 0x7F || elf[1] != 'E' || elf[2] != 'L' || elf[3] != 'F' || elf[4] != 2 ||
      elf[5] != 1)
    return std::nullopt;
  const std::uint64_t tableOffset = le64(elf + 40);
  const std::uint64_t entrySize = le16(elf + 58);
  std::uint64_t count = le16(elf + 60);
  std::uint64_t namesIndex = le16(elf + 62);
  if (tableOffset == 0 || entrySize < kSectionHeaderSize || tableOffset > file.size())
    return std::nullopt;

  // Files with many sections keep the real count and name table index in section 0.
  if (count == 0 || namesIndex == kSectionIndexEscape) {
    const auto first = readSectionHeader(file, tableOffset, entrySize, 0);
    if (!first) return std::nullopt;
    if (count == 0) count = first->size;
    if (namesIndex == kSectionIndexEscape) namesIndex = first->link;
  }
  if (count == 0 || count > (file.size() - tableOffset) / entrySize || namesIndex >= count)
    return std::nullopt;

  // The section table and the section names are read whole, a few reads per lookup rather than
  // one per section: the window title makes three lookups at every start.
  std::vector<std::uint8_t> table(count * entrySize);
  if (!file.read(tableOffset, table.data(), table.size())) return std::nullopt;
  const SectionHeader names = parseSectionHeader(table.data() + namesIndex * entrySize);
  if (names.type == kSectionNoBits || names.offset > file.size() ||
      names.size > file.size() - names.offset)
    return std::nullopt;
  std::vector<char> nameBytes(names.size);
  if (!file.read(names.offset, nameBytes.data(), nameBytes.size())) return std::nullopt;

  constexpr std::size_t wantedSize = sizeof kVersionSectionName;  // with its terminating zero
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto section = parseSectionHeader(table.data() + i * entrySize);
    if (section.name > names.size || wantedSize > names.size - section.name) continue;
    if (std::memcmp(nameBytes.data() + section.name, kVersionSectionName, wantedSize) != 0)
      continue;

    // The first section of that name is the version data, whatever it holds.
    if (section.type == kSectionNoBits || section.offset > file.size() ||
        section.size > file.size() - section.offset || section.size < 4)
      return std::nullopt;
    std::uint8_t head[2];
    if (!file.read(section.offset, head, sizeof head)) return std::nullopt;
    const std::size_t length = le16(head);
    if (length > section.size) return std::nullopt;
    std::vector<std::uint8_t> data(length);
    if (length < 4 || !file.read(section.offset, data.data(), length)) return std::nullopt;
    const auto root = readBlock(data.data(), 0, data.size());
    if (!root || !sameKey(root->key, "VS_VERSION_INFO")) return std::nullopt;
    return data;
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle) {
  if (handle != nullptr) *handle = 0;
  const auto data = readVersionData(path);
  return data ? static_cast<std::uint32_t>(data->size()) : 0;
}

bool GetFileVersionInfoA(const char* path, std::uint32_t /*handle*/, std::uint32_t size,
                         void* data) {
  if (data == nullptr) return false;
  const auto found = readVersionData(path);
  if (!found || found->size() > size) return false;
  std::memcpy(data, found->data(), found->size());
  return true;
}

bool queryVersionBlock(const void* block, std::size_t size, const char* subBlock, void** value,
                       unsigned* length) {
  if (block == nullptr || subBlock == nullptr || value == nullptr || length == nullptr)
    return false;
  const auto* data = static_cast<const std::uint8_t*>(block);
  auto current = readBlock(data, 0, std::min(size, kVersionDataMaxSize));
  if (!current) return false;

  // Each name between backslashes selects a child of the block reached so far.
  std::string_view path(subBlock);
  while (!path.empty()) {
    const std::size_t separator = path.find('\\');
    const std::string_view name = path.substr(0, separator);
    path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
    if (name.empty()) continue;
    current = findChild(data, *current, name);
    if (!current) return false;
  }
  *value = const_cast<std::uint8_t*>(data + current->valueBegin);
  *length = static_cast<unsigned>(current->valueLength);
  return true;
}

bool VerQueryValueA(const void* block, const char* subBlock, void** value, unsigned* length) {
  if (block == nullptr) return false;
  return queryVersionBlock(block, le16(static_cast<const std::uint8_t*>(block)), subBlock, value,
                           length);
}
