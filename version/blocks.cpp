// The walk through nested version blocks, as described in blocks.h.
#include "version/blocks.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "version/littleendian.h"

namespace {

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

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
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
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

}  // namespace

bool isVersionData(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return false;
  const auto root = readBlock(data, 0, std::min(size, kVersionDataMaxSize));
  return root && sameKey(root->key, "VS_VERSION_INFO");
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
