// The capacity engine alone: from the window's inputs to the duration and end date texts, the
// reading of a typed start date, and the planning answers the page computes after each change
// (what each choice costs) or on a click (the calendar reminder). No widget is involved.
#include "calc/capacity.h"
#include "calc/plan.h"
#include "calc/reminder.h"
#include "calc/whatif.h"
#include "dates/startdate.h"
#include "tests/selection.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

struct Inputs {
  calc::RecordSelection selection;
  std::int32_t memoryBlocks;
  std::int32_t usedPercent;
  std::int32_t periodSeconds;
  int language;
};

// A few recordings a user plans, from the window's opening state to a heavy one, in every
// language, so that no branch of the text formatting is left out.
const std::array<Inputs, 4>& plannedRecordings() {
  using namespace calc;
  static const std::array<Inputs, 4> plans{{
      // The window's opening state with URMS ticked.
      {selection(3, 1, {Frequence, URMS}), kBlocksK306, 0, 1, 1},
      // A power survey on three-phase 3 wire.
      {selection(2, 1, {Frequence, URMS, ARMS, W, VAR, VA, PF}), kBlocksK306, 37, 60, 0},
      // Harmonics on the smaller device.
      {selection(3, 0, {Frequence, VRMS, VTHD, ARMS, ATHD}, {true, true, 1, 49},
                 {true, false, 2, 40}),
       kBlocksK304, 12, 20, 2},
      // Everything ticked, a long period.
      {selection(3, 1, {Frequence, URMS, UTHD, UCF, VRMS, VTHD, AKF, VUNB, VFLK, ARMS,
                        ATHD,      ACF,  AUNB, VKF, W,    VAR,  VA,  PF,   DPF,  TAN},
                 {true, false, 0, 50}, {true, true, 0, 50}),
       kBlocksK306, 80, 900, 1},
  }};
  return plans;
}

const local_seconds kStart = local_days{year{2007} / 3 / 5} + hours{9} + minutes{4} + seconds{3};

// The whole chain a recalculation of the window runs, on plain values.
void BM_PureCalculation(benchmark::State& state) {
  const auto& plans = plannedRecordings();
  // The worked example of the window's opening state plus URMS, checked once before timing.
  {
    const Inputs& p = plans[0];
    const std::int32_t values = calc::valuesPerRecord(p.selection);
    const std::uint32_t s = calc::recordingSeconds(calc::freeBlocks(p.memoryBlocks, p.usedPercent),
                                                   values, p.periodSeconds);
    if (values != 4 || s != 262087u ||
        calc::durationText(s, lang::Language::English) != "3Days+00:48:07") {
      state.SkipWithError("the engine no longer gives 4 values, 262087 s, 3Days+00:48:07");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Inputs& p = plans[i++ % plans.size()];
    const std::int32_t values = calc::valuesPerRecord(p.selection);
    const std::int32_t free = calc::freeBlocks(p.memoryBlocks, p.usedPercent);
    const std::uint32_t s = calc::recordingSeconds(free, values, p.periodSeconds);
    std::optional<std::string> duration =
        calc::durationText(s, lang::languageFromIndex(p.language));
    std::optional<std::string> end = calc::endText(kStart, s, lang::languageFromIndex(p.language));
    benchmark::DoNotOptimize(duration);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_PureCalculation);

// Reading a complete start date as the field holds it, day first and month first.
void BM_ReadStartDate(benchmark::State& state) {
  struct Typed {
    const char* text;
    int language;
  };
  static constexpr std::array<Typed, 3> typed{{
      {"05/03/07 09:04:03", 0},
      {"03/05/07 09:04:03", 1},
      {"29/02/08 23:59:59", 2},
  }};
  for (const Typed& t : typed) {
    if (dates::LireDateDebut(t.text, lang::languageFromIndex(t.language), 2007).outcome !=
        dates::ReadOutcome::Accepted) {
      state.SkipWithError("a valid start date is no longer accepted");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Typed& t = typed[i++ % typed.size()];
    dates::StartDateReading reading =
        dates::LireDateDebut(t.text, lang::languageFromIndex(t.language), 2007);
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadStartDate);

calc::Plan planOf(const Inputs& p) {
  const calc::DeviceType* type =
      p.memoryBlocks == calc::kBlocksK304 ? &calc::kDeviceTypes[1] : &calc::kDeviceTypes[0];
  return {type, p.usedPercent, p.selection, p.periodSeconds};
}

// Every one-click change of a plan with its texts: what the page recomputes after each input.
void BM_WhatIfs(benchmark::State& state) {
  const auto& plans = plannedRecordings();
  if (calc::whatIfs(planOf(plans[0]), lang::Language::English)[0].seconds != 349471u) {
    state.SkipWithError("unticking Frequence no longer leaves 3 values, 349471 s");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Inputs& p = plans[i++ % plans.size()];
    std::vector<calc::WhatIf> rows = calc::whatIfs(planOf(p), *lang::languageFromIndex(p.language));
    for (const calc::WhatIf& row : rows) {
      std::string difference =
          calc::differenceText(row.difference, *lang::languageFromIndex(p.language));
      benchmark::DoNotOptimize(difference);
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_WhatIfs);

// The calendar reminder of a plan, with a note and a link, as "Add to calendar" makes it.
void BM_CalendarFile(benchmark::State& state) {
  calc::Reminder reminder;
  reminder.plan = planOf(plannedRecordings()[1]);
  reminder.start = kStart;
  reminder.startMoment = 1173085443;
  reminder.stampMoment = 1173085443;
  reminder.leadTimes = {{1, calc::LeadTime::Unit::Days}, {2, calc::LeadTime::Unit::Hours}};
  reminder.note = "Substation North, cabinet 3\nkey at the desk";
  reminder.link = "https://atelierohmique.example/calcul-k306/?cbURMS=1&cbARMS=1&cbW=1";
  if (calc::calendarFile(reminder).fault != calc::ReminderFault::None) {
    state.SkipWithError("the reminder is refused");
    return;
  }
  for (auto _ : state) {
    calc::CalendarFile file = calc::calendarFile(reminder);
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(BM_CalendarFile);

}  // namespace
