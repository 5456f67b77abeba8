// Reading the little-endian numbers of version data and ELF files from raw bytes, whatever the
// byte order of the machine reading them.
#pragma once

#include <cstdint>

inline std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

inline std::uint64_t le64(const std::uint8_t* p) {
  return le32(p) | (std::uint64_t{le32(p + 4)} << 32);
}
