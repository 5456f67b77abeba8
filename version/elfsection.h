// Finding a named section in an ELF64 little-endian file, the way Linux executables carry data of
// their own. POSIX file reads; every offset and size taken from the file is checked against the
// file's length, so a malformed file gives no section, never a read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A regular file opened for reading, with reads that never go past its end.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const char* path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t size() const { return size_; }

  // Reads exactly `count` bytes at `offset`; false when they are not all inside the file.
  bool read(std::uint64_t offset, void* out, std::size_t count) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Where a section's bytes lie in the file.
struct FileExtent {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The bytes of the first section named `name` in the ELF64 file: no value when the file is not
// one, is malformed, has no such section, or the section takes no room in the file or does not
// lie inside it.
std::optional<FileExtent> findElfSection(const ReadOnlyFile& file, std::string_view name);
