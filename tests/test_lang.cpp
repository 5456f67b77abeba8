// The three languages and their text tables: every text present and well-formed UTF-8, the
// telling texts in place, and safe answers for no language and items that do not exist.
#include "lang/language.h"
#include "lang/texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lang::Language;

// The language of a language box index known to name one.
Language language(int index) { return lang::languageFromIndex(index).value(); }

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80)
      n = 1;
    else if (b >= 0xC2 && b <= 0xDF)
      n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
      n = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else
      return false;
    if (s.size() - i < n) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
    }
    i += n;
  }
  return true;
}

TEST(Language, FromTheBoxIndex) {
  EXPECT_EQ(lang::languageFromIndex(0), Language::French);
  EXPECT_EQ(lang::languageFromIndex(1), Language::English);
  EXPECT_EQ(lang::languageFromIndex(2), Language::German);
  for (int index : {-1, 3, -2, 100, INT_MIN, INT_MAX})
    EXPECT_EQ(lang::languageFromIndex(index), std::nullopt) << "index " << index;
}

TEST(Language, NamesAsTheLanguageBoxListsThem) {
  EXPECT_STREQ(lang::languageName(Language::French),
               "Fran\xC3\xA7"
               "ais");
  EXPECT_STREQ(lang::languageName(Language::English), "English");
  EXPECT_STREQ(lang::languageName(Language::German), "Deutsch");
}

TEST(Language, OnlyEnglishWritesTheMonthFirst) {
  EXPECT_FALSE(lang::writesMonthFirst(Language::French));
  EXPECT_TRUE(lang::writesMonthFirst(Language::English));
  EXPECT_FALSE(lang::writesMonthFirst(Language::German));
}

// Every item of both boxes, as (box, index) pairs.
struct Item {
  const char* box;
  int index;
};
const char* itemText(const Item& item, Language l) {
  return std::string_view(item.box) == "cbCABLAGE" ? lang::wiringItem(item.index, l)
                                                   : lang::firmwareItem(item.index, l);
}
constexpr Item kItems[] = {{"cbCABLAGE", 0}, {"cbCABLAGE", 1}, {"cbCABLAGE", 2},
                           {"cbCABLAGE", 3}, {"cbVersion", 0}, {"cbVersion", 1}};

TEST(Textes, EveryTextPresentAndWellFormed) {
  for (int l = 0; l < lang::kLanguageCount; ++l) {
    for (int id = 0; id < lang::kTextCount; ++id) {
      const auto text = static_cast<lang::Text>(id);
      const char* name = lang::textName(text);
      ASSERT_NE(lang::text(text, language(l)), nullptr) << name << " language " << l;
      EXPECT_GT(std::strlen(lang::text(text, language(l))), 0u) << name << " language " << l;
      EXPECT_TRUE(isValidUtf8(lang::text(text, language(l)))) << name << " language " << l;
    }
    for (const Item& item : kItems) {
      const char* text = itemText(item, language(l));
      ASSERT_NE(text, nullptr) << item.box << " item " << item.index << " language " << l;
      EXPECT_GT(std::strlen(text), 0u) << item.box << " item " << item.index << " language " << l;
      EXPECT_TRUE(isValidUtf8(text)) << item.box << " item " << item.index << " language " << l;
    }
  }
}

TEST(Textes, EveryNameFindsItsText) {
  for (int id = 0; id < lang::kTextCount; ++id) {
    const auto text = static_cast<lang::Text>(id);
    EXPECT_EQ(lang::textNamed(lang::textName(text)), text) << lang::textName(text);
  }
  for (const char* unknown : {"", "lproportion", "Title", "lDuree ", "cbURMS"})
    EXPECT_EQ(lang::textNamed(unknown), std::nullopt) << unknown;
}

TEST(Textes, TellingWindowTexts) {
  struct Case {
    int language;
    lang::Text text;
    const char* expected;
  };
  using T = lang::Text;
  const Case cases[] = {
      {0, T::lProportion,
       "Proportion d\xC3\xA8j\xC3\xA0 occup\xC3\xA9"
       "e"},
      {1, T::lProportion, "Full proportion"},
      {2, T::lProportionHint, "Telvarine memory information?"},
      {1, T::lProportionHint, "Telvarine memory information"},
      {0, T::lProportionHint, "Information sur la m\xC3\xA9moire du Telvarine"},
      {2, T::bChangerDeType, "\xC3\x84nderung des Ger\xC3\xA4tetyps"},
      {1, T::lDuree, "service life"},
      {0, T::lAlarmes, "Alarme"},
      {1, T::lAlarmes, "Alarms"},
      {0, T::lDateDebutFormat, "jj/mm/aa hh:mn:ss"},
      {1, T::lDateDebutFormat, "mm/dd/yy hh:mn:ss"},
      {2, T::lDateDebutFormat, "tt/mm/aa hh:mn:ss"},
      {0, T::bAujourdhuit, "Aujourd'hui ==>"},
      {2, T::cbHarm2OddOnly, "Nur ungerade"},
      {1, T::htmlLang, "en"},
      {2, T::forDays, "Ben\xC3\xB6tigte Tage"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(lang::text(c.text, language(c.language)), c.expected)
        << lang::textName(c.text) << " language " << c.language;
  }
}

TEST(Textes, TellingItemTexts) {
  struct Case {
    Item item;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {{"cbCABLAGE", 3}, 0, "Triphas\xC3\xA9 4 fils"},
      {{"cbCABLAGE", 3}, 1, "Three-phase 4 wire"},
      {{"cbCABLAGE", 3}, 2, "Dreiphasig 4 Leiter"},
      {{"cbCABLAGE", 2}, 1, "Three-phase 3 wire"},
      {{"cbCABLAGE", 1}, 0, "Diphas\xC3\xA9"},
      {{"cbCABLAGE", 0}, 1, "Single-phase"},
      {{"cbVersion", 0}, 0, "Versions 1.4 et inf\xC3\xA9rieur"},
      {{"cbVersion", 0}, 2, "Versionen 1.4 oder fr\xC3\xBChere"},
      {{"cbVersion", 1}, 1, "Versions 1.5 and later"},
      {{"cbVersion", 1}, 2, "Versionen 1.5 und h\xC3\xB6here"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(itemText(c.item, language(c.language)), c.expected)
        << c.item.box << " item " << c.item.index << " language " << c.language;
  }
}

TEST(Textes, MissingItemsGiveEmptyTexts) {
  for (int index : {-1, 4, INT_MIN, INT_MAX}) {
    for (int l = 0; l < lang::kLanguageCount; ++l) {
      ASSERT_NE(lang::wiringItem(index, language(l)), nullptr) << index;
      EXPECT_STREQ(lang::wiringItem(index, language(l)), "") << "wiring item " << index;
      EXPECT_STREQ(lang::firmwareItem(index == 4 ? 2 : index, language(l)), "")
          << "firmware item " << index;
    }
  }
}

}  // namespace
