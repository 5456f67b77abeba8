// The languages and the text catalogue: every language's data and every text present and
// well-formed UTF-8, the telling texts in place, and safe answers for no language and items that
// do not exist.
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
  // The walk moves one whole sequence at a time: i always points at a lead byte, and n is that
  // sequence's length in bytes, taken from the lead byte alone.
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    // lo and hi bound only the first continuation byte. Later continuation bytes always use the
    // plain 0x80 to 0xBF range, which is the default here.
    unsigned char lo = 0x80, hi = 0xBF;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall through to the final else and are refused.
    // 0xC0 and 0xC1 could only start overlong two-byte forms.
    if (b < 0x80)
      n = 1;
    else if (b >= 0xC2 && b <= 0xDF)
      n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
      n = 3;
      // After 0xE0 the next byte must be at least 0xA0, so an overlong three-byte form is refused.
      // For example, E0 80 80 fails at k = 1 because 0x80 < 0xA0.
      if (b == 0xE0) lo = 0xA0;
      // After 0xED the next byte is capped at 0x9F, which keeps the surrogates U+D800 to U+DFFF
      // out.
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 4;
      // After 0xF0 the next byte must be at least 0x90, which refuses overlong four-byte forms.
      if (b == 0xF0) lo = 0x90;
      // After 0xF4 the next byte is capped at 0x8F, so nothing above U+10FFFF passes.
      if (b == 0xF4) hi = 0x8F;
    } else
      return false;
    // A sequence cut off by the end of the string is refused, before any byte past the end is
    // read.
    if (s.size() - i < n) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
    }
    i += n;
  }
  return true;
}

// Only indexes 0, 1 and 2 name a language. Every other index gives nullopt instead of failing,
// including the int extremes.
TEST(Language, FromTheBoxIndex) {
  EXPECT_EQ(lang::languageFromIndex(0), Language::French);
  EXPECT_EQ(lang::languageFromIndex(1), Language::English);
  EXPECT_EQ(lang::languageFromIndex(2), Language::German);
  for (int index : {-1, 3, -2, 100, INT_MIN, INT_MAX})
    EXPECT_EQ(lang::languageFromIndex(index), std::nullopt) << "index " << index;
}

// The literal is split in two because a C++ hex escape takes every hex digit that follows it.
// Written as one piece, the 'a' after the last escape would be read into the escape.
TEST(Language, NamesAsTheLanguageBoxListsThem) {
  EXPECT_EQ(lang::languageName(Language::French),
            "Fran\xC3\xA7"
            "ais");
  EXPECT_EQ(lang::languageName(Language::English), "English");
  EXPECT_EQ(lang::languageName(Language::German), "Deutsch");
}

TEST(Language, OnlyEnglishWritesTheMonthFirst) {
  EXPECT_FALSE(lang::writesMonthFirst(Language::French));
  EXPECT_TRUE(lang::writesMonthFirst(Language::English));
  EXPECT_FALSE(lang::writesMonthFirst(Language::German));
}

// Each language's data: its place, a code and names of its own, well-formed.
TEST(Language, EveryLanguageHasItsData) {
  // dataOf is reached through each box index. The inner loop compares each language only with the
  // earlier ones, so every pair is checked exactly once for distinct codes and names.
  for (int l = 0; l < lang::kLanguageCount; ++l) {
    const lang::LanguageData& data = lang::dataOf(language(l));
    EXPECT_EQ(data.language, language(l));
    EXPECT_EQ(data.code.size(), 2u) << l;
    for (const char c : data.code) EXPECT_TRUE(c >= 'a' && c <= 'z') << data.code;
    EXPECT_FALSE(data.ownName.empty()) << data.code;
    EXPECT_TRUE(isValidUtf8(std::string(data.ownName))) << data.code;
    EXPECT_FALSE(data.installerName.empty()) << data.code;
    for (int other = 0; other < l; ++other) {
      const lang::LanguageData& earlier = lang::dataOf(language(other));
      EXPECT_NE(data.code, earlier.code);
      EXPECT_NE(data.ownName, earlier.ownName);
      EXPECT_NE(data.installerName, earlier.installerName);
    }
  }
  // The installer names and two-letter codes are pinned to fixed values, beyond the general checks
  // above.
  struct Case {
    Language language;
    const char* code;
    const char* installerName;
  };
  const Case cases[] = {{Language::French, "fr", "French"},
                        {Language::English, "en", "English"},
                        {Language::German, "de", "German"}};
  for (const Case& c : cases) {
    EXPECT_EQ(lang::dataOf(c.language).code, c.code);
    EXPECT_EQ(lang::dataOf(c.language).installerName, c.installerName);
  }
}

// Every item of both boxes, as (box, index) pairs.
struct Item {
  const char* box;
  int index;
};
// Dispatch is on the box name. Any name other than "cbCABLAGE" is treated as the firmware box.
const char* itemText(const Item& item, Language l) {
  return std::string_view(item.box) == "cbCABLAGE" ? lang::wiringItem(item.index, l)
                                                   : lang::firmwareItem(item.index, l);
}
// The wiring box has four items and the firmware box two. The item-text tests rely on this list to
// cover both boxes.
constexpr Item kItems[] = {{"cbCABLAGE", 0}, {"cbCABLAGE", 1}, {"cbCABLAGE", 2},
                           {"cbCABLAGE", 3}, {"cbVersion", 0}, {"cbVersion", 1}};

// The test walks every TextId from 0 to kTextCount - 1 in every language. It needs TextId to be
// dense from 0, so the casts below never form a value with no text.
TEST(Textes, EveryTextPresentAndWellFormed) {
  for (int l = 0; l < lang::kLanguageCount; ++l) {
    for (int id = 0; id < lang::kTextCount; ++id) {
      const auto text = static_cast<lang::TextId>(id);
      const char* name = lang::textIdName(text);
      const char* translated = lang::translation(text, language(l));
      // ASSERT stops the test on a null text, so strlen and isValidUtf8 never receive a null
      // pointer.
      ASSERT_NE(translated, nullptr) << name << " language " << l;
      EXPECT_GT(std::strlen(translated), 0u) << name << " language " << l;
      EXPECT_TRUE(isValidUtf8(translated)) << name << " language " << l;
    }
    for (const Item& item : kItems) {
      const char* text = itemText(item, language(l));
      ASSERT_NE(text, nullptr) << item.box << " item " << item.index << " language " << l;
      EXPECT_GT(std::strlen(text), 0u) << item.box << " item " << item.index << " language " << l;
      EXPECT_TRUE(isValidUtf8(text)) << item.box << " item " << item.index << " language " << l;
    }
  }
}

// The printf conversions of a text, in order ("%d", "%s"...): a translation that drops or swaps
// one would make its formatter read the wrong argument.
std::vector<std::string> conversions(std::string_view text) {
  std::vector<std::string> found;
  // Each conversion runs from a '%' to the next 'd', 's', 'u' or '%' inclusive. Flags or a width
  // in between stay in the entry, so "%5d" and "%d" differ. If no terminator follows, the rest of
  // the text becomes the last entry and the loop ends at npos.
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
    // Searching from i + 1 makes "%%" end at its second '%'. It then counts as one entry of its
    // own, so a literal percent sign is compared across languages too.
    const std::size_t end = text.find_first_of("dsu%", i + 1);
    found.emplace_back(text.substr(i, end == std::string_view::npos ? end : end + 1 - i));
    i = end == std::string_view::npos ? end : end + 1;
  }
  return found;
}

TEST(Textes, EveryLanguageFormatsTheSameArguments) {
  for (int id = 0; id < lang::kTextCount; ++id) {
    const auto text = static_cast<lang::TextId>(id);
    // Language 0 is the reference. Every other language must give the same list, in the same
    // order, for the same text.
    const std::vector<std::string> first = conversions(lang::translation(text, language(0)));
    for (int l = 1; l < lang::kLanguageCount; ++l) {
      EXPECT_EQ(conversions(lang::translation(text, language(l))), first)
          << lang::textIdName(text) << " language " << l;
    }
  }
  // This checks the parser itself. Its two "%d", one "%s" and the trailing "%%" come out as four
  // entries in order, and the spaces and parentheses between them are skipped.
  EXPECT_EQ(conversions("%d jours : %d s (%s), 100 %%"),
            (std::vector<std::string>{"%d", "%d", "%s", "%%"}));
}

// textIdNamed must invert textIdName for every text. The unknown names show that matching is exact
// and case-sensitive: a lowercase variant, a trailing space, and box names that are not text names
// all give nullopt.
TEST(Textes, EveryNameFindsItsText) {
  for (int id = 0; id < lang::kTextCount; ++id) {
    const auto text = static_cast<lang::TextId>(id);
    EXPECT_EQ(lang::textIdNamed(lang::textIdName(text)), text) << lang::textIdName(text);
  }
  for (const char* unknown : {"", "lproportion", "Title", "lDuree ", "cbURMS", "htmlLang"})
    EXPECT_EQ(lang::textIdNamed(unknown), std::nullopt) << unknown;
}

TEST(Textes, TellingWindowTexts) {
  struct Case {
    int language;
    lang::TextId text;
    const char* expected;
  };
  using T = lang::TextId;
  // Some expected strings are split after a hex escape so that a following letter is not read as
  // part of the escape.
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
      {2, T::forDays, "Ben\xC3\xB6tigte Tage"},
      {0, T::durationDays, "Jours "},
      {1, T::durationDays, "Days"},
      {2, T::durationDays, "Tages"},
      {0, T::cbHarm1OddOnlyName, "Harm1 impaires seulement"},
      {2, T::installerBusy,
       "Eine andere Installation oder Deinstallation von %s ist nicht beendet."},
  };
  // EXPECT_STREQ compares contents, not pointers, so the catalogue may hold its texts anywhere.
  for (const Case& c : cases) {
    EXPECT_STREQ(lang::translation(c.text, language(c.language)), c.expected)
        << lang::textIdName(c.text) << " language " << c.language;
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

// Index 4 is one past the last wiring item. The firmware box has only two items, so 4 is mapped to
// 2 to test its first missing index. The other indexes are missing from both boxes.
TEST(Textes, MissingItemsGiveEmptyTexts) {
  for (int index : {-1, 4, INT_MIN, INT_MAX}) {
    for (int l = 0; l < lang::kLanguageCount; ++l) {
      // A missing item must give a non-null empty text, not null, so callers can print it without
      // a check.
      ASSERT_NE(lang::wiringItem(index, language(l)), nullptr) << index;
      EXPECT_STREQ(lang::wiringItem(index, language(l)), "") << "wiring item " << index;
      EXPECT_STREQ(lang::firmwareItem(index == 4 ? 2 : index, language(l)), "")
          << "firmware item " << index;
    }
  }
}

}  // namespace
