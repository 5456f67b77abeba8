// User-perceived characters where ICU's library cannot be opened (this program is built with the
// name of a library that does not exist): the texts are still cut, by the code-point rule.
#include "text/characters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> pieces(std::vector<std::string_view> views) {
  return {views.begin(), views.end()};
}

TEST(SplitCharactersWithoutIcu, FallsBackOnTheCodePointRule) {
  EXPECT_FALSE(text::followsFullGraphemeClusters());
  struct Case {
    const char* name;
    std::string text;
    std::size_t characters;
  };
  const Case cases[] = {
      {"a typed date", "01/01/05 00:00:00", 17},
      {"e with a combining acute, then a digit",
       "e\xCC\x81"
       "1",
       2},
      {"family of three joined by ZWJ",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
      {"Hangul syllable of three jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 3},
      {"flag of two regional indicators", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
      {"CR LF", "\r\n", 2},
      {"stray byte with a mark", "\xFF\xCC\x81", 1},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = pieces(text::splitCharacters(c.text));
    EXPECT_EQ(got, pieces(text::splitByCodePointRule(c.text))) << c.name;
    EXPECT_EQ(got.size(), c.characters) << c.name;
  }
}

}  // namespace
