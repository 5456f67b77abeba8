// Tests of the planning answers of the engine: the plan in words and its key, what each one-click
// change would give, where a running recording stands and the calendar reminder's file. The
// expected figures are worked out by hand from the recorder's block sizes (32667 value slots in
// the first free block, 32767 in each further one, no record across two blocks).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/plan.h"
#include "calc/reminder.h"
#include "calc/standing.h"
#include "calc/whatif.h"
#include "lang/language.h"
#include "opening_results.h"
#include "selection.h"

namespace {

using namespace calc;
using lang::Language;
using std::chrono::local_days;
using std::chrono::local_seconds;

constexpr Language kFr = Language::French;
constexpr Language kEn = Language::English;
constexpr Language kDe = Language::German;

// The result is a wall-clock time with no time zone attached. Hours, minutes and seconds are added
// to the day, so out-of-range values roll over rather than fail.
local_seconds at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return local_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
         std::chrono::minutes{mi} + std::chrono::seconds{s};
}

// These tests take the K306 and K304 from the first two entries of kDeviceTypes, in that order.
const DeviceType* const kK306 = &kDeviceTypes[0];
const DeviceType* const kK304 = &kDeviceTypes[1];

// A survey plan: single-phase, versions 1.4, Frequence and URMS with the odd ranks 1 to 49 of
// Harm1, every 60 s. One record takes 1 + 1 + 25 = 27 slots: 1209 records in the first block and
// 1213 in each further one, 38812 records, 2328720 s.
Plan surveyPlan() { return {kK306, 0, selection(0, 0, {Frequence, URMS}, group(1, 49, true)), 60}; }

// ---------------------------------------------------------------------------------------------
// The plan in words, and its key

TEST(SettingsText, NamesEverySettingInTheLanguage) {
  struct Case {
    const char* name;
    Plan plan;
    Language language;
    const char* expected;
  };
  // Wiring and firmware -1 mean none is selected, and no quantity is ticked. Both harmonic groups
  // are on: Harm1 with odd ranks 1 to 49, Harm2 with all ranks 0 to 50.
  const Plan other{kK304, 20, selection(-1, -1, {}, group(1, 49, true), group(0, 50)), 60};
  const Case cases[] = {
      {"start-up, English", Plan{}, kEn,
       "K306, 0 % used; Three-phase 4 wire; Versions 1.5 and later; recorded: Frequence; "
       "period 1 s"},
      {"start-up, French", Plan{}, kFr,
       "K306, 0 % occupés ; Triphasé 4 fils ; Versions 1.5 et supérieur ; enregistré : "
       "Frequence ; période 1 s"},
      {"start-up, German", Plan{}, kDe,
       "K306, 0 % belegt; Dreiphasig 4 Leiter; Versionen 1.5 und höhere; aufgezeichnet: "
       "Frequence; Periode 1 s"},
      {"nothing selected, both groups on, English", other, kEn,
       "K304, 20 % used; no wiring; no firmware generation; recorded: nothing; Harm1 odd ranks 1 "
       "to 49; Harm2 ranks 0 to 50; period 60 s"},
      {"nothing selected, both groups on, German", other, kDe,
       "K304, 20 % belegt; keine Verdrahtung; keine Firmware-Generation; aufgezeichnet: nichts; "
       "Harm1 ungerade Ordnungen 1 bis 49; Harm2 Ordnungen 0 bis 50; Periode 60 s"},
      {"quantities in the order of their boxes, French", surveyPlan(), kFr,
       "K306, 0 % occupés ; Monophasé ; Versions 1.4 et inférieur ; enregistré : Frequence, URMS ; "
       "Harm1 rangs impairs 1 à 49 ; période 60 s"},
  };
  // The French settings text puts a space before ';' and ':', while English and German do not.
  for (const Case& c : cases) EXPECT_EQ(settingsText(c.plan, c.language), c.expected) << c.name;
}

TEST(PlanKey, NamesTheSettingsAndNothingElse) {
  // The key fields, in order, are: type, used %, wiring, firmware, the quantity set, Harm1, Harm2
  // and the period. The quantity set is five hex digits: Frequence alone gives 00001, Frequence
  // with URMS gives 00003, and all twenty give FFFFF.
  EXPECT_EQ(planKey(Plan{}), "K306_0_three4_1.5_00001_off_off_1");
  EXPECT_EQ(planKey(surveyPlan()), "K306_0_single_1.4_00003_1-49-odd_off_60");
  Plan every{kK304, 100, selection(-1, -1, {}, group(0, 50), group(7, 7, true)), 900};
  // fill turns every quantity on, so the key shows the full FFFFF set.
  every.selection.quantities.fill(true);
  EXPECT_EQ(planKey(every), "K304_100_none_none_FFFFF_0-50_7-7-odd_900");

  // Every plan one click away, and a few more, has a key of its own.
  std::vector<Plan> plans = {Plan{}, surveyPlan(), every};
  // Each plan starts from the start-up plan and toggles one quantity. For q = 0 this turns
  // Frequence off and leaves nothing recorded, which must still have its own key.
  for (int q = 0; q < QuantityCount; ++q) {
    Plan p;
    p.selection.quantities[static_cast<std::size_t>(q)] ^= true;
    plans.push_back(p);
  }
  for (const HarmonicGroup& g : {group(0, 50), group(0, 50, true), group(5, 5), group(0, 49)}) {
    Plan p1;
    p1.selection.harm1 = g;
    Plan p2;
    p2.selection.harm2 = g;
    plans.insert(plans.end(), {p1, p2});
  }
  // The start-up plan's own period is skipped, because that plan is already in the list and would
  // share its key.
  for (const std::int32_t period : kAllowedPeriods)
    if (period != Plan{}.period) plans.push_back({kK306, 0, kStartSelection, period});
  for (const std::int32_t used : {1, 10, 99}) plans.push_back({kK306, used, kStartSelection, 1});
  // The loops stop short of wiring 3 and firmware 1. With Frequence alone, that pair is the
  // start-up plan ("three4_1.5_00001"), already in the list.
  for (int w = -1; w < 3; ++w) plans.push_back({kK306, 0, selection(w, 1, {Frequence}), 1});
  for (int f = -1; f < 1; ++f) plans.push_back({kK306, 0, selection(3, f, {Frequence}), 1});
  plans.push_back({kK304, 0, kStartSelection, 1});
  std::set<std::string> keys;
  for (const Plan& p : plans) {
    const std::string key = planKey(p);
    // insert returns false in second when the key is already in the set, which means two different
    // plans gave the same key.
    EXPECT_TRUE(keys.insert(key).second) << "two plans share " << key;
    // Keys may hold only ASCII letters, digits, '_', '-' and '.', so one can be used as a word
    // inside another identifier, such as the calendar UID.
    EXPECT_EQ(
        key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-."),
        std::string::npos)
        << key;
  }
}

// ---------------------------------------------------------------------------------------------
// What each choice costs

struct Row {
  const char* control;
  const char* choice;
  const char* value;
  std::uint32_t seconds;
  const char* difference;
};

// Each difference is checked against the row's seconds minus the plan's own seconds, computed
// independently. A positive difference means a longer recording. For example, Frequence unticked
// on the start-up plan gives 0 - 1048444 = -1048444 s, shown as "−12Days+03:14:04".
void expectRows(const Plan& plan, Language language, const std::vector<Row>& expected,
                const char* name) {
  const std::vector<WhatIf> rows = whatIfs(plan, language);
  ASSERT_EQ(rows.size(), expected.size()) << name;
  // The plan's own duration is taken from recordingSecondsOf, not from the rows, so a row cannot
  // hide a wrong baseline.
  const std::uint32_t own = recordingSecondsOf(plan);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WhatIf& r = rows[i];
    const Row& e = expected[i];
    EXPECT_EQ(r.control, e.control) << name << ", row " << i;
    EXPECT_EQ(r.choice, e.choice) << name << ", row " << i;
    EXPECT_EQ(r.value, e.value) << name << ", row " << i;
    EXPECT_EQ(r.seconds, e.seconds) << name << ", row " << i << " " << e.control;
    EXPECT_EQ(r.difference, static_cast<std::int64_t>(e.seconds) - own) << name << ", row " << i;
    EXPECT_EQ(differenceText(r.difference, language), e.difference) << name << ", row " << i;
  }
}

// From the start-up plan (1048444 s): a per-phase quantity makes 4 slots a record (262087 s),
// VUNB or AUNB 2 (524206 s), ARMS 5 on three-phase 4 wire with versions 1.5 (209676 s), W, VAR or
// VA 7 (149777 s), a harmonic group of 51 ranks on three phases 154 (212 records a block, 6784 s).
TEST(WhatIfs, FromTheStartUpPlan) {
  // 262087 - 1048444 = -786357 s. That is 9 days (777600 s) and 8757 s, which is 02:25:57.
  const char* perPhase = "−9Days+02:25:57";
  // The rows come in a fixed order: the twenty quantity boxes in box order, the four harmonic
  // rows, then the periods, wirings, firmwares and the other type. An odd-only box changes nothing
  // while its group is off. Only the next longer period, 5, is offered from 1 s.
  expectRows(Plan{}, kEn,
             {
                 {"cbFrequence", "Frequence", "unticked", 0, "−12Days+03:14:04"},
                 {"cbURMS", "URMS", "ticked", 262087, perPhase},
                 {"cbUTHD", "UTHD", "ticked", 262087, perPhase},
                 {"cbUCF", "UCF", "ticked", 262087, perPhase},
                 {"cbVRMS", "VRMS", "ticked", 262087, perPhase},
                 {"cbVTHD", "VTHD", "ticked", 262087, perPhase},
                 {"cbAKF", "AKF", "ticked", 262087, perPhase},
                 {"cbVUNB", "VUNB", "ticked", 524206, "−6Days+01:37:18"},
                 {"cbVFLK", "VFLK", "ticked", 262087, perPhase},
                 {"cbARMS", "ARMS", "ticked", 209676, "−9Days+16:59:28"},
                 {"cbATHD", "ATHD", "ticked", 262087, perPhase},
                 {"cbACF", "ACF", "ticked", 262087, perPhase},
                 {"cbAUNB", "AUNB", "ticked", 524206, "−6Days+01:37:18"},
                 {"cbVKF", "VKF", "ticked", 262087, perPhase},
                 {"cbW", "W", "ticked", 149777, "−10Days+09:37:47"},
                 {"cbVAR", "VAR", "ticked", 149777, "−10Days+09:37:47"},
                 {"cbVA", "VA", "ticked", 149777, "−10Days+09:37:47"},
                 {"cbPF", "PF", "ticked", 262087, perPhase},
                 {"cbDPF", "DPF", "ticked", 262087, perPhase},
                 {"cbTAN", "TAN", "ticked", 262087, perPhase},
                 {"cbHarm1", "Harm1", "ticked", 6784, "−12Days+01:21:00"},
                 {"cbHarm1OddOnly", "Harm1 odd only", "ticked", 1048444, "no change"},
                 {"cbHarm2", "Harm2", "ticked", 6784, "−12Days+01:21:00"},
                 {"cbHarm2OddOnly", "Harm2 odd only", "ticked", 1048444, "no change"},
                 {"csPINePeriode", "Period in seconds", "5", 5242220, "+48Days+12:56:16"},
                 {"cbCABLAGE", "Wiring", "Single-phase", 1048444, "no change"},
                 {"cbCABLAGE", "Wiring", "Two-phase", 1048444, "no change"},
                 {"cbCABLAGE", "Wiring", "Three-phase 3 wire", 1048444, "no change"},
                 {"cbVersion", "Firmware", "Versions 1.4 and lower", 1048444, "no change"},
                 {"bChangerDeType", "Type", "K304", 491405, "−6Days+10:43:59"},
             },
             "start-up plan");
}

// From the survey plan (27 slots, 2328720 s): Frequence off leaves 26 slots (1256 and 1260
// records, 2418960 s); the odd-only box off counts 49 ranks (51 slots: 640 and 642 records,
// 1232520 s); 20 s and 120 s are the periods on either side; two phases make 1 + 2 + 50 = 53 slots
// (616 and 618 records, 1186440 s), three 1 + 3 + 75 = 79 (413 and 414 records, 794820 s);
// versions 1.5 change nothing without ARMS; the K304's 15 blocks hold 1209 + 14 x 1213 records
// (1091460 s). In French.
TEST(WhatIfs, FromASurveyPlanInFrench) {
  // The survey plan runs on a K306 of 32 blocks: 1209 + 31 x 1213 = 38812 records of 60 s.
  const std::vector<WhatIf> rows = whatIfs(surveyPlan(), kFr);
  // The rows are 20 quantities, 4 harmonic rows, 2 periods, the 3 wirings other than the selected
  // one, the other firmware and the other type: 31 rows.
  ASSERT_EQ(rows.size(), 20u + 4u + 2u + 3u + 1u + 1u);
  struct Case {
    std::size_t row;
    Row expected;
  };
  // Only the rows whose figures the comment above works out are checked, by their index in the 31.
  const Case cases[] = {
      {0, {"cbFrequence", "Frequence", "décoché", 2418960, "+1Jours +01:04:00"}},
      {21,
       {"cbHarm1OddOnly", "Harm1 impaires seulement", "décoché", 1232520, "−12Jours +16:30:00"}},
      {24, {"csPINePeriode", "Période en secondes", "20", 776240, "−17Jours +23:14:40"}},
      {25, {"csPINePeriode", "Période en secondes", "120", 4657440, "+26Jours +22:52:00"}},
      {26, {"cbCABLAGE", "Câblage", "Diphasé", 1186440, "−13Jours +05:18:00"}},
      {28, {"cbCABLAGE", "Câblage", "Triphasé 4 fils", 794820, "−17Jours +18:05:00"}},
      {29,
       {"cbVersion", "Version du micrologiciel", "Versions 1.5 et supérieur", 2328720,
        "aucun changement"}},
      {30, {"bChangerDeType", "Type", "K304", 1091460, "−14Jours +07:41:00"}},
  };
  for (const Case& c : cases) {
    const WhatIf& r = rows[c.row];
    EXPECT_EQ(r.control, c.expected.control) << "row " << c.row;
    EXPECT_EQ(r.choice, c.expected.choice) << "row " << c.row;
    EXPECT_EQ(r.value, c.expected.value) << "row " << c.row;
    EXPECT_EQ(r.seconds, c.expected.seconds) << "row " << c.row;
    EXPECT_EQ(differenceText(r.difference, kFr), c.expected.difference) << "row " << c.row;
  }
}

// The rows offered follow the plan: no shorter period than 1 s nor longer than 900 s, every wiring
// and firmware when none is selected, the other device type.
TEST(WhatIfs, OnlyTheChoicesOneClickMakes) {
  // The cases pin which periods, wirings, firmwares and types are offered, rather than their
  // figures.
  struct Case {
    const char* name;
    Plan plan;
    std::vector<std::string> values;  // of the rows after the harmonic groups
  };
  const Case cases[] = {
      {"longest period",
       {kK306, 0, kStartSelection, 900},
       {"600", "Single-phase", "Two-phase", "Three-phase 3 wire", "Versions 1.4 and lower",
        "K304"}},
      {"no wiring, no firmware, K304",
       {kK304, 0, selection(-1, -1, {URMS}), 300},
       {"120", "600", "Single-phase", "Two-phase", "Three-phase 3 wire", "Three-phase 4 wire",
        "Versions 1.4 and lower", "Versions 1.5 and later", "K306"}},
  };
  for (const Case& c : cases) {
    const std::vector<WhatIf> rows = whatIfs(c.plan, kEn);
    std::vector<std::string> values;
    // Index 24 is the first row after the 20 quantity rows and the 4 harmonic rows. Everything
    // from there on is a period, wiring, firmware or type row.
    for (std::size_t i = 24; i < rows.size(); ++i) values.push_back(rows[i].value);
    EXPECT_EQ(values, c.values) << c.name;
  }
}

// Below one whole day only the sign and hh:mm:ss are shown. From 86400 s the day count is added in
// the language's word, and zero becomes a sentence. The negative sign is the '−' character, not an
// ASCII hyphen. For example, 187200 s = 2 x 86400 + 14400 gives "+2Days+04:00:00".
TEST(DifferenceText, SignDaysWhenAWholeDayAndTheLanguagesWords) {
  struct Case {
    std::int64_t difference;
    Language language;
    const char* expected;
  };
  // 4294967295, the largest uint32, is 49710 days and 23295 s, which is 06:28:15. This shows the
  // full range of a recording's seconds can be written.
  const Case cases[] = {
      {0, kEn, "no change"},
      {0, kFr, "aucun changement"},
      {0, kDe, "keine Änderung"},
      {1, kEn, "+00:00:01"},
      {-11400, kEn, "−03:10:00"},
      {-86399, kDe, "−23:59:59"},
      {86400, kEn, "+1Days+00:00:00"},
      {187200, kEn, "+2Days+04:00:00"},
      {187200, kFr, "+2Jours +04:00:00"},
      {-187200, kDe, "−2Tages+04:00:00"},
      {943599600, kEn, "+10921Days+07:00:00"},
      {-943599600, kFr, "−10921Jours +07:00:00"},
      {4294967295, kEn, "+49710Days+06:28:15"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(differenceText(c.difference, c.language), c.expected) << c.difference;
}

// ---------------------------------------------------------------------------------------------
// Where a running recording stands

TEST(StandingAfter, RecordedUsedAndLeft) {
  using State = Standing::State;
  // elapsed is seconds since the start and may be negative or very large. used is the memory share
  // already taken, in percent, before the recording.
  struct Case {
    const char* name;
    std::uint32_t seconds;
    std::int32_t period;
    std::int32_t used;
    std::int64_t elapsed;
    Standing expected;
  };
  // The start-up plan's recording time. A case name below gives it as 1048444 at 1 s per record.
  const std::uint32_t s = opening::kSeconds;
  // The share counts whole records only and is rounded down: used + (100 - used) x records / all
  // records. For example, 60000 s at 60 s with 50 % used and 30000 s elapsed gives 500 of 1000
  // records, so 50 + 25 = 75. Recorded and left stay in seconds. The share is capped at 100.
  const Case cases[] = {
      {"a second before the start", s, 1, 0, -1, {State::NotBegun, 0, s, 0}},
      {"long before the start, memory partly used",
       s,
       1,
       40,
       -1000000,
       {State::NotBegun, 0, s, 40}},
      {"at the start", s, 1, 0, 0, {State::Recording, 0, s, 0}},
      {"four days in: 345600 of 1048444 records, 32.96 %",
       s,
       1,
       0,
       345600,
       {State::Recording, 345600, s - 345600, 32}},
      {"a second before the end: 99 %, never 100 before full",
       s,
       1,
       0,
       s - 1,
       {State::Recording, s - 1, 1, 99}},
      {"at the end", s, 1, 0, s, {State::Full, s, 0, 100}},
      {"long after", s, 1, 0, 100000000000, {State::Full, s, 0, 100}},
      {"half used at the start, no whole record yet",
       60000,
       60,
       50,
       59,
       {State::Recording, 59, 59941, 50}},
      {"half used, half the records", 60000, 60, 50, 30000, {State::Recording, 30000, 30000, 75}},
      {"half used, one record short", 60000, 60, 50, 59999, {State::Recording, 59999, 1, 99}},
      {"a share above 100 counts as 100", 60000, 60, 250, -5, {State::NotBegun, 0, 60000, 100}},
      {"a recording of no time is full from its start", 0, 1, 30, 0, {State::Full, 0, 0, 100}},
      {"and not begun before it", 0, 1, 30, -1, {State::NotBegun, 0, 0, 30}},
  };
  for (const Case& c : cases) {
    // Each case's inputs and all four fields of the answer are checked, so a right state with a
    // wrong share still fails.
    const Standing got = standingAfter(c.seconds, c.period, c.used, c.elapsed);
    EXPECT_EQ(got.state, c.expected.state) << c.name;
    EXPECT_EQ(got.recorded, c.expected.recorded) << c.name;
    EXPECT_EQ(got.left, c.expected.left) << c.name;
    EXPECT_EQ(got.usedPercent, c.expected.usedPercent) << c.name;
  }
}

TEST(StandingText, OneSentenceInEachLanguage) {
  using State = Standing::State;
  // These standings match the start-up plan four days in, before it begins, and once full.
  const Standing recording{State::Recording, 345600, 702844, 32};
  const Standing notBegun{State::NotBegun, 0, 1048444, 0};
  const Standing full{State::Full, 1048444, 0, 100};
  struct Case {
    Standing standing;
    Language language;
    const char* expected;
  };
  const Case cases[] = {
      {recording, kEn,
       "Recorded so far: 4Days+00:00:00, 32 % of the memory used, 8Days+03:14:04 left; the memory "
       "fills on 01/13/05 03:14:04."},
      {recording, kFr,
       "Enregistré jusqu'ici : 4Jours +00:00:00, 32 % de la mémoire occupée, reste 8Jours "
       "+03:14:04 ; la mémoire sera pleine le 01/13/05 03:14:04."},
      {recording, kDe,
       "Bisher aufgezeichnet: 4Tages+00:00:00, 32 % des Speichers belegt, noch 8Tages+03:14:04; "
       "der Speicher ist am 01/13/05 03:14:04 voll."},
      {notBegun, kEn, "The recording has not begun: it starts on 01/01/05 00:00:00."},
      {notBegun, kDe,
       "Die Aufzeichnung hat noch nicht begonnen: sie beginnt am 01/01/05 00:00:00."},
      {full, kFr, "La mémoire est pleine depuis le 01/13/05 03:14:04."},
      {full, kEn, "The memory is full since 01/13/05 03:14:04."},
  };
  for (const Case& c : cases) {
    // The start and full dates are passed as finished text. standingText only places them and does
    // not format or check them.
    EXPECT_EQ(standingText(c.standing, "01/01/05 00:00:00", "01/13/05 03:14:04", c.language),
              c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The calendar reminder

std::string leadTimesText(const std::optional<std::vector<LeadTime>>& times) {
  // "refused" stands for nullopt and "none" for an accepted empty list, so the two outcomes stay
  // apart in the expected strings.
  if (!times) return "refused";
  std::string text;
  for (const LeadTime& t : *times) {
    if (!text.empty()) text += ',';
    text += std::to_string(t.amount) + (t.unit == LeadTime::Unit::Days    ? "d"
                                        : t.unit == LeadTime::Unit::Hours ? "h"
                                                                          : "m");
  }
  return text.empty() ? "none" : text;
}

TEST(ReadLeadTimes, WholeDaysHoursOrMinutes) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // Each lead time is a plain decimal count followed by a lowercase d, h or m, separated by single
  // commas with no spaces. Repeats of the same duration are dropped, so "1d,24h,1440m" keeps only
  // 1d, and the order is kept. The cap is 36500 days (876000 h, 52560000 m). At most ten distinct
  // times are allowed. A list is refused if any entry is, as with the trailing "60s".
  const Case cases[] = {
      {"1d", "1d"},
      {"1d,2h", "1d,2h"},
      {"30m,2h,1d", "30m,2h,1d"},
      {"007h", "7h"},
      {"0m", "0m"},
      {"", "none"},
      {"1d,24h,1440m,2h,120m", "1d,2h"},
      {"36500d", "36500d"},
      {"876000h", "876000h"},
      {"52560000m", "52560000m"},
      {"1m,2m,3m,4m,5m,6m,7m,8m,9m,10m", "1m,2m,3m,4m,5m,6m,7m,8m,9m,10m"},
      {"1m,2m,3m,4m,5m,6m,7m,8m,9m,10m,1m,60s", "refused"},
      {"1m,2m,3m,4m,5m,6m,7m,8m,9m,10m,11m", "refused"},
      {"1m,2m,3m,4m,5m,6m,7m,8m,9m,10m,1m", "1m,2m,3m,4m,5m,6m,7m,8m,9m,10m"},
      {"36501d", "refused"},
      {"876001h", "refused"},
      {"52560001m", "refused"},
      {"4294967297d", "refused"},
      {"1", "refused"},
      {"d", "refused"},
      {"1D", "refused"},
      {"1w", "refused"},
      {"60s", "refused"},
      {"-1d", "refused"},
      {"+1d", "refused"},
      {"1.5d", "refused"},
      {" 1d", "refused"},
      {"1d ", "refused"},
      {"1 d", "refused"},
      {"1d2h", "refused"},
      {"1d,", "refused"},
      {",1d", "refused"},
      {"1d,,2h", "refused"},
      {",", "refused"},
      {"1d;2h", "refused"},
  };
  // The whole parsed list is compared through leadTimesText, so order, units and the refusal all
  // count.
  for (const Case& c : cases) EXPECT_EQ(leadTimesText(readLeadTimes(c.text)), c.expected) << c.text;
}

TEST(IsPlanLink, AnHttpAddressOfPrintableAscii) {
  struct Case {
    std::string link;
    bool expected;
  };
  const Case cases[] = {
      {"https://atelierohmique.example/calcul-k306/?cbURMS=1&csPINePeriode=60", true},
      {"http://127.0.0.1:8306/?note=Substation%20North%0Akey", true},
      {"https://x/" + std::string(3990, 'a'), true},
      {"https://x/" + std::string(3991, 'a'), false},
      {"", false},
      {"ftp://example/", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example/", false},
      {"https://example/a b", false},
      {"https://example/\r\nBEGIN:VEVENT", false},
      {"https://example/\x7F", false},
      {"https://example/\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPlanLink(c.link), c.expected) << c.link;
}

// The reminder of the start-up plan from 1 January 2005 00:00:00 in UTC, made on 15 December 2026
// at 10:00 UTC, with two alarms: exactly this file.
Reminder startUpReminder() {
  // The start is given twice: as a wall-clock time for the texts, and as a UTC moment in seconds
  // for DTSTART. The tests move the two together.
  Reminder r;
  r.language = kEn;
  r.start = at(2005, 1, 1);
  r.startMoment = 1104537600;
  // The full time on the wall clock is the start plus 1048444 s, or 12 days 03:14:04. It matches
  // the recorder's end, so no change of clocks is reported.
  r.fullWallClock = at(2005, 1, 13, 3, 14, 4);
  r.stampMoment = 1797328800;
  r.leadTimes = {{1, LeadTime::Unit::Days}, {2, LeadTime::Unit::Hours}};
  return r;
}

TEST(CalendarFile, TheStartUpPlansReminder) {
  // The fault must be None before the text is compared, because a faulted file has empty text.
  const CalendarFile file = calendarFile(startUpReminder());
  ASSERT_EQ(file.fault, ReminderFault::None);
  // The expected text shows the form: lines end in CRLF, and long lines are folded at 75 octets
  // with a leading space. Commas and semicolons in text are escaped with a backslash, and line
  // breaks become \n. Each lead time gives one VALARM whose trigger is a negative duration.
  EXPECT_EQ(file.text,
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//calcul K306//Recording reminder//EN\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "METHOD:PUBLISH\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:K306_0_three4_1.5_00001_off_off_1_20050101T000000@calcul-k306\r\n"
            "DTSTAMP:20261215T100000Z\r\n"
            "DTSTART:20050113T031404Z\r\n"
            "SUMMARY;LANGUAGE=en:K306 memory full\r\n"
            "DESCRIPTION;LANGUAGE=en:Settings: K306\\, 0 % used\\; Three-phase 4 wire\\; Ve\r\n"
            " rsions 1.5 and later\\; recorded: Frequence\\; period 1 s\\nStart: 01/01/05 0\r\n"
            " 0:00:00\\nDuration: 12Days+03:14:04\\nMemory full (recorder's clock): 01/13/\r\n"
            " 05 03:14:04\r\n"
            "TRANSP:TRANSPARENT\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "DESCRIPTION:K306 memory full\r\n"
            "TRIGGER:-P1D\r\n"
            "END:VALARM\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "DESCRIPTION:K306 memory full\r\n"
            "TRIGGER:-PT2H\r\n"
            "END:VALARM\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

// The file's content lines unfolded, each checked to end in CRLF, to fit in 75 octets and to
// hold no control character: a value can only be what its line holds.
std::vector<std::string> contentLines(const std::string& file) {
  // Physical lines are checked before they are unfolded, so the 75-octet limit and the
  // control-byte ban hold for each line as written in the file.
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < file.size()) {
    const std::size_t end = file.find("\r\n", from);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CRLF at byte " << from;
      break;
    }
    const std::string physical = file.substr(from, end - from);
    EXPECT_LE(physical.size(), 75u) << physical;
    for (const char c : physical)
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << physical;
    // A line that starts with a space continues the one before it. The space is removed and the
    // rest is appended. A leading space on the very first line is kept as it is.
    if (!physical.empty() && physical[0] == ' ' && !lines.empty())
      lines.back() += physical.substr(1);
    else
      lines.push_back(physical);
    // Skipping the two CRLF bytes puts from at the start of the next physical line. A file not
    // ending in CRLF is reported by the failure above.
    from = end + 2;
  }
  return lines;
}

// The unfolded line of property `name` ("DESCRIPTION;LANGUAGE=fr"), or the empty text.
std::string property(const std::vector<std::string>& lines, const std::string& name) {
  // The whole "name:" must match at the start, so "DESCRIPTION;LANGUAGE=fr" never matches an
  // alarm's plain "DESCRIPTION:" line. The first match wins.
  for (const std::string& line : lines)
    if (line.starts_with(name + ":")) return line.substr(name.size() + 1);
  return {};
}

TEST(CalendarFile, ANoteOrALinkStaysInsideItsProperty) {
  Reminder r = startUpReminder();
  r.language = kFr;
  // The note holds a semicolon, a comma, a backslash and line breaks followed by text shaped like
  // calendar lines. It must all end up escaped inside the summary and description.
  r.note = "Poste Nord; armoire 3, clé \\ l'accueil\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:x";
  // The link is printable ASCII, so it passes isPlanLink. Its percent-encoded CR LF stays as
  // literal text.
  r.link = "https://atelierohmique.example/calcul-k306/?note=a%0D%0AEND:VEVENT";
  const CalendarFile file = calendarFile(r);
  ASSERT_EQ(file.fault, ReminderFault::None);
  const std::vector<std::string> lines = contentLines(file.text);
  int events = 0;
  int summaries = 0;
  for (const std::string& line : lines) {
    // Exactly one VEVENT and one SUMMARY line show that the note's "BEGIN:VEVENT" and "SUMMARY:x"
    // stayed inside an escaped value.
    events += line == "BEGIN:VEVENT" ? 1 : 0;
    summaries += line.starts_with("SUMMARY") ? 1 : 0;
  }
  EXPECT_EQ(events, 1);
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(property(lines, "SUMMARY;LANGUAGE=fr"),
            "Mémoire du K306 pleine : Poste Nord\\; armoire 3\\, clé \\\\ l'accueil");
  EXPECT_EQ(property(lines, "DESCRIPTION;LANGUAGE=fr"),
            "Réglages : K306\\, 0 % occupés \\; Triphasé 4 fils \\; Versions 1.5 et supérieur "
            "\\; enregistré : Frequence \\; période 1 s\\nDébut : 01/01/05 00:00:00\\nDurée : "
            "12Jours +03:14:04\\nMémoire pleine (horloge de l'enregistreur) : 13/01/05 "
            "03:14:04\\nSite et notes : Poste Nord\\; armoire 3\\, clé \\\\ l'accueil\\nEND:"
            "VEVENT\\nBEGIN:VEVENT\\nSUMMARY:x\\nPlan : "
            "https://atelierohmique.example/calcul-k306/?note=a%0D%0AEND:VEVENT");
}

// The same plan from the same start is the same event, whatever the language, note, alarms or
// the time the file is made; any one-click change or another start is another.
TEST(CalendarFile, TheSamePlanGivesTheSameUid) {
  // The UID is read from the unfolded lines, so a fold inside it does not matter.
  const auto uidOf = [](const Reminder& r) {
    return property(contentLines(calendarFile(r).text), "UID");
  };
  const Reminder base = startUpReminder();
  const std::string uid = uidOf(base);
  ASSERT_FALSE(uid.empty());
  // Language, note, link, stamp and alarms all change here, but none of them may change the UID.
  Reminder same = base;
  same.language = kDe;
  same.note = "Umspannwerk";
  same.link = "https://atelierohmique.example/calcul-k306/";
  same.stampMoment += 86400;
  same.leadTimes = {};
  EXPECT_EQ(uidOf(same), uid);

  std::set<std::string> uids{uid};
  Reminder later = base;
  // Both start fields move by one second, keeping the wall-clock start and the UTC moment
  // consistent.
  later.start += std::chrono::seconds{1};
  later.startMoment += 1;
  EXPECT_TRUE(uids.insert(uidOf(later)).second);
  // q starts at 1 because Frequence (q = 0) is already on in the start-up plan. Setting it true
  // again would change nothing.
  for (int q = 1; q < QuantityCount; ++q) {
    Reminder other = base;
    other.plan.selection.quantities[static_cast<std::size_t>(q)] = true;
    EXPECT_TRUE(uids.insert(uidOf(other)).second) << q;
  }
  Reminder other = base;
  other.plan.period = 60;
  EXPECT_TRUE(uids.insert(uidOf(other)).second);
  other = base;
  other.plan.deviceType = kK304;
  EXPECT_TRUE(uids.insert(uidOf(other)).second);
}

TEST(CalendarFile, TheMomentAndAlarms) {
  struct Case {
    const char* name;
    Plan plan;
    std::int64_t startMoment;
    std::vector<LeadTime> leadTimes;
    const char* dtstart;
    std::vector<std::string> triggers;
  };
  // 900 s x 1048444 = 943599600 s, or 10921 days 07:00:00, so the memory fills on 26 November 2034
  // at 07:00 UTC. A zero lead time gives the trigger PT0S. Minutes are not turned into hours, so
  // 90 m stays PT90M.
  const Case cases[] = {
      {"the longest recording, from 1 January 2005",
       {kK306, 0, kStartSelection, 900},
       1104537600,
       {{0, LeadTime::Unit::Minutes}, {36500, LeadTime::Unit::Days}, {90, LeadTime::Unit::Minutes}},
       "20341126T070000Z",
       {"PT0S", "-P36500D", "-PT90M"}},
      {"no alarm, 2328720 s (26 days 22:52:00) from 19 March 2026 23:00 UTC",
       surveyPlan(),
       1773961200,
       {},
       "20260415T215200Z",
       {}},
  };
  for (const Case& c : cases) {
    Reminder r = startUpReminder();
    r.plan = c.plan;
    r.startMoment = c.startMoment;
    // With no full wall-clock time given, only the UTC moment and the plan's seconds decide
    // DTSTART.
    r.fullWallClock.reset();
    r.leadTimes = c.leadTimes;
    const std::vector<std::string> lines = contentLines(calendarFile(r).text);
    EXPECT_EQ(property(lines, "DTSTART"), c.dtstart) << c.name;
    std::vector<std::string> triggers;
    for (const std::string& line : lines)
      if (line.starts_with("TRIGGER:")) triggers.push_back(line.substr(8));
    EXPECT_EQ(triggers, c.triggers) << c.name;
  }
}

// When a change of the clocks falls within the recording, the local time at which the memory
// fills differs from the end on the recorder's clock: the description gives both.
TEST(CalendarFile, AChangeOfTheClocksIsSaid) {
  Reminder r = startUpReminder();
  r.language = kDe;
  // This is one hour later than the end on the recorder's clock, as a change of clocks during the
  // recording would make it. The description must then add the local time.
  r.fullWallClock = at(2005, 1, 13, 4, 14, 4);
  const std::string description =
      property(contentLines(calendarFile(r).text), "DESCRIPTION;LANGUAGE=de");
  EXPECT_TRUE(description.ends_with(
      "Speicher voll (Uhr des Schreibers): 13/01/05 03:14:04\\nWährend der Aufzeichnung wird die "
      "Uhr umgestellt: in Ortszeit ist der Speicher am 13/01/05 04:14:04 voll."))
      << description;
}

TEST(CalendarFile, NoFileForARecordingOfNoTimeOrAHostileText) {
  struct Case {
    const char* name;
    Plan plan;
    std::string note;
    std::string link;
    ReminderFault fault;
    text::NoteFault noteFault;
  };
  // Both "nothing recorded" cases, no quantity ticked and memory already 100 % used, give the same
  // fault. A link fault leaves the note fault at None. A note longer than 300 bytes is refused.
  const Case cases[] = {
      {"nothing recorded",
       {kK306, 0, selection(3, 1, {}), 1},
       "",
       "",
       ReminderFault::NothingRecorded,
       text::NoteFault::None},
      {"no free block",
       {kK306, 100, kStartSelection, 1},
       "",
       "",
       ReminderFault::NothingRecorded,
       text::NoteFault::None},
      {"a carriage return", Plan{}, "a\r\nBEGIN:VALARM", "", ReminderFault::Note,
       text::NoteFault::Control},
      {"an escape", Plan{}, "\x1B]0;x\x07", "", ReminderFault::Note, text::NoteFault::Control},
      {"not UTF-8", Plan{}, "\xFF", "", ReminderFault::Note, text::NoteFault::NotUtf8},
      {"too long", Plan{}, std::string(301, 'n'), "", ReminderFault::Note,
       text::NoteFault::TooLong},
      {"a link with a line break", Plan{}, "", "https://x/\r\nEND:VCALENDAR", ReminderFault::Link,
       text::NoteFault::None},
      {"a link that is no address", Plan{}, "", "javascript:alert(1)", ReminderFault::Link,
       text::NoteFault::None},
  };
  for (const Case& c : cases) {
    Reminder r = startUpReminder();
    r.plan = c.plan;
    r.note = c.note;
    r.link = c.link;
    const CalendarFile file = calendarFile(r);
    EXPECT_EQ(file.fault, c.fault) << c.name;
    EXPECT_EQ(file.noteFault, c.noteFault) << c.name;
    // Whatever the fault, no partial file is returned.
    EXPECT_EQ(file.text, "") << c.name;
  }
}

}  // namespace
