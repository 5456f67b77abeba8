// What the program's version data must hold, whichever reader gives it back: the project's
// version number as CMake's project() gives it (K306_VERSION, K306_VERSION_PARTS), and the
// fixed part of the data field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

inline const std::string kVersion = K306_VERSION;
inline constexpr std::uint32_t kVersionParts[] = {K306_VERSION_PARTS};
inline constexpr std::uint32_t kVersionHigh = (kVersionParts[0] << 16) | kVersionParts[1];
inline constexpr std::uint32_t kVersionLow = (kVersionParts[2] << 16) | kVersionParts[3];

// The text each of the twelve key indexes gives for the program; none where the program's data
// has no such key.
struct KeyText {
  int index;
  std::optional<std::string> expected;
};
inline const KeyText kProgramKeyTexts[] = {
    {0, ""},
    {1, ""},
    {2, ""},
    {3, "1.0.0.0"},
    {4, kVersion},
    {5, "calcul"},
    {6, ""},
    {7, std::nullopt},
    {8, std::nullopt},
    {9, ""},
    {10, "Atelier Ohmique"},
    {11, ""},
};

// Checks the 52 bytes of the fixed part that VerQueryValueA gives for "\".
inline void expectProgramFixedPart(const void* value, unsigned length) {
  ASSERT_EQ(length, 52u);
  struct Field {
    const char* name;
    std::size_t at;
    std::uint32_t expected;
  };
  const Field fields[] = {
      {"signature", 0, 0xFEEF04BD},
      {"file version high", 8, kVersionHigh},
      {"file version low", 12, kVersionLow},
      {"product version high", 16, kVersionHigh},
      {"product version low", 20, kVersionLow},
      {"flags mask", 24, 0x3F},
      {"flags", 28, 0},
      {"OS", 32, 4},
      {"type", 36, 1},
      {"subtype", 40, 0},
      {"date high", 44, 0},
      {"date low", 48, 0},
  };
  for (const Field& f : fields) {
    std::uint32_t v = 0;
    std::memcpy(&v, static_cast<const std::uint8_t*>(value) + f.at, 4);
    EXPECT_EQ(v, f.expected) << f.name;
  }
}
