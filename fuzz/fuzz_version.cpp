// Fuzz target for the version data walker. Each input is used twice:
//   - as version data in memory: looked up with a fixed set of sub-block paths and with the
//     string-table paths its own translation list names; every value found must lie inside the
//     data (its bytes are read, so AddressSanitizer sees any reach past the end);
//   - as the contents of a file read by the ELF path reader: the size it reports and the data it
//     copies must agree, a buffer one byte short must be refused, the data must be an outermost
//     block taken from the file's own bytes, and the same lookups run on it.
// The file lives in $TMPDIR (or /tmp) and is rewritten for every input.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "version/blocks.h"
#include "version/littleendian.h"
#include "version/versioninfo.h"

namespace {

const char* const kFixedPaths[] = {
    "\\",
    "",
    "\\\\",
    "\\VarFileInfo\\Translation",
    "\\VarFileInfo",
    "\\StringFileInfo",
    "\\StringFileInfo\\040C04E4\\FileVersion",
    "\\stringfileinfo\\040c04e4\\companyname",
    "\\StringFileInfo\\040904E4\\ProductName",
    "StringFileInfo\\040C04E4\\FileDescription\\",
    "\\StringFileInfo\\\\040C04E4\\\\Comments",
    "\\VS_VERSION_INFO",
};

const char* const kTextKeys[] = {"FileDescription", "CompanyName", "FileVersion", "Comments"};

// Reads every byte of a value found inside [begin, begin + extent).
void checkValue(const std::uint8_t* begin, std::size_t extent, const char* path, void* value,
                unsigned length) {
  const auto* at = static_cast<const std::uint8_t*>(value);
  REQUIRE(at >= begin && at <= begin + extent,
          "'%s': value at offset %td, outside the %zu bytes of data", path, at - begin, extent);
  const auto offset = static_cast<std::size_t>(at - begin);
  REQUIRE(length <= extent - offset, "'%s': %u bytes at offset %zu pass the end at %zu", path,
          length, offset, extent);
  volatile std::uint8_t sum = 0;
  for (unsigned i = 0; i < length; ++i) sum = static_cast<std::uint8_t>(sum + at[i]);
  (void)sum;
}

// Looks up `path` in data of `size` bytes, through both entry points when the buffer holds the
// extent the data claims. Returns whether the lookup found something.
bool lookUp(const std::uint8_t* data, std::size_t size, const char* path) {
  void* value = nullptr;
  unsigned length = 0;
  const bool found = queryVersionBlock(data, size, path, &value, &length);
  if (found) checkValue(data, size, path, value, length);

  if (size >= 2 && le16(data) <= size) {
    void* claimedValue = nullptr;
    unsigned claimedLength = 0;
    const bool claimedFound = VerQueryValueA(data, path, &claimedValue, &claimedLength);
    if (claimedFound) checkValue(data, le16(data), path, claimedValue, claimedLength);
    // Data that claims no more than the buffer holds reads the same both ways.
    REQUIRE(claimedFound == found && claimedValue == value && claimedLength == length,
            "'%s': the two lookups disagree on data of %zu bytes claiming %u", path, size,
            le16(data));
  }
  return found;
}

// The fixed paths, then the text keys of each table the translation list names.
void lookUpAll(const std::uint8_t* data, std::size_t size) {
  for (const char* path : kFixedPaths) lookUp(data, size, path);

  void* list = nullptr;
  unsigned length = 0;
  if (!queryVersionBlock(data, size, "\\VarFileInfo\\Translation", &list, &length)) return;
  const auto* entries = static_cast<const std::uint8_t*>(list);
  for (unsigned at = 0; at + 4 <= length && at < 16; at += 4) {
    for (const char* key : kTextKeys) {
      char path[96];
      std::snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\%s", le16(entries + at),
                    le16(entries + at + 2), key);
      lookUp(data, size, path);
    }
  }
}

// A scratch file for the ELF reader, created once and removed when the fuzzer ends.
class ScratchFile {
 public:
  ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/k306-fuzz-XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    ::close(fd);
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }

  const char* path() const { return path_.c_str(); }

  void write(const std::uint8_t* data, std::size_t size) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
      std::perror("open");
      std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
      const ssize_t written = ::write(fd, data + done, size - done);
      if (written <= 0) {
        std::perror("write");
        std::abort();
      }
      done += static_cast<std::size_t>(written);
    }
    ::close(fd);
  }

 private:
  std::string path_;
};

void checkFileReader(const std::uint8_t* input, std::size_t inputSize) {
  static const ScratchFile file;
  file.write(input, inputSize);

  std::uint32_t handle = 12345;
  const std::uint32_t size = GetFileVersionInfoSizeA(file.path(), &handle);
  REQUIRE(handle == 0, "the handle is left at %u", handle);

  if (size == 0) {
    static std::vector<std::uint8_t> largest(kVersionDataMaxSize);  // room for any data
    REQUIRE(!GetFileVersionInfoA(file.path(), 0, kVersionDataMaxSize, largest.data()),
            "no size was given, yet the data is copied");
    return;
  }
  REQUIRE(size >= 4 && size <= kVersionDataMaxSize && size <= inputSize,
          "a size of %u from a file of %zu bytes", size, inputSize);

  // Exactly the size reported, so that a copy running past it is caught.
  std::vector<std::uint8_t> shorter(size - 1);
  REQUIRE(!GetFileVersionInfoA(file.path(), 0, size - 1, shorter.data()),
          "a buffer one byte short of %u is filled", size);
  std::vector<std::uint8_t> data(size);
  REQUIRE(GetFileVersionInfoA(file.path(), 0, size, data.data()),
          "the %u bytes the size promised are not copied", size);

  REQUIRE(le16(data.data()) == size, "the data claims %u bytes, the size says %u",
          le16(data.data()), size);
  REQUIRE(std::search(input, input + inputSize, data.begin(), data.end()) != input + inputSize,
          "the %u bytes of data are not bytes of the file", size);
  void* fixed = nullptr;
  unsigned fixedLength = 0;
  REQUIRE(VerQueryValueA(data.data(), "\\", &fixed, &fixedLength),
          "the outermost block of the file's data does not read");
  lookUpAll(data.data(), data.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lookUpAll(data, size);
  checkFileReader(data, size);
  return 0;
}
