// Text tables of the three languages: every text present and well-formed UTF-8, the telling
// texts in place, and safe answers for languages and rows that do not exist.
#include "lang/textes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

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

std::vector<std::pair<const char*, const char*>> windowTexts(const lang::TextesFenetre& t) {
  return {{"lProportion", t.lProportion},
          {"lProportionHint", t.lProportionHint},
          {"lDuree", t.lDuree},
          {"lDateDebut", t.lDateDebut},
          {"lDateFin", t.lDateFin},
          {"bChangerDeType", t.bChangerDeType},
          {"cbHarm1OddOnly", t.cbHarm1OddOnly},
          {"cbHarm2OddOnly", t.cbHarm2OddOnly},
          {"lPeriode", t.lPeriode},
          {"lTrans", t.lTrans},
          {"lEcrans", t.lEcrans},
          {"lAlarmes", t.lAlarmes},
          {"lDateDebutFormat", t.lDateDebutFormat},
          {"lMonitor", t.lMonitor},
          {"bAujourdhuit", t.bAujourdhuit}};
}

TEST(Textes, EveryTextPresentAndWellFormed) {
  for (int l = 0; l < lang::kLanguageCount; ++l) {
    for (const auto& [name, text] : windowTexts(lang::textesFenetre(l))) {
      ASSERT_NE(text, nullptr) << name << " language " << l;
      EXPECT_GT(std::strlen(text), 0u) << name << " language " << l;
      EXPECT_TRUE(isValidUtf8(text)) << name << " language " << l;
    }
    for (int row = lang::kPremiereLigneItems; row <= lang::kDerniereLigneItems; ++row) {
      const char* text = lang::texteItem(row, l);
      ASSERT_NE(text, nullptr) << "row " << row << " language " << l;
      EXPECT_GT(std::strlen(text), 0u) << "row " << row << " language " << l;
      EXPECT_TRUE(isValidUtf8(text)) << "row " << row << " language " << l;
    }
  }
}

TEST(Textes, TellingWindowTexts) {
  struct Case {
    int language;
    const char* lang::TextesFenetre::*field;
    const char* name;
    const char* expected;
  };
  using T = lang::TextesFenetre;
  const Case cases[] = {
      {0, &T::lProportion, "lProportion",
       "Proportion d\xC3\xA8j\xC3\xA0 occup\xC3\xA9"
       "e"},
      {1, &T::lProportion, "lProportion", "Full proportion"},
      {2, &T::lProportionHint, "lProportionHint", "Telvarine memory information?"},
      {1, &T::lProportionHint, "lProportionHint", "Telvarine memory information"},
      {0, &T::lProportionHint, "lProportionHint", "Information sur la m\xC3\xA9moire du Telvarine"},
      {2, &T::bChangerDeType, "bChangerDeType", "\xC3\x84nderung des Ger\xC3\xA4tetyps"},
      {1, &T::lDuree, "lDuree", "service life"},
      {0, &T::lAlarmes, "lAlarmes", "Alarme"},
      {1, &T::lAlarmes, "lAlarmes", "Alarms"},
      {0, &T::lDateDebutFormat, "lDateDebutFormat", "jj/mm/aa hh:mn:ss"},
      {1, &T::lDateDebutFormat, "lDateDebutFormat", "mm/dd/yy hh:mn:ss"},
      {2, &T::lDateDebutFormat, "lDateDebutFormat", "tt/mm/aa hh:mn:ss"},
      {0, &T::bAujourdhuit, "bAujourdhuit", "Aujourd'hui ==>"},
      {2, &T::cbHarm2OddOnly, "cbHarm2OddOnly", "Nur ungerade"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(lang::textesFenetre(c.language).*c.field, c.expected)
        << c.name << " language " << c.language;
  }
}

TEST(Textes, TellingItemTexts) {
  struct Case {
    int row;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {10, 0, "Triphas\xC3\xA9 4 fils"},
      {10, 1, "Three-phase 4 wire"},
      {10, 2, "Dreiphasig 4 Leiter"},
      {13, 1, "Single-phase"},
      {14, 0, "Versions 1.4 et inf\xC3\xA9rieur"},
      {14, 2, "Versionen 1.4 oder fr\xC3\xBChere"},
      {15, 1, "Versions 1.5 and later"},
      {15, 2, "Versionen 1.5 und h\xC3\xB6here"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(lang::texteItem(c.row, c.language), c.expected)
        << "row " << c.row << " language " << c.language;
  }
}

TEST(Textes, OutOfRangeGivesEmptyTexts) {
  for (int l : {-1, 3, INT_MIN, INT_MAX}) {
    for (const auto& [name, text] : windowTexts(lang::textesFenetre(l))) {
      ASSERT_NE(text, nullptr) << name << " language " << l;
      EXPECT_STREQ(text, "") << name << " language " << l;
    }
    EXPECT_STREQ(lang::texteItem(10, l), "") << "language " << l;
  }
  for (int row : {-1, 0, 9, 16, 18, INT_MIN, INT_MAX}) {
    for (int l = 0; l < lang::kLanguageCount; ++l) {
      const char* text = lang::texteItem(row, l);
      ASSERT_NE(text, nullptr) << "row " << row << " language " << l;
      EXPECT_STREQ(text, "") << "row " << row << " language " << l;
    }
  }
}

}  // namespace
