// The ELF64 section lookup: the file header, the section table and the section names.
#include "version/elfsection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "version/littleendian.h"

namespace {

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kSectionNoBits = 8;            // SHT_NOBITS: occupies no bytes in the file
constexpr std::uint16_t kSectionIndexEscape = 0xFFFF;  // SHN_XINDEX: real index in section 0
constexpr std::size_t kHeadersPerRead = 16;
constexpr std::size_t kNamesOnStack = 2048;  // a program's section names take a few hundred bytes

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

// Whether the section's bytes are in the file and lie inside it.
bool liesInFile(const SectionHeader& section, const ReadOnlyFile& file) {
  return section.type != kSectionNoBits && section.offset <= file.size() &&
         section.size <= file.size() - section.offset;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const char* path) {
  if (path == nullptr || *path == '\0') return;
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

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::read(std::uint64_t offset, void* out, std::size_t count) const {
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

std::optional<FileExtent> findElfSection(const ReadOnlyFile& file, std::string_view name) {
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
    std::uint8_t raw[kSectionHeaderSize];
    if (!file.read(tableOffset, raw, sizeof raw)) return std::nullopt;
    const SectionHeader first = parseSectionHeader(raw);
    if (count == 0) count = first.size;
    if (namesIndex == kSectionIndexEscape) namesIndex = first.link;
  }
  if (count == 0 || count > (file.size() - tableOffset) / entrySize || namesIndex >= count)
    return std::nullopt;

  // The section table is read a block of headers at a time and the section names whole, into
  // buffers on the stack while they are small enough: a few reads and no allocation per lookup,
  // which the window title makes three of at every start.
  const auto headerAt = [&](std::uint64_t index, std::uint8_t* raw) {
    return file.read(tableOffset + index * entrySize, raw, kSectionHeaderSize);
  };
  std::uint8_t namesRaw[kSectionHeaderSize];
  if (!headerAt(namesIndex, namesRaw)) return std::nullopt;
  const SectionHeader names = parseSectionHeader(namesRaw);
  if (!liesInFile(names, file)) return std::nullopt;
  std::array<char, kNamesOnStack> namesOnStack;
  std::vector<char> namesOnHeap;
  char* nameBytes = namesOnStack.data();
  if (names.size > namesOnStack.size()) {
    namesOnHeap.resize(names.size);
    nameBytes = namesOnHeap.data();
  }
  if (!file.read(names.offset, nameBytes, names.size)) return std::nullopt;

  std::array<std::uint8_t, kHeadersPerRead * kSectionHeaderSize> block;
  const bool packed = entrySize == kSectionHeaderSize;  // headers back to back, as always written
  for (std::uint64_t first = 0; first < count; first += kHeadersPerRead) {
    const std::uint64_t inBlock = std::min<std::uint64_t>(kHeadersPerRead, count - first);
    if (packed &&
        !file.read(tableOffset + first * entrySize, block.data(), inBlock * kSectionHeaderSize)) {
      return std::nullopt;
    }
    for (std::uint64_t j = 0; j < inBlock; ++j) {
      std::uint8_t* raw = block.data() + j * kSectionHeaderSize;
      if (!packed && !headerAt(first + j, raw)) return std::nullopt;
      const SectionHeader section = parseSectionHeader(raw);
      // The name with its terminating zero must lie inside the name table.
      if (section.name > names.size || name.size() + 1 > names.size - section.name) continue;
      const char* candidate = nameBytes + section.name;
      if (std::memcmp(candidate, name.data(), name.size()) != 0 || candidate[name.size()] != '\0')
        continue;
      // The first section of that name is the one, whatever it holds.
      if (!liesInFile(section, file)) return std::nullopt;
      return FileExtent{section.offset, section.size};
    }
  }
  return std::nullopt;
}
