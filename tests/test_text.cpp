// Text helpers: the field integer reader, the whole-number reader, the user-perceived characters of
// a typed text, the inert echo and the characters it escapes, JSON strings, iCalendar lines and
// the check of a typed note.
#include "text/characters.h"
#include "text/echo.h"
#include "text/icalendar.h"
#include "text/integer.h"
#include "text/json.h"
#include "text/note.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#ifdef K306_TEST_WITH_ICU
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// readInteger

TEST(ReadInteger, Table) {
  // Each case pairs a text with what the field reader should give, where an empty optional means
  // the text is refused as a whole rather than read in part.
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // The table pins down the field rule: only spaces may lead (a leading tab fails); a sign works
  // only before decimal digits; any of the five hexadecimal prefixes may lead, and after one the
  // digits are a 32-bit pattern, so "$80000000" reads as INT32_MIN and "$FFFFFFFF" as -1. Extra
  // leading zeros are allowed ("$000000001" is 1), but a ninth significant hex digit fails.
  // Decimal overflows by one at either end of the int32 range fail.
  const Case cases[] = {
      // plain decimal
      {"0", 0},
      {"7", 7},
      {"08", 8},
      {"99", 99},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      // blanks: only leading ones, never trailing or inside
      {" 5", 5},
      {"   42", 42},
      {"5 ", std::nullopt},
      {"4 2", std::nullopt},
      {"  ", std::nullopt},
      {"", std::nullopt},
      {"\t5", std::nullopt},
      // signs
      {"+5", 5},
      {"-5", -5},
      {"-0", 0},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {" -9", -9},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"-+5", std::nullopt},
      {"--5", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"+2147483647", INT32_MAX},
      {"+2147483648", std::nullopt},
      // hexadecimal prefixes and digits of either case
      {"$A", 10},
      {"$a", 10},
      {"xF", 15},
      {"Xf", 15},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$0", 0},
      {" $10", 16},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"0x", std::nullopt},
      {"0X", std::nullopt},
      {"$G", std::nullopt},
      {"$-1", std::nullopt},
      {"$+1", std::nullopt},
      {"-$1", std::nullopt},
      {"+0x1", std::nullopt},
      {"$ 1", std::nullopt},
      {"$1 ", std::nullopt},
      {"00x1", std::nullopt},
      {"0x0x1", std::nullopt},
      {"$7FFFFFFF", INT32_MAX},
      {"$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$000000001", 1},
      {"$100000000", std::nullopt},
      // anything else
      {"a", std::nullopt},
      {"1a", std::nullopt},
      {"5.", std::nullopt},
      {"1e3", std::nullopt},
      {"\xC3\xA9"
       "1",
       std::nullopt},
      {"1\xC3\xA9", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt},  // fullwidth digit one
  };
  // The message quotes the text so that a failing row can be found in the table.
  for (const Case& c : cases) {
    EXPECT_EQ(text::readInteger(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  // An embedded NUL is a character like any other and fails.
  EXPECT_EQ(text::readInteger(std::string_view("1\0", 2)), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// readWholeNumber

TEST(ReadWholeNumber, DecimalDigitsOnlyWithinTheBounds) {
  // The low and high bounds are both inclusive; an empty optional again means the text is refused.
  struct Case {
    const char* text;
    std::int32_t low, high;
    std::optional<std::int32_t> expected;
  };
  // Only ASCII digits are read, and the value must fit in 32 bits before the bounds are checked.
  // "4294967296" is 2^32, which would wrap to 0 in 32 bits and so fall within 0..100, yet it must
  // still fail. A negative low bound still lets no sign through.
  const Case cases[] = {
      // the bounds, both included
      {"0", 0, 100, 0},
      {"100", 0, 100, 100},
      {"101", 0, 100, std::nullopt},
      {"0", 1, 36500, std::nullopt},
      {"5", 5, 5, 5},
      {"4", 5, 5, std::nullopt},
      {"2147483647", 0, INT32_MAX, INT32_MAX},
      // leading zeros are free
      {"007", 0, 100, 7},
      {"0000000000000000000042", 0, 100, 42},
      {"00", 0, 100, 0},
      // past 32 bits, wrapping or not, fails whatever the bounds
      {"2147483648", 0, INT32_MAX, std::nullopt},
      {"4294967296", 0, 100, std::nullopt},
      {"99999999999999999999", 0, INT32_MAX, std::nullopt},
      // a negative low bound still takes no sign
      {"-5", -10, 10, std::nullopt},
      {"+5", 0, 10, std::nullopt},
      // nothing but digits: none of the field rule's blanks and prefixes either
      {"", 0, 100, std::nullopt},
      {" 5", 0, 100, std::nullopt},
      {"5 ", 0, 100, std::nullopt},
      {"$A", 0, 100, std::nullopt},
      {"0x1", 0, 100, std::nullopt},
      {"5.0", 0, 100, std::nullopt},
      {"1e3", 0, 10000, std::nullopt},
      {"\xD9\xA7", 0, 100, std::nullopt},  // an Arabic-Indic seven
  };
  // Each failure names the text and its bounds, so rows that differ only in their bounds can be
  // told apart.
  for (const Case& c : cases) {
    EXPECT_EQ(text::readWholeNumber(c.text, c.low, c.high), c.expected)
        << "\"" << c.text << "\" in " << c.low << ".." << c.high;
  }
  // The string_view is built with an explicit length of two so the NUL reaches the reader; a plain
  // C string would end at it and read as "1".
  EXPECT_EQ(text::readWholeNumber(std::string_view("1\0", 2), 0, 100), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Characters as the user sees them

struct SplitCase {
  // The name labels a failure, and the expected pieces are owned strings so they can be compared
  // with the copies that pieces() makes.
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

using Splitter = std::vector<std::string_view> (*)(std::string_view);

// The splitter returns views into the text. Copying them into strings lets gtest compare and print
// their contents while the text is still alive.
std::vector<std::string> pieces(Splitter split, std::string_view text) {
  const auto views = split(text);
  return {views.begin(), views.end()};
}

// The default splitter is the one the program uses. Passing splitByCodePointRule instead holds the
// same table to the rule used without full grapheme clusters.
void checkSplits(const std::vector<SplitCase>& cases, Splitter split = text::splitCharacters) {
  for (const SplitCase& c : cases) EXPECT_EQ(pieces(split, c.text), c.expected) << c.name;
}

#ifdef K306_TEST_WITH_ICU
// ICU's own cut of a well-formed UTF-8 text, asked directly (the break iterator over a UTF-8
// UText, whose indices are byte offsets): the reference the program's characters are held to.
std::vector<std::string> icuCharacters(const std::string& text) {
  // One status is threaded through all three ICU calls. ICU functions do nothing when handed a
  // status that already failed, so the single check below covers the open, the iterator and the
  // binding.
  UErrorCode status = U_ZERO_ERROR;
  // The UText reads the bytes in place, so the iterator's boundaries are byte offsets that substr
  // can use directly.
  UText* utf8 =
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  ubrk_setUText(iterator, utf8, &status);
  std::vector<std::string> characters;
  // Only a successful setup is walked. On failure the result stays empty and the test is marked
  // failed, so the comparison that follows fails as well.
  if (U_SUCCESS(status)) {
    // Each pair of consecutive boundaries bounds one character. An empty text has no boundary
    // after the first, so it gives no pieces.
    std::int32_t start = ubrk_first(iterator);
    for (std::int32_t end = ubrk_next(iterator); end != UBRK_DONE;
         start = end, end = ubrk_next(iterator)) {
      characters.push_back(
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
  } else {
    // The failure names ICU's error, so a library that would not open is told apart from a wrong
    // cut.
    ADD_FAILURE() << "ICU: " << u_errorName(status);
  }
  // Both handles are closed on either path, so the thousands of calls from the loops below leak
  // nothing.
  ubrk_close(iterator);
  utext_close(utf8);
  return characters;
}
#endif

// Texts on which every build agrees, whatever rule it follows.
TEST(SplitCharacters, Table) {
  using Case = SplitCase;
  // Every row here must come out the same under full grapheme clusters and under the code-point
  // rule. Combining marks stay with whatever comes before them, even a stray byte. A mark at the
  // start stands alone, and each byte of invalid UTF-8 (stray, truncated, overlong, surrogate,
  // beyond U+10FFFF) is a character of its own.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"ascii", "a1/", {"a", "1", "/"}},
      {"two-byte letters", "\xC3\xA9t\xC3\xA9", {"\xC3\xA9", "t", "\xC3\xA9"}},
      {"three-byte CJK",
       "\xE6\x97\xA5"
       "1",
       {"\xE6\x97\xA5", "1"}},
      {"four-byte emoji", "\xF0\x9F\x98\x80!", {"\xF0\x9F\x98\x80", "!"}},
      {"combining acute on e", "e\xCC\x81x", {"e\xCC\x81", "x"}},
      {"two combining marks",
       "a\xCC\x81\xCC\xA3"
       "b",
       {"a\xCC\x81\xCC\xA3", "b"}},
      {"extended combining U+1AB0", "a\xE1\xAA\xB0", {"a\xE1\xAA\xB0"}},
      {"supplement combining U+1DC0", "a\xE1\xB7\x80", {"a\xE1\xB7\x80"}},
      {"keycap U+20E3",
       "1\xE2\x83\xA3"
       "2",
       {"1\xE2\x83\xA3", "2"}},
      {"half mark U+FE20", "a\xEF\xB8\xA0", {"a\xEF\xB8\xA0"}},
      {"variation selector U+FE0F",
       "\xE2\x9D\xA4\xEF\xB8\x8F"
       "a",
       {"\xE2\x9D\xA4\xEF\xB8\x8F", "a"}},
      {"skin tone modifier",
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
       "a",
       {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "a"}},
      {"family joined by ZWJ",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
       "x",
       {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "x"}},
      {"ZWJ at the end", "a\xE2\x80\x8D", {"a\xE2\x80\x8D"}},
      {"leading combining mark stands alone",
       "\xCC\x81"
       "a",
       {"\xCC\x81", "a"}},
      {"mark just outside the ranges is its own character", "a\xCD\xB0", {"a", "\xCD\xB0"}},
      {"no-break space",
       "1\xC2\xA0"
       "2",
       {"1", "\xC2\xA0", "2"}},
      // invalid UTF-8: one character per byte
      {"stray continuation byte",
       "1\x80"
       "2",
       {"1", "\x80", "2"}},
      {"byte FF", "\xFF\xFE", {"\xFF", "\xFE"}},
      {"truncated three-byte sequence",
       "\xE2\x82"
       "1",
       {"\xE2", "\x82", "1"}},
      {"truncated at the end", "1\xF0\x9F\x98", {"1", "\xF0", "\x9F", "\x98"}},
      {"overlong slash", "\xC0\xAF", {"\xC0", "\xAF"}},
      {"overlong three-byte", "\xE0\x80\xAF", {"\xE0", "\x80", "\xAF"}},
      {"encoded surrogate", "\xED\xA0\x80", {"\xED", "\xA0", "\x80"}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {"\xF4", "\x90", "\x80", "\x80"}},
      {"mark after an invalid byte attaches to it",
       "\xFF\xCC\x81"
       "a",
       {"\xFF\xCC\x81", "a"}},
      {"last valid code points",
       "\xF4\x8F\xBF\xBF\xED\x9F\xBF",
       {"\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"}},
  };
  // The same table is checked twice, once through splitCharacters and once through
  // splitByCodePointRule, so a row that only one rule gets right does not belong here.
  checkSplits(cases);
  // This holds the code-point rule to the table even in builds where splitCharacters uses ICU.
  checkSplits(cases, text::splitByCodePointRule);
}

// Printable ASCII, which is cut without ICU, is one character per byte under the code-point rule
// and under ICU's rules alike: every text of one or two such characters, and typed dates.
TEST(SplitCharacters, PrintableAsciiIsOneCharacterPerByteUnderEveryRule) {
  // Besides these fixed texts, every text of one or two printable characters is added below.
  std::vector<std::string> texts = {"",
                                    "01/01/05 00:00:00",
                                    "12/31/99 23:59:59",
                                    "  01/01/05  ",
                                    "0x1F$7E-+ ~",
                                    "a\"b\\c'd`e",
                                    "{[(<>)]}|^_@#%&*=?!;:,."};
  std::string all;
  // The bound is 0x7E, so the last increment reaches 0x7F, which still fits in a char, and the
  // loop ends. That adds 95 × 95 = 9025 pairs.
  for (char a = 0x20; a <= 0x7E; ++a) {
    all += a;
    for (char b = 0x20; b <= 0x7E; ++b) texts.push_back({a, b});
  }
  // All 95 printable characters in order, as one text.
  texts.push_back(all);
  for (const std::string& t : texts) {
    // The expected cut is one piece per byte, built directly from the text.
    std::vector<std::string> bytes;
    for (const char c : t) bytes.push_back(std::string(1, c));
    EXPECT_EQ(pieces(text::splitCharacters, t), bytes) << '"' << t << '"';
    EXPECT_EQ(pieces(text::splitByCodePointRule, t), bytes) << '"' << t << '"';
#ifdef K306_TEST_WITH_ICU
    // With ICU present, ICU's own cut must agree, which shows that printable ASCII needs no
    // library.
    EXPECT_EQ(icuCharacters(t), bytes) << '"' << t << '"';
#endif
  }
}

// Any other text is cut as ICU cuts it, through the library opened at run time: accented and
// combining letters, emoji sequences, Hangul, flags, Indic marks, and ASCII controls (CR LF is
// one character, which printable ASCII never needs).
TEST(SplitCharacters, AgreesWithIcuOnEveryOtherText) {
#ifndef K306_TEST_WITH_ICU
  // Without ICU there is no reference to compare against.
  GTEST_SKIP() << "built without ICU";
#else
  // If the library could not be opened at run time, splitCharacters would follow the code-point
  // rule, so the comparisons below stop here instead.
  ASSERT_TRUE(text::followsFullGraphemeClusters()) << "ICU's library could not be opened";
  // The case gives the expected count of user-perceived characters, and whether the code-point
  // rule cuts this text differently from ICU.
  struct Case {
    const char* name;
    std::string text;
    std::size_t characters;
    bool codePointRuleDiffers;
  };
  // For example, "1\r\n2" is three characters under ICU, since CR LF is one, while the code-point
  // rule cuts it into four, so its flag is true.
  const Case cases[] = {
      {"e with a combining acute", "e\xCC\x81", 1, false},
      {"a date ending in a combining acute", "01/01/05 00:00:0\xCC\x81", 16, false},
      {"a date with an accented separator",
       "01\xC3\xA9"
       "01/05 00:00:00",
       17, false},
      {"family of three joined by ZWJ",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1, false},
      {"thumbs up with a skin tone, then digits",
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
       "12",
       3, false},
      {"rainbow flag", "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", 1, false},
      {"Hangul syllable of three jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1, true},
      {"Hangul words", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", 3, false},
      {"flags of France and Germany",
       "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2, true},
      {"Devanagari letter with a vowel sign", "\xE0\xA4\x95\xE0\xA4\xBE", 1, true},
      {"a joiner before a digit joins nothing",
       "0\xE2\x80\x8D"
       "0",
       2, true},
      {"CR LF between digits", "1\r\n2", 3, true},
      {"tab and DEL", "1\t2\x7F", 4, false},
      {"fullwidth digit",
       "\xEF\xBC\x91"
       "1",
       2, false},
  };
  // Each text must match ICU piece for piece, give the stated count, and differ from the
  // code-point rule exactly when the flag says so.
  for (const Case& c : cases) {
    const std::vector<std::string> got = pieces(text::splitCharacters, c.text);
    EXPECT_EQ(got, icuCharacters(c.text)) << c.name;
    EXPECT_EQ(got.size(), c.characters) << c.name;
    EXPECT_EQ(pieces(text::splitByCodePointRule, c.text) != got, c.codePointRuleDiffers) << c.name;
  }
#endif
}

// Sequences that only the full grapheme cluster rules join or split right.
TEST(SplitCharacters, FullGraphemeClusters) {
#ifdef K306_TEST_WITH_ICU
  // In ICU builds a missing library is a failure, not a skip, so a broken install is not hidden by
  // the skip below.
  ASSERT_TRUE(text::followsFullGraphemeClusters()) << "ICU's library could not be opened";
#endif
  // Only builds without ICU reach this skip, because in ICU builds the assertion above has already
  // stopped a false result.
  if (!text::followsFullGraphemeClusters()) GTEST_SKIP() << "built with the code-point rule";
  // These cuts are checked through the program's splitter alone; the code-point rule cuts every
  // one of them differently.
  checkSplits({
      {"Hangul syllable of three jamo",
       "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"
       "1",
       {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "1"}},
      {"precomposed Hangul syllable with a trailing jamo",
       "\xEA\xB0\x80\xE1\x86\xA8",
       {"\xEA\xB0\x80\xE1\x86\xA8"}},
      {"flag of two regional indicators, then another",
       "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
       {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}},
      {"Devanagari spacing vowel sign",
       "\xE0\xA4\x95\xE0\xA4\xBE"
       "1",
       {"\xE0\xA4\x95\xE0\xA4\xBE", "1"}},
      {"rainbow flag: emoji, selector, joiner, emoji",
       "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88",
       {"\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88"}},
      {"a joiner joins no digit",
       "a\xE2\x80\x8D"
       "1",
       {"a\xE2\x80\x8D", "1"}},
      {"CR LF is one character", "\r\n1", {"\r\n", "1"}},
      {"spacing mark after a stray byte attaches to it", "\xFF\xE0\xA4\xBE", {"\xFF\xE0\xA4\xBE"}},
  });
}

// The code-point rule (of builds without ICU, and where ICU's library cannot be opened): whatever
// follows a joiner joins, and jamo, regional indicators and spacing marks stand alone.
TEST(SplitCharacters, CodePointRule) {
  // Under this rule, a joiner takes whatever code point follows it, together with that code
  // point's marks. Hangul jamo, regional indicators, spacing vowel signs and CR LF are split
  // apart.
  const std::vector<SplitCase> cases = {
      {"a joiner joins even a digit",
       "a\xE2\x80\x8D"
       "12",
       {"a\xE2\x80\x8D"
        "1",
        "2"}},
      {"mark on the code point after a joiner",
       "a\xE2\x80\x8D"
       "b\xCC\x81"
       "c",
       {"a\xE2\x80\x8D"
        "b\xCC\x81",
        "c"}},
      {"Hangul jamo one by one",
       "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",
       {"\xE1\x84\x80", "\xE1\x85\xA1", "\xE1\x86\xA8"}},
      {"regional indicators one by one",
       "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
       {"\xF0\x9F\x87\xAB", "\xF0\x9F\x87\xB7"}},
      {"Devanagari vowel sign on its own",
       "\xE0\xA4\x95\xE0\xA4\xBE",
       {"\xE0\xA4\x95", "\xE0\xA4\xBE"}},
      {"CR and LF apart", "\r\n", {"\r", "\n"}},
  };
  // The explicit code-point splitter is always held to these cuts.
  checkSplits(cases, text::splitByCodePointRule);
  // splitCharacters must match them too, but only in builds where it follows the code-point rule.
  if (!text::followsFullGraphemeClusters()) checkSplits(cases);
}

// ---------------------------------------------------------------------------------------------
// Characters the echo escapes

// Exactly the controls, the line and paragraph separators and the format characters (category Cf)
// of the Unicode version ICU carries, over every code point.
TEST(MustEscape, EveryControlSeparatorAndFormatCharacterAndNothingElse) {
#ifndef K306_TEST_WITH_ICU
  // ICU's character categories are the reference, so there is nothing to check without it.
  GTEST_SKIP() << "built without ICU";
#else
  // All mismatches are counted, but only the first ten are reported, so that a wrong range does
  // not flood the output across the 1,114,112 code points.
  int mismatches = 0;
  // The range includes the surrogates, so mustEscape is checked on those values too.
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const auto category = static_cast<UCharCategory>(u_charType(c));
    const bool expected = category == U_CONTROL_CHAR || category == U_FORMAT_CHAR ||
                          category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
    // Because of the short-circuit, the count only rises on a real mismatch, and the failure
    // message is emitted only while the count is at most ten.
    if (text::mustEscape(static_cast<char32_t>(c)) != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "U+" << std::hex << std::uppercase << c << ": category " << std::dec
                    << category << (expected ? " not escaped" : " escaped");
    }
  }
  // This still fails when every mismatch came after the tenth reported one.
  EXPECT_EQ(mismatches, 0);
#endif
}

// ---------------------------------------------------------------------------------------------
// The inert echo

// The whole echo: the double quotes, what is kept, each kind of escape, and the cut after the
// characters shown, counted as characters whatever their bytes or their escape.
TEST(InertEcho, Table) {
  // shown is how many characters the echo keeps before it cuts, counted after escaping: one escape
  // or one multibyte character counts as one.
  struct Case {
    const char* name;
    std::string value;
    std::size_t shown;
    std::string expected;
  };
  // This matches the default checked after the table, where sixty 'x' pass and sixty-one are cut.
  const std::size_t kDefault = 60;
  const Case cases[] = {
      {"empty", "", kDefault, R"("")"},
      {"plain", "K306", kDefault, R"("K306")"},
      {"quotes and backslashes kept as they are", R"(a"b\c)", kDefault, R"("a"b\c")"},
      {"NUL, which no argument carries", std::string("a\0b", 3), kDefault, R"("a\x00b")"},
      {"last C0 control, then the blank after it", "\x1F ", kDefault, R"("\x1F ")"},
      {"tilde kept, DEL escaped", "~\x7F", kDefault, R"("~\x7F")"},
      {"C1 controls on four digits, no-break space kept", "\xC2\x80\xC2\x9F\xC2\xA0", kDefault,
       "\"\\u0080\\u009F\xC2\xA0\""},
      {"soft hyphen", "\xC2\xAD", kDefault, R"("\u00AD")"},
      {"Arabic letter mark escaped, the semicolon before it kept", "\xD8\x9B\xD8\x9C", kDefault,
       "\"\xD8\x9B\\u061C\""},
      {"unassigned U+2065 between two escaped ranges, kept", "\xE2\x81\xA4\xE2\x81\xA5\xE2\x81\xA6",
       kDefault, "\"\\u2064\xE2\x81\xA5\\u2066\""},
      {"interlinear annotation escaped, object replacement kept", "\xEF\xBF\xBB\xEF\xBF\xBC",
       kDefault, "\"\\uFFFB\xEF\xBF\xBC\""},
      {"past U+FFFF on eight digits", "\xF3\xA0\x80\x81", kDefault, R"("\U000E0001")"},
      {"stray bytes one by one", "\xFF\x80", kDefault, R"("\xFF\x80")"},
      {"sequence cut short", "\xE2\x82", kDefault, R"("\xE2\x82")"},
      {"surrogate", "\xED\xA0\x80", kDefault, R"("\xED\xA0\x80")"},
      {"exactly as many characters as shown", "abc", 3, R"("abc")"},
      {"one more: cut", "abcd", 3, R"("abc...")"},
      {"nothing shown of a text", "a", 0, R"("...")"},
      {"nothing shown of nothing", "", 0, R"("")"},
      {"an escape is one character", "\x1B\x1B\x1B", 2, R"("\x1B\x1B...")"},
      {"a stray byte is one character", "\xFF\xFF", 1, R"("\xFF...")"},
      {"a character of four bytes is one", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1,
       "\"\xF0\x9F\x98\x80...\""},
  };
  // The name in the message labels the failing row.
  for (const Case& c : cases) {
    EXPECT_EQ(text::inertEcho(c.value, c.shown), c.expected) << c.name;
  }
  // Sixty characters shown when not told otherwise.
  EXPECT_EQ(text::inertEcho(std::string(60, 'x')), '"' + std::string(60, 'x') + '"');
  // One character over the default limit is cut to sixty, with the dots added.
  EXPECT_EQ(text::inertEcho(std::string(61, 'x')), '"' + std::string(60, 'x') + "...\"");
}

// Whatever the bytes, the echo is well-formed UTF-8 whose characters all print: over every text of
// one or two bytes, and every code point in a text of its own.
TEST(InertEcho, AnyBytesGiveWellFormedUtf8ThatOnlyPrints) {
  // The lambda returns an empty string when the echo decodes as UTF-8 from start to end and no
  // decoded code point would need escaping. Otherwise it returns the byte offset where that stops
  // holding.
  const auto whyNot = [](const std::string& echo) -> std::string {
    for (std::size_t i = 0; i < echo.size();) {
      const auto decoded = text::utf8::decodeAt(echo, i);
      if (!decoded) return "not UTF-8 at byte " + std::to_string(i);
      if (text::mustEscape(decoded->value)) return "unescaped at byte " + std::to_string(i);
      i += decoded->length;
    }
    return "";
  };
  // This covers all 256 single bytes and all 65,536 two-byte texts, which includes every stray,
  // truncated and overlong start. ASSERT stops at the first bad text.
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(whyNot(text::inertEcho(one)), "") << "byte " << first;
    for (int second = 0; second < 256; ++second) {
      const std::string two = one + static_cast<char>(second);
      ASSERT_EQ(whyNot(text::inertEcho(two)), "") << "bytes " << first << ", " << second;
    }
  }
  // Every scalar value, each encoded on its own, must give a printable echo.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no UTF-8 for surrogates
    std::string encoded;
    // This is standard UTF-8 encoding. For example, U+0100 gives 0xC0|4 = C4 followed by 0x80|0 =
    // 80.
    if (c < 0x80) {
      encoded = {static_cast<char>(c)};
    } else if (c < 0x800) {
      encoded = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      // U+0800 gives E0, then 0x80|0x20 = A0, then 80.
      encoded = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      // U+10000 gives F0, then 0x80|0x10 = 90, then 80, then 80.
      encoded = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    // A single code point never exceeds the default of sixty characters, so this echo is never
    // cut.
    const std::string echo = text::inertEcho(encoded);
    ASSERT_EQ(whyNot(echo), "") << "U+" << std::hex << static_cast<std::uint32_t>(c);
    // A character kept is kept whole; one escaped is written in ASCII.
    const std::string inside = echo.substr(1, echo.size() - 2);
    // After dropping the two quotes, an escaped code point must start with a backslash, and a kept
    // one must come back byte for byte.
    if (text::mustEscape(c)) {
      ASSERT_EQ(inside[0], '\\') << "U+" << std::hex << static_cast<std::uint32_t>(c);
    } else {
      ASSERT_EQ(inside, encoded) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// JSON strings

// Quotes, backslashes and the controls below U+0020 escaped; DEL and UTF-8 left as they are.
TEST(JsonString, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", R"("")"},
      {"12Days+03:14:04", R"("12Days+03:14:04")"},
      {R"(a"b\c)", R"("a\"b\\c")"},
      {std::string_view("\n\t\x1F\0", 4), R"("\u000a\u0009\u001f\u0000")"},
      {"\x7F\xC3\xA9 12Jours +03:14:04", "\"\x7F\xC3\xA9 12Jours +03:14:04\""},
  };
  // The text is streamed into the message, so the failing row can be read there.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(text::jsonString(text), expected) << text;
  }
}

// Appending writes what jsonString returns after what the text already holds, however many
// strings a document takes.
TEST(JsonString, AppendedAfterTheDocumentSoFar) {
  // The appending writer is held to jsonString over a long document. Every item ends in a quote or
  // a line feed, so every append has to escape something.
  std::string out = "[";
  std::string expected = "[";
  for (int i = 0; i < 200; ++i) {
    const std::string item = std::to_string(i) + (i % 2 == 0 ? "\"" : "\n");
    if (i > 0) {
      out += ',';
      expected += ',';
    }
    text::appendJsonString(out, item);
    expected += text::jsonString(item);
  }
  out += ']';
  expected += ']';
  EXPECT_EQ(out, expected);
  // The first two items, "0\"" and "1\n", give exactly these sixteen characters.
  EXPECT_EQ(out.substr(0, 16), R"(["0\"","1\u000a")");
}

// ---------------------------------------------------------------------------------------------
// iCalendar lines

TEST(ICalendarText, EscapesWhatEndsAValueAndReplacesControls) {
  // Backslash, comma and semicolon each gain a backslash, a line feed becomes the two characters
  // \n, and each other control becomes the same three-byte sequence. Multibyte text passes through
  // unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"Substation North", "Substation North"},
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"line one\nline two\n", "line one\\nline two\\n"},
      {"\\n is not a line feed", "\\\\n is not a line feed"},
      // A carriage return, a tab and the other controls can end a line in some readers: replaced.
      {std::string_view("a\rb\tc\x1B\x7F\0d", 9),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "d"},
      {"END:VEVENT\nBEGIN:VEVENT", "END:VEVENT\\nBEGIN:VEVENT"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x94\x8C",
       "\xC3\xA9t\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x94\x8C"},
  };
  // Each value is escaped independently of the others.
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(text::icalendar::escapeText(value), expected);
}

// Splits folded output into its physical lines, failing on a line end other than CRLF.
std::vector<std::string> physicalLines(const std::string& out) {
  // The output is cut at each CRLF. A tail with no CRLF is reported and dropped, and empty output
  // gives no lines.
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < out.size()) {
    const std::size_t end = out.find("\r\n", from);
    if (end == std::string::npos) {
      ADD_FAILURE() << "no CRLF after byte " << from;
      break;
    }
    lines.push_back(out.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Each case writes one content line and checks the length of every physical line, the leading
// blank of each continuation, that no piece starts on a continuation byte, and that unfolding
// gives back the input.
TEST(ICalendarLine, FoldsAt75OctetsNeverInsideACharacter) {
  // The octet counts include the leading blank of each continuation line, but not the CRLF.
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::size_t> octets;  // of each physical line, its fold's blank included
  };
  // Sixty two-byte characters make 120 bytes. With "D" in front, the first line holds 1 + 37 × 2 =
  // 75 octets. Without it, 75 would fall inside a character, so the fold comes at 74. Either way
  // 46 bytes remain, which is 47 octets with the blank.
  std::string accents;  // 2-byte characters: a cut at an odd octet would split one
  for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
  // Forty euro signs are 120 bytes: 25 characters fill 75 octets, and the remaining 45 bytes plus
  // the blank make 46.
  std::string euros;  // 3-byte characters
  for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
  // For example, 150 'x' give a first line of 75, then a blank with 74 more, then a blank with the
  // last one: 75, 75, 2. In the four-byte case, 73 + 4 would pass 75, so the character moves to
  // the next line: blank, four bytes and 'y' make 6.
  const Case cases[] = {
      {"short", "VERSION:2.0", {11}},
      {"75 octets: one line", std::string(75, 'x'), {75}},
      {"76 octets: folded once", std::string(76, 'x'), {75, 2}},
      {"149 octets: the second line full", std::string(149, 'x'), {75, 75}},
      {"150 octets: three lines", std::string(150, 'x'), {75, 75, 2}},
      {"two-byte characters after one ASCII octet", "D" + accents, {75, 47}},
      {"two-byte characters from the start", accents, {74, 47}},
      {"three-byte characters", euros, {75, 46}},
      {"a four-byte character across the fold",
       std::string(73, 'x') + "\xF0\x9F\x94\x8C" + "y",
       {73, 6}},
  };
  for (const Case& c : cases) {
    // The line is appended after existing text; substr(8) drops exactly the eight bytes of
    // "BEFORE\r\n".
    std::string out = "BEFORE\r\n";
    text::icalendar::appendContentLine(out, c.line);
    const std::vector<std::string> lines = physicalLines(out.substr(8));
    ASSERT_EQ(lines.size(), c.octets.size()) << c.name;
    std::string unfolded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), c.octets[i]) << c.name << ", line " << i;
      // Each physical line must also stay within kLineOctets, whatever the table's count says.
      EXPECT_LE(lines[i].size(), text::icalendar::kLineOctets) << c.name;
      if (i > 0) {
        // A continuation must begin with one blank. The next byte must not be a UTF-8 continuation
        // byte, which shows the fold fell between characters.
        ASSERT_EQ(lines[i][0], ' ') << c.name << ", line " << i;
        // No piece begins inside a character.
        EXPECT_NE(static_cast<unsigned char>(lines[i][1]) & 0xC0, 0x80) << c.name;
      }
      // Unfolding drops only the single leading blank, so folding may have added nothing else.
      unfolded += i == 0 ? lines[i] : lines[i].substr(1);
    }
    // Folding may only insert CRLF and a blank, never alter or drop the line's own bytes.
    EXPECT_EQ(unfolded, c.line) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Notes

TEST(NoteFault, LineFeedsWelcomeControlsNotLengthBounded) {
  using text::NoteFault;
  // Each note is paired with the one fault it should report, or None.
  struct Case {
    const char* name;
    std::string note;
    NoteFault expected;
  };
  // 300 two-byte characters make 600 bytes. 300 three-byte pieces make 900 bytes, so the note is
  // refused by its bytes even though it has no more characters than the one accepted.
  std::string accents;  // 300 characters of two bytes: 600 bytes
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  std::string combined;  // 300 characters of three code points each
  for (int i = 0; i < 300; ++i) combined += "e\xCC\x81";
  // Line feed is the only control allowed. Carriage return, tab, DEL, C1 controls, the line and
  // paragraph separators and the direction marks are all reported as Control. Bad UTF-8 is
  // reported as NotUtf8 even when a control follows it, and a control past the length limit is
  // reported as Control rather than TooLong.
  const Case cases[] = {
      {"empty", "", NoteFault::None},
      {"a site", "Substation North, cabinet 3", NoteFault::None},
      {"lines", "Substation North\nkey at the desk\n", NoteFault::None},
      {"accents, symbols and an emoji family joined by U+200D",
       "\xC3\xA9t\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x94\xA7",
       NoteFault::None},
      {"soft hyphen and no-break space",
       "sub\xC2\xAD station\xC2\xA0"
       "3",
       NoteFault::None},
      {"carriage return", "a\r\nb", NoteFault::Control},
      {"tab", "a\tb", NoteFault::Control},
      {"escape", "\x1B[31mred", NoteFault::Control},
      {"NUL", std::string("a\0b", 3), NoteFault::Control},
      {"delete", "a\x7F", NoteFault::Control},
      {"C1 next line",
       "a\xC2\x85"
       "b",
       NoteFault::Control},
      {"C1 control sequence introducer",
       "\xC2\x9B"
       "2J",
       NoteFault::Control},
      {"line separator",
       "a\xE2\x80\xA8"
       "b",
       NoteFault::Control},
      {"paragraph separator", "a\xE2\x80\xA9", NoteFault::Control},
      {"right-to-left override",
       "\xE2\x80\xAE"
       "abc",
       NoteFault::Control},
      {"isolate",
       "\xE2\x81\xA6"
       "abc",
       NoteFault::Control},
      {"left-to-right mark", "\xE2\x80\x8E", NoteFault::Control},
      {"Arabic letter mark", "\xD8\x9C", NoteFault::Control},
      {"a lone byte", "abc\xFF", NoteFault::NotUtf8},
      {"a sequence cut short", "ab\xE2\x82", NoteFault::NotUtf8},
      {"an overlong line feed",
       "a\xC0\x8A"
       "b",
       NoteFault::NotUtf8},
      {"a surrogate", "\xED\xA0\x80", NoteFault::NotUtf8},
      {"bad bytes before a control", "\xFF\x1B", NoteFault::NotUtf8},
      {"300 characters", std::string(300, 'x'), NoteFault::None},
      {"301 characters", std::string(301, 'x'), NoteFault::TooLong},
      {"300 two-byte characters: 600 bytes", accents, NoteFault::None},
      {"601 bytes", accents + "x", NoteFault::TooLong},
      {"300 characters of 900 bytes", combined, NoteFault::TooLong},
      {"a control past the length", std::string(400, 'x') + "\x1B", NoteFault::Control},
  };
  // Both sides are compared as ints, so a failure prints the two faults as plain numbers.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(text::noteFault(c.note)), static_cast<int>(c.expected)) << c.name;
}

}  // namespace
