// Tests of the capacity engine: record size, period snapping, free blocks, recording time and the
// duration and end texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/capacity.h"
#include "calc/planning.h"
#include "lang/language.h"
#include "opening_results.h"
#include "selection.h"

namespace {

using namespace calc;
using lang::Language;
using std::chrono::local_days;
using std::chrono::local_seconds;

// Ends of the 32-bit ranges, used to push the engine's functions to the edges of their argument
// types; kMaxU32 is also the largest count of seconds the duration and end texts are asked to
// show.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Twenty quantities, walked one by one so that each is ticked alone in the slot test; no test here
// depends on their order.
constexpr Quantity kAllQuantities[] = {Frequence, URMS, UTHD, UCF,  VRMS, VTHD, AKF,
                                       VUNB,      VFLK, ARMS, ATHD, ACF,  AUNB, VKF,
                                       W,         VAR,  VA,   PF,   DPF,  TAN};

// A selection with every quantity ticked: fill sets each entry of the quantities array, so the
// empty ticked list handed to selection plays no part.
RecordSelection everything(int wiring, int firmware, HarmonicGroup harm1 = off(),
                           HarmonicGroup harm2 = off()) {
  RecordSelection s = selection(wiring, firmware, {}, harm1, harm2);
  s.quantities.fill(true);
  return s;
}

// Short names for the three languages the text tests switch between; of the three, only English
// puts the month before the day in the end text.
constexpr Language kFr = Language::French;
constexpr Language kEn = Language::English;
constexpr Language kDe = Language::German;

// A local date and time with no time zone, built with <chrono>'s year/month/day operators;
// at(2005, 1, 1) is midnight on 1 January 2005.
local_seconds at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return local_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
         std::chrono::minutes{mi} + std::chrono::seconds{s};
}

// ---------------------------------------------------------------------------------------------
// Record size

TEST(PhaseFactor, FollowsTheWiring) {
  struct Case {
    int wiring;
    int expected;
  };
  // Index -1 means no wiring chosen and gives 0 phases; indexes 2 and 3 both give 3 phases, and
  // any other negative index, down to the most negative int, falls back to 0 like -1.
  const Case cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {-7, 0}, {kMin32, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(phaseFactor(wiringFromIndex(c.wiring)), c.expected) << "wiring index " << c.wiring;
}

TEST(BoundAfterMove, TheBoundJustMovedYields) {
  struct Case {
    const char* name;
    std::int32_t moved, other;
    bool movedIsLow;
    std::int32_t expected;
  };
  // The moved bound is pulled back to the other one when it crosses it and kept otherwise, so
  // after an edit the low bound is never above the high one.
  const Case cases[] = {
      {"low below high stays", 3, 9, true, 3},      {"low equal to high stays", 9, 9, true, 9},
      {"low past high takes high", 12, 9, true, 9}, {"high above low stays", 9, 3, false, 9},
      {"high equal to low stays", 3, 3, false, 3},  {"high below low takes low", 2, 3, false, 3},
      {"typed far past 50", 60, 50, true, 50},      {"negative high", -5, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(boundAfterMove(c.moved, c.other, c.movedIsLow), c.expected) << c.name;
}

TEST(RankCount, CountsRanksBetweenTheBounds) {
  struct Case {
    std::int32_t low, high;
    bool oddOnly;
    std::int64_t expected;
  };
  // Worked example of the odd-only rule with negative bounds: -5..5 holds -5, -3, -1, 1, 3 and 5,
  // six ranks. The whole 32-bit range holds 2^32 ranks, one more than any 32-bit count can hold,
  // which is why the expected counts are 64-bit.
  const Case cases[] = {// all ranks
                        {0, 50, false, 51},
                        {1, 49, false, 49},
                        {10, 10, false, 1},
                        {11, 10, false, 0},
                        {-5, 50, false, 56},
                        {50, 0, false, 0},
                        // odd ranks only: the true number of odd ranks
                        {1, 49, true, 25},
                        {3, 3, true, 1},
                        {4, 4, true, 0},
                        {0, 50, true, 25},
                        {1, 50, true, 25},
                        {0, 49, true, 25},
                        {2, 50, true, 24},
                        {0, 0, true, 0},
                        {49, 49, true, 1},
                        {50, 1, true, 0},
                        // negative bounds while a minus sign is being typed
                        {-5, 5, true, 6},
                        {-4, 4, true, 4},
                        {-1, -1, true, 1},
                        {-2, -2, true, 0},
                        {-5, 50, true, 28},
                        {-300000000, -1, true, 150000000},
                        // the whole 32-bit range and its ends
                        {kMin32, kMax32, false, std::int64_t{1} << 32},
                        {kMin32, kMax32, true, std::int64_t{1} << 31},
                        {kMax32, kMax32, true, 1},
                        {kMin32, kMin32, true, 0},
                        {kMax32, kMin32, false, 0},
                        {kMax32, kMin32, true, 0},
                        {0, 600000000, false, 600000001}};
  for (const Case& c : cases)
    EXPECT_EQ(rankCount(c.low, c.high, c.oddOnly), c.expected)
        << "bounds " << c.low << ".." << c.high << (c.oddOnly ? " odd only" : " all ranks");
}

// Brute force over every pair of bounds from -60 to 60, inverted pairs included, which must count
// zero ranks.
TEST(RankCount, MatchesCountingRankByRank) {
  for (std::int32_t low = -60; low <= 60; ++low)
    for (std::int32_t high = -60; high <= 60; ++high) {
      std::int64_t all = 0, odd = 0;
      for (std::int32_t r = low; r <= high; ++r) {
        ++all;
        // For a negative odd r, r % 2 is -1 in C++, so testing != 0 rather than == 1 is what
        // counts -3 as odd.
        if (r % 2 != 0) ++odd;
      }
      ASSERT_EQ(rankCount(low, high, false), all) << "bounds " << low << ".." << high;
      ASSERT_EQ(rankCount(low, high, true), odd) << "bounds " << low << ".." << high << " odd";
    }
}

TEST(ValuesPerRecord, SlotsOfEachQuantityAlone) {
  // Slots one ticked quantity adds, by kind: 1 whatever the wiring, n per phase, 2n for powers.
  enum Kind { Single, PerPhase, Power };
  auto kindOf = [](Quantity q) {
    if (q == Frequence || q == VUNB || q == AUNB) return Single;
    if (q == W || q == VAR || q == VA) return Power;
    return PerPhase;
  };
  struct Wiring {
    int index;
    int n;
  };
  // Each wiring index with its phase count n, as in the phase factor cases; index -1 has n = 0, so
  // only the single-slot quantities count then.
  const Wiring wirings[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 3}};
  for (Quantity q : kAllQuantities)
    for (const Wiring& w : wirings)
      for (int firmware : {-1, 0, 1}) {
        // For example W on 4-wire wiring expects 2 × 3 = 6 slots, URMS expects 3 and Frequence 1
        // on any wiring.
        int expected = kindOf(q) == Single ? 1 : kindOf(q) == Power ? 2 * w.n : w.n;
        if (q == ARMS && firmware == 1 && w.index == 3) expected += 1;  // neutral current
        EXPECT_EQ(valuesPerRecord(selection(w.index, firmware, {q})), expected)
            << "quantity " << q << ", wiring " << w.index << ", firmware " << firmware;
      }
}

TEST(ValuesPerRecord, TellingSelections) {
  struct Case {
    const char* name;
    RecordSelection selection;
    std::int32_t expected;
  };
  // Worked example for the second case: Frequence 1 + URMS 3 + ARMS 3 plus the neutral slot + W 6
  // = 14; losing the neutral slot through the firmware or the wiring gives 13. All twenty on three
  // phases: 3 single + 3 × 2 × 3 powers + 14 × 3 per phase = 63. An enabled group adds its rank
  // count per phase, so 0..50 on three phases adds 3 × 51 = 153.
  const Case cases[] = {
      {"start-up selection", selection(3, 1, {Frequence}), 1},
      {"Frequence URMS ARMS W, 4 wire, 1.5+", selection(3, 1, {Frequence, URMS, ARMS, W}), 14},
      {"same boxes, 1.4-", selection(3, 0, {Frequence, URMS, ARMS, W}), 13},
      {"same boxes, 3 wire", selection(2, 1, {Frequence, URMS, ARMS, W}), 13},
      {"same boxes, no firmware", selection(3, -1, {Frequence, URMS, ARMS, W}), 13},
      {"all twenty, single-phase", everything(0, 1), 23},
      {"all twenty, two-phase", everything(1, 1), 43},
      {"all twenty, 3 wire", everything(2, 1), 63},
      {"all twenty, 4 wire, 1.4-", everything(3, 0), 63},
      {"all twenty, 4 wire, 1.5+", everything(3, 1), 64},
      {"single-phase, all, group 1 0..50", everything(0, 1, group(0, 50)), 74},
      {"4 wire, all, 0..50 and odd 1..49", everything(3, 1, group(0, 50), group(1, 49, true)),
       64 + 153 + 75},
      {"4 wire, all, both groups 0..50", everything(3, 1, group(0, 50), group(0, 50)), 370},
      {"no wiring, everything", everything(-1, 1, group(0, 50), group(0, 50)), 3},
      {"nothing ticked", selection(3, 1, {}), 0},
      {"nothing ticked but the groups' bounds set", selection(3, 1, {}, {false, true, 3, 9}), 0},
      {"group low equal high, all ranks", selection(3, 1, {}, group(7, 7)), 3},
      {"group low equal high, odd rank", selection(3, 1, {}, group(7, 7, true)), 3},
      {"group low equal high, even rank", selection(3, 1, {}, group(8, 8, true)), 0},
      {"group 2 alone", selection(1, 1, {}, off(), group(2, 50, true)), 2 * 24},
      {"disabled group with odd only", selection(3, 1, {Frequence}, {false, true, 0, 50}), 1},
      {"high bound typed as 60", selection(0, 1, {}, group(0, 60)), 61},
      {"high bound below low bound", selection(3, 1, {Frequence}, group(50, 10)), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(valuesPerRecord(c.selection), c.expected) << c.name;
}

TEST(ValuesPerRecord, BoundsTypedFarOutOfRange) {
  struct Case {
    const char* name;
    RecordSelection selection;
    std::int32_t expected;
  };
  // 64 slots plus 3 × 300000001 ranks still fits in int32; two groups of 700 million ranks pass
  // 2^31 - 1, and the count is expected to stop at kMax32 rather than wrap. Inverted bounds add
  // nothing, leaving the 64 slots of the quantities.
  const Case cases[] = {
      {"high bound 300 million", everything(3, 1, group(0, 300000000)), 64 + 3 * 300000001},
      {"both groups 700 million, past 32 bits",
       everything(3, 1, group(0, 700000000), group(0, 700000000)), kMax32},
      {"whole 32-bit range in both groups",
       everything(3, 1, group(kMin32, kMax32), group(kMin32, kMax32, true)), kMax32},
      {"exactly the largest value", selection(0, 1, {}, group(1, kMax32)), kMax32},
      {"negative low bound, all ranks", selection(0, 1, {}, group(-5, 50)), 56},
      {"negative bounds, odd only", selection(0, 1, {}, group(-300000000, -1, true)), 150000000},
      {"huge bounds inverted", everything(3, 1, group(kMax32, kMin32), group(kMax32, kMin32)), 64},
      {"huge bounds, no wiring", selection(-1, 1, {Frequence}, group(kMin32, kMax32)), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(valuesPerRecord(c.selection), c.expected) << c.name;
}

// ---------------------------------------------------------------------------------------------
// Integration period

TEST(SnapPeriod, Table) {
  struct Case {
    std::int32_t read;
    std::int32_t expected;
  };
  // The table follows the arrow rule: a value one above an allowed period snaps to the next one up
  // (2 → 5, 61 → 120), one below snaps to the next one down (4 → 1, 899 → 600), and anything else,
  // 901 and all out-of-range values included, snaps to 1.
  const Case cases[] = {{1, 1},      {2, 5},     {3, 1},     {4, 1},     {5, 5},     {6, 20},
                        {19, 5},     {20, 20},   {21, 60},   {30, 1},    {59, 20},   {60, 60},
                        {61, 120},   {119, 60},  {120, 120}, {121, 300}, {299, 120}, {300, 300},
                        {301, 600},  {599, 300}, {600, 600}, {601, 900}, {899, 600}, {900, 900},
                        {0, 1},      {-1, 1},    {901, 1},   {1000, 1},  {7, 1},     {18, 1},
                        {22, 1},     {58, 1},    {62, 1},    {118, 1},   {122, 1},   {298, 1},
                        {302, 1},    {598, 1},   {602, 1},   {898, 1},   {-5, 1},    {-900, 1},
                        {kMin32, 1}, {kMax32, 1}};
  for (const Case& c : cases) EXPECT_EQ(snapPeriod(c.read), c.expected) << "value " << c.read;
}

// Sweeps every value from -1000 to 2000: the eight periods are the only allowed values, and
// whatever snapPeriod returns is one of them.
TEST(SnapPeriod, AllowedPeriodsAreExactlyTheEight) {
  const std::vector<std::int32_t> allowed{1, 5, 20, 60, 120, 300, 600, 900};
  for (std::int32_t v = -1000; v <= 2000; ++v) {
    const bool expected = std::find(allowed.begin(), allowed.end(), v) != allowed.end();
    ASSERT_EQ(isAllowedPeriod(v), expected) << "value " << v;
    ASSERT_TRUE(isAllowedPeriod(snapPeriod(v))) << "value " << v << " snaps to " << snapPeriod(v);
  }
}

TEST(SnapPeriod, ArrowStepsWalkThroughTheAllowedPeriods) {
  // One arrow press writes the period plus or minus 1, clamped to 1..900, then snaps.
  auto step = [](std::int32_t shown, int by) { return snapPeriod(std::clamp(shown + by, 1, 900)); };
  // Up from 1: 1 + 1 = 2 snaps to 5, 5 + 1 = 6 snaps to 20, and at the top 900 + 1 clamps back to
  // 900, so the last step stays put. Down, 899 snaps to 600, and 1 - 1 = 0 clamps to 1.
  const std::vector<std::int32_t> upward{5, 20, 60, 120, 300, 600, 900, 900};
  const std::vector<std::int32_t> downward{600, 300, 120, 60, 20, 5, 1, 1};
  std::int32_t period = 1;
  for (std::size_t i = 0; i < upward.size(); ++i) {
    period = step(period, +1);
    EXPECT_EQ(period, upward[i]) << "up step " << i + 1;
  }
  period = 900;
  for (std::size_t i = 0; i < downward.size(); ++i) {
    period = step(period, -1);
    EXPECT_EQ(period, downward[i]) << "down step " << i + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Free memory

TEST(FreeBlocks, TellingValues) {
  struct Case {
    std::int32_t used;
    std::int32_t for32;
    std::int32_t for15;
  };
  // The cases fit blocks × (100 − used) / 100 rounded down: 32 × 53 / 100 = 16.96 gives 16 at 47 %
  // used, 15 × 6 / 100 = 0.9 gives 0 at 94 %, and 32 × 3 / 100 = 0.96 gives 0 at 97 %.
  const Case cases[] = {{0, 32, 15}, {1, 31, 14}, {3, 31, 14}, {10, 28, 13},
                        {47, 16, 7}, {50, 16, 7}, {93, 2, 1},  {94, 1, 0},
                        {96, 1, 0},  {97, 0, 0},  {100, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(freeBlocks(kBlocksK306, c.used), c.for32) << "32 blocks, " << c.used << " % used";
    EXPECT_EQ(freeBlocks(kBlocksK304, c.used), c.for15) << "15 blocks, " << c.used << " % used";
  }
}

TEST(FreeBlocks, OutOfRangeArgumentsStayWithinTheMemory) {
  struct Case {
    std::int32_t blocks, used, expected;
  };
  // Percentages outside 0..100 act as the nearest end, and zero or negative memory has no free
  // block. kMax32 blocks at 50 % give kMax32 / 2, a product of kMax32 × 50 that would overflow
  // int32 before the division.
  const Case cases[] = {{32, -5, 32},           {32, 101, 0},
                        {32, kMin32, 32},       {32, kMax32, 0},
                        {kMax32, 0, kMax32},    {kMax32, 50, kMax32 / 2},
                        {kMax32, 99, 21474836}, {-32, 0, 0},
                        {kMin32, 50, 0},        {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(freeBlocks(c.blocks, c.used), c.expected)
        << c.blocks << " blocks, " << c.used << " % used";
}

// ---------------------------------------------------------------------------------------------
// Recording time

TEST(RecordingSeconds, TellingValues) {
  struct Case {
    const char* name;
    std::int32_t f, r, p;
    std::uint32_t expected;
  };
  // The cases fit 32667 values in the first free block and 32767 in each further one, each divided
  // by the record size and rounded down, then multiplied by the period: with R = 7 and P = 60,
  // 4666 + 31 × 4681 = 149777 records, 8986620 seconds. A record larger than a block leaves no
  // record at all.
  const Case cases[] = {
      {"start-up, first type", opening::kFreeBlocks, opening::kValuesPerRecord, opening::kPeriod,
       opening::kSeconds},
      {"longest duration", 32, 1, 900, 943599600},
      {"second type", 15, 1, 1, 491405},
      {"first and further blocks differ", 32, 100, 1, 10463},
      {"truncation per block", 32, 7, 60, 8986620},
      {"one free block", 1, 1, 1, 32667},
      {"two free blocks", 2, 1, 1, 65434},
      {"four values per record", 32, 4, 1, 262087},
      {"largest record size the bounds allow", 32, 370, 900, 900 * (88 + 31 * 88)},
      {"no free block", 0, 1, 900, 0},
      {"no free block, no value", 0, 0, 1, 0},
      {"no value per record", 32, 0, 1, 0},
      {"no value per record, one block", 1, 0, 900, 0},
      {"record larger than a block", 32, 40000, 900, 0},
      {"record size capped", 32, kMax32, 900, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recordingSeconds(c.f, c.r, c.p), c.expected)
        << c.name << " (F=" << c.f << ", R=" << c.r << ", P=" << c.p << ")";
}

TEST(RecordingSeconds, WrapsLikeThirtyTwoBitArithmetic) {
  struct Case {
    const char* name;
    std::int32_t f, r, p;
    std::uint32_t expected;
  };
  // Results are expected as 32-bit unsigned arithmetic: 900 × (32667 + 199 × 32767) = 5897970000
  // wraps to 5897970000 − 2^32 = 1603002704.
  const Case cases[] = {
      {"past the signed range, read unsigned", 100, 1, 900, 2948940000u},
      {"past 2^32, wraps", 200, 1, 900, 1603002704u},
      {"negative record size", 2, -1, 1, 4294901862u},  // -32667 - 32767
      {"most negative record size", 32, kMin32, 900, 0},
      {"negative free blocks count the first block only", -1, 1, 1, 32667},
      {"huge period", 32, 1, kMax32,
       static_cast<std::uint32_t>(std::uint64_t{kMax32} * (32667 + 31 * 32767))},
      {"negative period", 1, 1, -1, static_cast<std::uint32_t>(-32667)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recordingSeconds(c.f, c.r, c.p), c.expected)
        << c.name << " (F=" << c.f << ", R=" << c.r << ", P=" << c.p << ")";
}

TEST(RecordingSeconds, GrowsWithMemoryAndPeriodAndShrinksWithRecordSize) {
  // Over the inputs the window can produce.
  for (std::int32_t p : kAllowedPeriods)
    for (std::int32_t f = 0; f <= kBlocksK306; ++f)
      for (std::int32_t r = 1; r <= 400; ++r) {
        const std::uint32_t s = recordingSeconds(f, r, p);
        // The seconds are a whole number of records times the period, so they are a multiple of
        // it.
        ASSERT_EQ(s % static_cast<std::uint32_t>(p), 0u) << "F=" << f << " R=" << r << " P=" << p;
        // The ceiling is 900 s times the 1048444 records of 32 free blocks at one value per
        // record, so it is reached at F = 32, R = 1, P = 900.
        ASSERT_LE(s, 943599600u) << "F=" << f << " R=" << r << " P=" << p;
        if (f > 0) {
          ASSERT_GE(s, recordingSeconds(f - 1, r, p)) << "F=" << f << " R=" << r << " P=" << p;
        }
        if (r > 1) {
          ASSERT_LE(s, recordingSeconds(f, r - 1, p)) << "F=" << f << " R=" << r << " P=" << p;
        }
      }
}

// ---------------------------------------------------------------------------------------------
// Duration text

TEST(DurationText, ThreeLanguages) {
  struct Case {
    std::uint32_t seconds;
    Language language;
    const char* expected;
  };
  // 1048444 s is 12 × 86400 = 1036800 plus 11644 s, which is 03:14:04. The French text has a space
  // before the plus sign, the other two none. kMaxU32 gives 49710 days and 23295 s, 06:28:15, so
  // the day count is not cut to a fixed width.
  const Case cases[] = {
      {opening::kSeconds, kFr, opening::kDurationFrench},
      {opening::kSeconds, kEn, opening::kDurationEnglish},
      {opening::kSeconds, kDe, opening::kDurationGerman},
      {943599600, kFr, "10921Jours +07:00:00"},
      {943599600, kEn, "10921Days+07:00:00"},
      {491405, kEn, "5Days+16:30:05"},
      {262087, kEn, "3Days+00:48:07"},
      {10463, kEn, "0Days+02:54:23"},
      {8986620, kEn, "104Days+00:17:00"},
      {32667, kEn, "0Days+09:04:27"},
      {65434, kEn, "0Days+18:10:34"},
      {0, kFr, "0Jours +00:00:00"},
      {0, kDe, "0Tages+00:00:00"},
      {86400, kEn, "1Days+00:00:00"},
      {86399, kDe, "0Tages+23:59:59"},
      {kMaxU32, kEn, "49710Days+06:28:15"},
      {2948940000u, kFr, "34131Jours +06:00:00"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = durationText(c.seconds, c.language);
    ASSERT_TRUE(text.has_value()) << c.seconds << " s, language " << static_cast<int>(c.language);
    EXPECT_EQ(*text, c.expected) << c.seconds << " s, language " << static_cast<int>(c.language);
  }
}

// Without a language neither text is produced: both calls return an empty optional rather than a
// string in some default language.
TEST(ResultTexts, NoTextWithoutALanguage) {
  EXPECT_EQ(durationText(1048444, std::nullopt), std::nullopt);
  EXPECT_EQ(endText(at(2005, 1, 1), 1048444, std::nullopt), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// End text

TEST(EndText, TellingValues) {
  struct Case {
    const char* name;
    local_seconds start;
    std::uint32_t seconds;
    Language language;
    const char* expected;
  };
  const local_seconds jan2005 = at(2005, 1, 1);
  // The year shows as its last two digits, so 2134 shows as 34 and 2141 as 41. The cases at the
  // ends of February in 1900, 2000 and 2100 check the Gregorian leap rule, and a start in year -1
  // still shows 99, with no minus sign.
  const Case cases[] = {
      {"start-up, English", jan2005, opening::kSeconds, kEn, opening::kEndFromDefaultStart},
      {"start-up, French", jan2005, opening::kSeconds, kFr, opening::kEndFromDefaultStartDayFirst},
      {"start-up, German", jan2005, opening::kSeconds, kDe, opening::kEndFromDefaultStartDayFirst},
      {"longest duration, French", jan2005, 943599600, kFr, "26/11/34 07:00:00"},
      {"longest duration, English", jan2005, 943599600, kEn, "11/26/34 07:00:00"},
      {"second type, French", jan2005, 491405, kFr, "06/01/05 16:30:05"},
      {"second type, English", jan2005, 491405, kEn, "01/06/05 16:30:05"},
      {"truncation per block, French", jan2005, 8986620, kFr, "15/04/05 00:17:00"},
      {"no time: the start", jan2005, 0, kFr, "01/01/05 00:00:00"},
      {"no time, other start", at(2017, 7, 9, 8, 5, 3), 0, kEn, "07/09/17 08:05:03"},
      {"day, month and year change", at(2005, 12, 31, 23, 59, 59), 1, kFr, "01/01/06 00:00:00"},
      {"leap day", at(2008, 2, 28, 12), 86400, kFr, "29/02/08 12:00:00"},
      {"leap day passed", at(2008, 2, 28, 12), 2 * 86400, kDe, "01/03/08 12:00:00"},
      {"no leap day in 1900", at(1900, 2, 28, 23, 59, 59), 1, kFr, "01/03/00 00:00:00"},
      {"no leap day in 2100", at(2100, 2, 28, 23, 59, 59), 1, kEn, "03/01/00 00:00:00"},
      {"leap day in 2000", at(2000, 2, 28, 23, 59, 59), 1, kFr, "29/02/00 00:00:00"},
      {"two-digit year past 2050", at(2029, 12, 31, 23, 59, 59), 943599600, kFr,
       "26/11/59 06:59:59"},
      {"largest count of seconds", jan2005, kMaxU32, kFr, "07/02/41 06:28:15"},
      {"largest count from the last start", at(2199, 12, 31, 23, 59, 59), kMaxU32, kEn,
       "02/08/36 06:28:14"},
      {"year 1999", at(1999, 12, 31, 23, 0), 3599, kFr, "31/12/99 23:59:59"},
      {"year before the common era keeps two digits", at(-1, 6, 15), 0, kFr, "15/06/99 00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(endText(c.start, c.seconds, c.language).value_or("none"), c.expected)
        << c.name << " (+" << c.seconds << " s, language " << static_cast<int>(c.language) << ")";
}

// The end text worked out independently of <chrono>: days counted year by year and month by
// month from 1 January 1900 with the Gregorian leap rule.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// Month m counts from 1; February has 29 days in the leap years of isLeap.
int monthLength(int y, int m) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kLengths[m - 1];
}
// Reference end text: counts whole days from 1 January 1900, adds the start's second of day and
// the duration, then walks years and months forward. It gives the right answer only for starts
// from 1900 on, which are the only starts the test builds.
std::string referenceEnd(int y, int mo, int d, std::int64_t secondOfDay, std::uint32_t seconds,
                         Language language) {
  std::int64_t day = d - 1;
  for (int k = 1900; k < y; ++k) day += isLeap(k) ? 366 : 365;
  for (int k = 1; k < mo; ++k) day += monthLength(y, k);
  const std::int64_t total = secondOfDay + seconds;
  // Carries whole days out of the seconds; the sum is 64-bit because the seconds of a day plus
  // kMaxU32 pass 32 bits.
  day += total / 86400;
  const std::int64_t time = total % 86400;
  int year = 1900;
  while (day >= (isLeap(year) ? 366 : 365)) day -= isLeap(year++) ? 366 : 365;
  int month = 1;
  while (day >= monthLength(year, month)) day -= monthLength(year, month++);
  const int dayOfMonth = static_cast<int>(day) + 1;
  // English puts the month first, French and German the day, as the fixed end texts above expect.
  const bool monthFirst = language == kEn;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d %02d:%02d:%02d",
                monthFirst ? month : dayOfMonth, monthFirst ? dayOfMonth : month, year % 100,
                static_cast<int>(time / 3600), static_cast<int>(time / 60 % 60),
                static_cast<int>(time % 60));
  return buffer;
}

TEST(EndText, AgreesWithACalendarCountedByHand) {
  struct Start {
    int y, mo, d, h, mi, s;
  };
  // Each start gets three counts: one from the fixed list in turn, one anywhere in 32 bits, and
  // one below 100 million seconds, about three years.
  std::vector<Start> starts;
  // The last second of every year and of every February, plus 29 February where there is one.
  for (int y = 1900; y <= 2199; ++y) {
    starts.push_back({y, 12, 31, 23, 59, 59});
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    starts.push_back({y, 2, leap ? 29 : 28, 23, 59, 59});
    if (leap) starts.push_back({y, 2, 29, 0, 0, 0});
  }
  // The last second of every month over a few years, 1900, 2000 and 2100 included.
  const int monthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int y : {1900, 1999, 2000, 2004, 2100, 2199})
    for (int mo = 1; mo <= 12; ++mo) starts.push_back({y, mo, monthLength[mo - 1], 23, 59, 59});
  // And starts anywhere.
  std::mt19937_64 random(20050101);
  // The fixed seed makes the random starts the same on every run, so a failure can be replayed;
  // days stop at 28 so that every month is valid.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int i = 0; i < 1000; ++i)
    starts.push_back(
        {pick(1900, 2199), pick(1, 12), pick(1, 28), pick(0, 23), pick(0, 59), pick(0, 59)});

  const std::uint32_t fixedCounts[] = {
      0, 1, 59, 60, 3599, 86399, 86400, 31535999, 943599600, 2147483647, 2147483648u, kMaxU32};
  std::uniform_int_distribution<std::uint32_t> anyCount(0, kMaxU32);
  int checked = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const Start& s = starts[i];
    const local_seconds start = at(s.y, s.mo, s.d, s.h, s.mi, s.s);
    // Seconds since midnight of the start, passed on their own because referenceEnd counts whole
    // days from the date.
    const std::int64_t secondOfDay = s.h * 3600 + s.mi * 60 + s.s;
    const std::uint32_t counts[] = {fixedCounts[i % std::size(fixedCounts)], anyCount(random),
                                    anyCount(random) % 100000000u};
    for (std::uint32_t seconds : counts) {
      // The language cycles through the enum values 0, 1 and 2 as the start index and the running
      // count advance, so each language meets many starts.
      const auto language = static_cast<Language>((i + checked) % 3);
      ASSERT_EQ(endText(start, seconds, language).value_or("none"),
                referenceEnd(s.y, s.mo, s.d, secondOfDay, seconds, language))
          << "start " << s.y << "-" << s.mo << "-" << s.d << " " << s.h << ":" << s.mi << ":" << s.s
          << " + " << seconds << " s, language " << static_cast<int>(language);
      ++checked;
    }
  }
  // 1745 starts (600 year and February ends, 73 leap days, 72 month ends, 1000 random) with three
  // counts each make 5235 checks, so this fails only if the lists of starts shrink a long way.
  EXPECT_GT(checked, 3000);
}

// ---------------------------------------------------------------------------------------------
// Planning: the shortest period that lasts long enough

TEST(ShortestPeriodLasting, AroundEachBorder) {
  // 32 free blocks and 4 values per record: 8166 records in the first block, 8191 in each of
  // the 31 others, 262087 records, so a period of P seconds lasts 262087 x P seconds.
  constexpr std::uint64_t kRecords = 8166 + 31 * 8191;
  struct Case {
    const char* name;
    std::int32_t freeBlocks;
    std::int32_t valuesPerRecord;
    std::uint64_t needed;
    std::optional<std::int32_t> expected;
  };
  // Worked example: 7 days is 604800 s; at 292 values per record, 111 + 31 × 112 = 3583 records,
  // so 120 s lasts 429960 s, too short, and 300 s is the answer. With no free block no period
  // lasts, even when nothing is needed, whereas 32 blocks needing nothing give 1 s.
  const Case cases[] = {
      {"nothing needed", 32, 4, 0, 1},
      {"exactly one second's worth", 32, 4, kRecords, 1},
      {"one second more", 32, 4, kRecords + 1, 5},
      {"exactly 5 s worth", 32, 4, 5 * kRecords, 5},
      {"exactly 60 s worth", 32, 4, 60 * kRecords, 60},
      {"one second past 600 s worth", 32, 4, 600 * kRecords + 1, 900},
      {"exactly 900 s worth", 32, 4, 900 * kRecords, 900},
      {"one second past 900 s worth", 32, 4, 900 * kRecords + 1, std::nullopt},
      {"seven days, one value: 1 s lasts 12 days", 32, 1, 7 * 86400, 1},
      {"seven days, 292 values per record", 32, 292, 7 * 86400, 300},
      {"one free block only", 1, 1, 32667 * 20ull, 20},
      {"no free block", 0, 1, 1, std::nullopt},
      {"no free block, nothing needed", 0, 1, 0, std::nullopt},
      {"no value per record", 32, 0, 1, std::nullopt},
      {"a record larger than a block", 32, 40000, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortestPeriodLasting(c.freeBlocks, c.valuesPerRecord, c.needed), c.expected)
        << c.name;
  }
}

TEST(LongestRecordingSeconds, IsTheRecordingAt900Seconds) {
  EXPECT_EQ(longestRecordingSeconds(32, 1), 943599600u);  // 1048444 records of 900 s
  EXPECT_EQ(longestRecordingSeconds(15, 4), 900u * (8166 + 14 * 8191));
  EXPECT_EQ(longestRecordingSeconds(0, 1), 0u);
  // 36500 days of 86400 s is 3153600000 s, which still fits in 32 unsigned bits.
  EXPECT_EQ(daysInSeconds(kMostPlannedDays), 3153600000u);
}

TEST(ShortestPeriodLasting, AgreesWithTheRecordingTimeOfEveryPeriod) {
  // For a spread of needs, the answer lasts long enough and the period below it does not.
  for (std::int32_t values : {1, 3, 7, 292, 1000, 32667}) {
    for (std::int32_t blocks : {1, 2, 15, 32}) {
      // needed runs 1, 10, 37, 118 and so on, about tripling each time, so some twenty needs cover
      // up to a billion seconds.
      for (std::uint64_t needed = 1; needed < 1000000000ull; needed = needed * 3 + 7) {
        const auto period = shortestPeriodLasting(blocks, values, needed);
        const auto lasts = [&](std::int32_t p) {
          return recordingSeconds(blocks, values, p) >= needed;
        };
        // When no period is found, even the longest allowed period must fall short.
        if (!period) {
          EXPECT_FALSE(lasts(900)) << blocks << " blocks, " << values << " values, " << needed;
          continue;
        }
        EXPECT_TRUE(lasts(*period)) << blocks << " blocks, " << values << " values, " << needed;
        const auto at = std::find(kAllowedPeriods.begin(), kAllowedPeriods.end(), *period);
        ASSERT_NE(at, kAllowedPeriods.end());
        // The allowed period just below the answer must fall short, which makes the answer the
        // shortest one; the first allowed period has none below it.
        if (at != kAllowedPeriods.begin()) {
          EXPECT_FALSE(lasts(*(at - 1)))
              << blocks << " blocks, " << values << " values, " << needed;
        }
      }
    }
  }
}

TEST(ReadPlannedDays, WholeDecimalNumbersInRangeOnly) {
  struct Case {
    const char* typed;
    std::optional<std::int32_t> expected;
  };
  // Only plain ASCII digits are accepted, leading zeros included; signs, spaces, exponents,
  // decimal points, values beyond 36500 or beyond int32, and digits from other scripts give no
  // number.
  const Case cases[] = {
      {"1", 1},
      {"36500", 36500},
      {"007", 7},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"36501", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"-7", std::nullopt},
      {"+7", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"$10", std::nullopt},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"\xD9\xA7", std::nullopt},  // an Arabic-Indic seven
  };
  for (const Case& c : cases)
    EXPECT_EQ(readPlannedDays(c.typed), c.expected) << '"' << c.typed << '"';
}

TEST(DaysPlanText, EveryOutcomeInEveryLanguage) {
  // 32 free blocks at one value per record: 1 s lasts 12Days+03:14:04, 5 s 60Days+16:10:20 and
  // 900 s, the longest, 10921Days+07:00:00.
  struct Case {
    std::optional<std::int32_t> days;
    Language language;
    const char* expected;
  };
  // 13 days is 1123200 s, more than the 1048444 s that 1 s lasts, so 5 s is chosen: 5242220 s, 60
  // days and 58220 s, 16:10:20. 10922 days passes the 10921 days that 900 s lasts. An absent, zero
  // or too large day count gets the range hint instead.
  const Case cases[] = {
      {1, kEn, "The shortest period lasting 1 day: 1 s (12Days+03:14:04)."},
      {1, kFr, "La période la plus courte qui dure 1 jour : 1 s (12Jours +03:14:04)."},
      {1, kDe, "Die kürzeste Periode, die 1 Tag reicht: 1 s (12Tages+03:14:04)."},
      {13, kEn, "The shortest period lasting 13 days: 5 s (60Days+16:10:20)."},
      {13, kFr, "La période la plus courte qui dure 13 jours : 5 s (60Jours +16:10:20)."},
      {13, kDe, "Die kürzeste Periode, die 13 Tage reicht: 5 s (60Tages+16:10:20)."},
      {10922, kEn, "No period lasts 10922 days: at most 10921Days+07:00:00 at 900 s."},
      {10922, kDe, "Keine Periode reicht 10922 Tage: höchstens 10921Tages+07:00:00 bei 900 s."},
      {std::nullopt, kEn, "A whole number of days from 1 to 36500."},
      {0, kFr, "Un nombre entier de jours, de 1 à 36500."},
      {36501, kDe, "Eine ganze Zahl von Tagen von 1 bis 36500."},
  };
  for (const Case& c : cases) {
    // planDays takes the days, then the free blocks, then the values per record, in the order the
    // calls in this file pass them.
    EXPECT_EQ(daysPlanText(planDays(c.days, 32, 1), c.language), c.expected)
        << c.days.value_or(-1) << " days, language " << static_cast<int>(c.language);
  }
}

TEST(PlanDays, OneDayWithNoFreeBlockFindsNothing) {
  // With no free block every period lasts zero seconds, so even one day is out of reach and the
  // text reports 0 days at 900 s.
  const DaysPlan plan = planDays(1, 0, 1);
  EXPECT_EQ(plan.outcome, DaysPlan::Outcome::NoneLongEnough);
  EXPECT_EQ(daysPlanText(plan, kEn), "No period lasts 1 day: at most 0Days+00:00:00 at 900 s.");
  const DaysPlan found = planDays(13, 32, 1);
  EXPECT_EQ(found.outcome, DaysPlan::Outcome::Found);
  EXPECT_EQ(found.period, 5);
  EXPECT_EQ(found.seconds, recordingSeconds(32, 1, 5));
}

// ---------------------------------------------------------------------------------------------
// The whole chain, as one tick of URMS at start-up drives it.

TEST(Chain, TickingURMSAtStartUp) {
  // Ticking URMS on 4-wire wiring adds 3 slots to Frequence's 1, giving 4 values per record; 8166
  // + 31 × 8191 = 262087 one-second records, which is 3 days and 2887 s, 00:48:07 past midnight on
  // 4 January 2005 from the default start.
  const std::int32_t r = valuesPerRecord(selection(3, 1, {Frequence, URMS}));
  const std::int32_t f = freeBlocks(kBlocksK306, 0);
  const std::int32_t p = snapPeriod(1);
  const std::uint32_t s = recordingSeconds(f, r, p);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(s, 262087u);
  EXPECT_EQ(durationText(s, kEn).value_or("none"), "3Days+00:48:07");
  EXPECT_EQ(endText(at(2005, 1, 1), s, kEn).value_or("none"), "01/04/05 00:48:07");
}

}  // namespace
