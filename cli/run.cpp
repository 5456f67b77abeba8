// One run of k306-capacity: the options read, the start (and the end wished for) read as the
// window's start field reads them, the period given or chosen, and the figures of the engine
// written as lines, a table or JSON.
#include "cli/run.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/capacity.h"
#include "calc/plan.h"
#include "calc/planning.h"
#include "calc/reminder.h"
#include "calc/standing.h"
#include "calc/whatif.h"
#include "cli/options.h"
#include "dates/clock.h"
#include "dates/startdate.h"
#include "text/echo.h"
#include "text/json.h"

namespace cli {

namespace {

RunResult failure(int status, std::string line) { return {status, "", line + "\n", std::nullopt}; }

// The error line for the text of a date-time option (--start or --until) that the start field
// reads as incomplete (complete = false) or rejects (complete = true) in the order of `language`.
std::string dateError(std::string_view option, std::string_view text, lang::Language language,
                      bool complete) {
  const std::string_view order = lang::writesMonthFirst(language)
                                     ? "mm/dd/yy hh:mm:ss, the order of --lang en"
                                     : "dd/mm/yy hh:mm:ss, the order of --lang fr and de";
  return errorLine(std::string(option) + ": " + text::inertEcho(text) +
                   (complete ? " cannot be read as a date-time" : " is incomplete") +
                   "; expected a date-time of " + std::to_string(dates::kStartTextLength) +
                   " characters, " + std::string(order));
}

// What a change of the clocks did to the reading of `wallClock`, the pickup or the start, as a
// clause of an error line; empty when no change of the clocks touches it.
std::string clockChangeClause(std::string_view which, std::chrono::local_seconds wallClock) {
  switch (dates::clockChangeAt(wallClock)) {
    case dates::ClockChange::Skipped:
      return "; the " + std::string(which) +
             " falls in the time the clocks skip when they go forward, read with the offset "
             "before the change";
    case dates::ClockChange::Repeated:
      return "; the " + std::string(which) +
             " falls in the time the clocks repeat when they go back, read as its first "
             "occurrence";
    case dates::ClockChange::None:
      break;
  }
  return "";
}

// The error line for an --until text that does not lie after the start, shown as `startText`,
// naming the change of the clocks that a pickup or a start in a skipped or repeated time meets.
std::string untilNotAfterStartError(std::string_view untilText, std::chrono::local_seconds until,
                                    std::string_view startText, std::chrono::local_seconds start) {
  return errorLine("--until: " + text::inertEcho(untilText) + " does not lie after the start, " +
                   std::string(startText) + clockChangeClause("pickup", until) +
                   clockChangeClause("start", start) + "; expected a later date-time");
}

// What the recording fills the memory with: values per record and free blocks, the same for
// every period.
struct Memory {
  std::int32_t valuesPerRecord;
  std::int32_t freeBlocks;
};

Memory memoryOf(const Options& o) {
  return {calc::valuesPerRecord(o.selection),
          calc::freeBlocks(o.deviceType->memoryBlocks, o.usedPercent)};
}

// The figures of one result.
struct Figures {
  std::int32_t period;
  std::int32_t valuesPerRecord;
  std::int32_t freeBlocks;
  std::uint32_t seconds;
  std::string duration;
  std::string end;
};

Figures figuresFor(const Options& o, const Memory& m, std::int32_t period,
                   std::chrono::local_seconds start) {
  const std::uint32_t seconds = calc::recordingSeconds(m.freeBlocks, m.valuesPerRecord, period);
  return {period,
          m.valuesPerRecord,
          m.freeBlocks,
          seconds,
          calc::durationText(seconds, o.language).value_or(""),
          calc::endText(start, seconds, o.language).value_or("")};
}

// Appends the fields of one line, each after `separator` but the first, then the line's end.
void appendLine(std::string& out, std::initializer_list<std::string_view> fields,
                std::string_view separator) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) out += separator;
    out += field;
    first = false;
  }
  out += '\n';
}

std::string lines(const Figures& f, bool withPeriod) {
  std::string out;
  if (withPeriod) appendLine(out, {"period", std::to_string(f.period)}, ": ");
  appendLine(out, {"values-per-record", std::to_string(f.valuesPerRecord)}, ": ");
  appendLine(out, {"free-blocks", std::to_string(f.freeBlocks)}, ": ");
  appendLine(out, {"seconds", std::to_string(f.seconds)}, ": ");
  appendLine(out, {"duration", f.duration}, ": ");
  appendLine(out, {"end", f.end}, ": ");
  return out;
}

std::string table(const std::vector<Figures>& rows) {
  std::string out;
  appendLine(out, {"period", "values-per-record", "seconds", "duration", "end"}, "\t");
  for (const Figures& f : rows) {
    appendLine(out,
               {std::to_string(f.period), std::to_string(f.valuesPerRecord),
                std::to_string(f.seconds), f.duration, f.end},
               "\t");
  }
  return out;
}

// Appends the figures as one JSON object.
void appendJsonObject(std::string& out, const Figures& f) {
  const std::pair<std::string_view, std::string> members[] = {
      {"period", std::to_string(f.period)},
      {"values_per_record", std::to_string(f.valuesPerRecord)},
      {"free_blocks", std::to_string(f.freeBlocks)},
      {"seconds", std::to_string(f.seconds)},
      {"duration", text::jsonString(f.duration)},
      {"end", text::jsonString(f.end)},
  };
  out += '{';
  for (const auto& [name, value] : members) {
    if (out.back() != '{') out += ',';
    out += text::jsonString(name);
    out += ':';
    out += value;
  }
  out += '}';
}

std::string jsonObject(const Figures& f) {
  std::string out;
  appendJsonObject(out, f);
  return out;
}

// `object` with one more member, `name` holding the JSON `value`.
std::string withMember(std::string object, std::string_view name, std::string_view value) {
  object.pop_back();  // its closing brace
  object += ',';
  text::appendJsonString(object, name);
  object += ':';
  object += value;
  object += '}';
  return object;
}

// A JSON object of named members whose values are JSON already.
std::string jsonMembers(std::initializer_list<std::pair<std::string_view, std::string>> members) {
  std::string out = "{";
  for (const auto& [name, value] : members) {
    if (out.size() > 1) out += ',';
    text::appendJsonString(out, name);
    out += ':';
    out += value;
  }
  return out + "}";
}

// ---------------------------------------------------------------------------------------------
// What each choice costs

std::string whatIfTable(const std::vector<calc::WhatIf>& rows, lang::Language language) {
  std::string out;
  appendLine(out, {"choice", "new-value", "duration", "difference"}, "\t");
  for (const calc::WhatIf& row : rows) {
    appendLine(out,
               {row.choice, row.value, calc::durationText(row.seconds, language).value_or(""),
                calc::differenceText(row.difference, language)},
               "\t");
  }
  return out;
}

std::string whatIfJson(const std::vector<calc::WhatIf>& rows, lang::Language language) {
  std::string out = "[";
  for (const calc::WhatIf& row : rows) {
    if (out.size() > 1) out += ',';
    out += jsonMembers({
        {"control", text::jsonString(row.control)},
        {"choice", text::jsonString(row.choice)},
        {"value", text::jsonString(row.value)},
        {"seconds", std::to_string(row.seconds)},
        {"duration", text::jsonString(calc::durationText(row.seconds, language).value_or(""))},
        {"difference_seconds", std::to_string(row.difference)},
        {"difference", text::jsonString(calc::differenceText(row.difference, language))},
    });
  }
  return out + "]";
}

// ---------------------------------------------------------------------------------------------
// Where the recording stands

struct StandingFigures {
  std::string at;  // the moment asked about
  calc::Standing standing;
  std::string recorded;
  std::string left;
  std::string fullAt;  // when the memory fills, on the computer's clock
  std::string sentence;
};

StandingFigures standingAt(const Options& o, const Figures& f, std::chrono::local_seconds start,
                           std::chrono::local_seconds at, std::chrono::local_seconds fullAt) {
  const calc::Standing standing =
      calc::standingAfter(f.seconds, f.period, o.usedPercent, dates::elapsedBetween(start, at));
  const std::string fullText = dates::dateTimeText(fullAt, o.language);
  return {
      dates::dateTimeText(at, o.language),
      standing,
      calc::durationText(standing.recorded, o.language).value_or(""),
      calc::durationText(standing.left, o.language).value_or(""),
      fullText,
      calc::standingText(standing, dates::dateTimeText(start, o.language), fullText, o.language)};
}

std::string standingLines(const StandingFigures& s) {
  std::string out;
  appendLine(out, {"at", s.at}, ": ");
  appendLine(out, {"state", calc::stateName(s.standing.state)}, ": ");
  appendLine(out, {"recorded-seconds", std::to_string(s.standing.recorded)}, ": ");
  appendLine(out, {"recorded", s.recorded}, ": ");
  appendLine(out, {"used-percent", std::to_string(s.standing.usedPercent)}, ": ");
  appendLine(out, {"left-seconds", std::to_string(s.standing.left)}, ": ");
  appendLine(out, {"left", s.left}, ": ");
  appendLine(out, {"full-at", s.fullAt}, ": ");
  appendLine(out, {"standing", s.sentence}, ": ");
  return out;
}

std::string standingJson(const StandingFigures& s) {
  return jsonMembers({
      {"at", text::jsonString(s.at)},
      {"state", text::jsonString(calc::stateName(s.standing.state))},
      {"recorded_seconds", std::to_string(s.standing.recorded)},
      {"recorded", text::jsonString(s.recorded)},
      {"used_percent", std::to_string(s.standing.usedPercent)},
      {"left_seconds", std::to_string(s.standing.left)},
      {"left", text::jsonString(s.left)},
      {"full_at", text::jsonString(s.fullAt)},
      {"standing", text::jsonString(s.sentence)},
  });
}

std::string jsonArray(const std::vector<Figures>& rows) {
  std::string out = "[";
  for (const Figures& f : rows) {
    if (out.size() > 1) out += ',';
    appendJsonObject(out, f);
  }
  out += ']';
  return out;
}

// The text of a date-time option (--start, --until) read in the order of --lang as the window's
// start field reads it, into `value`; or the error line.
std::optional<std::string> readDateTime(std::string_view option, const std::string& text,
                                        const Options& o, int clockYear,
                                        std::chrono::local_seconds& value) {
  const dates::StartDateReading reading = dates::LireDateDebut(text, o.language, clockYear);
  if (reading.outcome != dates::ReadOutcome::Accepted)
    return dateError(option, text, o.language, reading.outcome == dates::ReadOutcome::Rejected);
  value = reading.value;
  return std::nullopt;
}

// The seconds the recording must last until --until, or the error line.
std::optional<std::string> neededSeconds(const Options& o, std::chrono::local_seconds start,
                                         int clockYear, std::uint64_t& needed) {
  std::chrono::local_seconds until;
  if (auto error = readDateTime("--until", *o.untilText, o, clockYear, until)) return error;
  // The pickup is a moment on the user's watch: the time that really passes until then, across
  // a change of the clocks included.
  const std::int64_t elapsed = dates::elapsedBetween(start, until);
  if (until <= start || elapsed <= 0) {
    return untilNotAfterStartError(*o.untilText, until,
                                   calc::endText(start, 0, o.language).value_or(""), start);
  }
  needed = static_cast<std::uint64_t>(elapsed);
  return std::nullopt;
}

std::string noPeriodLongEnough(const Options& o, const Memory& m, std::uint64_t needed) {
  const std::uint32_t longest = calc::longestRecordingSeconds(m.freeBlocks, m.valuesPerRecord);
  return errorLine("no allowed period lasts " + std::to_string(needed) +
                   " seconds; the longest recording, with a period of " +
                   std::to_string(calc::kAllowedPeriods.back()) + " s, lasts " +
                   std::to_string(longest) + " seconds (" +
                   calc::durationText(longest, o.language).value_or("") + ")");
}

}  // namespace

RunResult run(std::span<const std::string_view> arguments,
              std::optional<std::chrono::local_seconds> now) {
  const Parsed parsed = parseArguments(arguments);
  if (parsed.error) return failure(kBadInput, *parsed.error);
  const Options& o = parsed.options;
  if (o.help) return {kSuccess, usage(), "", std::nullopt};
  if (!now) return failure(kFailure, errorLine("cannot read the clock"));

  // The clock gives the default start and the century of a two-digit year.
  using namespace std::chrono;
  const int clockYear = static_cast<int>(year_month_day{floor<days>(*now)}.year());
  local_seconds start = *now;
  if (o.startText) {
    if (auto error = readDateTime("--start", *o.startText, o, clockYear, start))
      return failure(kBadInput, *error);
  }
  // The moment --at asks about, read as the start is.
  std::optional<local_seconds> at;
  if (o.atText) {
    at = *now;
    if (*o.atText != kNow) {
      if (auto error = readDateTime("--at", *o.atText, o, clockYear, *at))
        return failure(kBadInput, *error);
    }
  }

  const Memory memory = memoryOf(o);
  if (o.allPeriods) {
    std::vector<Figures> rows;
    for (const std::int32_t period : calc::kAllowedPeriods)
      rows.push_back(figuresFor(o, memory, period, start));
    return {kSuccess, o.json ? jsonArray(rows) + "\n" : table(rows), "", std::nullopt};
  }

  std::int32_t period = o.period;
  const bool periodChosen = o.forDays || o.untilText;
  if (o.forDays) {
    // The page's planner answers the same question with the same plan.
    const calc::DaysPlan plan =
        calc::planDays(o.forDays, memory.freeBlocks, memory.valuesPerRecord);
    if (plan.outcome != calc::DaysPlan::Outcome::Found)
      return failure(kFailure, noPeriodLongEnough(o, memory, calc::daysInSeconds(*o.forDays)));
    period = plan.period;
  } else if (periodChosen) {
    std::uint64_t needed = 0;
    if (auto error = neededSeconds(o, start, clockYear, needed)) return failure(kBadInput, *error);
    const std::optional<std::int32_t> lasting =
        calc::shortestPeriodLasting(memory.freeBlocks, memory.valuesPerRecord, needed);
    if (!lasting) return failure(kFailure, noPeriodLongEnough(o, memory, needed));
    period = *lasting;
  }
  const Figures figures = figuresFor(o, memory, period, start);
  const calc::Plan plan = planOf(o, period);

  RunResult result;
  if (at || o.calendarPath) {
    // The moments on the user's clock: the start placed in the computer's time zone, and the
    // moment the memory fills that much real time later.
    const std::optional<std::int64_t> startMoment = dates::momentOf(start);
    if (!startMoment)
      return failure(kFailure, errorLine("cannot place the start in the computer's time zone"));
    const std::int64_t fullMoment = *startMoment + figures.seconds;
    const std::optional<local_seconds> fullWallClock = dates::wallClockAt(fullMoment);
    if (o.calendarPath) {
      calc::Reminder reminder;
      reminder.plan = plan;
      reminder.language = o.language;
      reminder.start = start;
      reminder.startMoment = *startMoment;
      reminder.fullWallClock = fullWallClock;
      reminder.stampMoment = dates::momentOf(*now).value_or(*startMoment);
      reminder.leadTimes =
          o.leadTimes.value_or(std::vector<calc::LeadTime>{calc::kDefaultLeadTime});
      reminder.note = o.note.value_or("");
      const calc::CalendarFile file = calc::calendarFile(reminder);
      if (file.fault != calc::ReminderFault::None) {
        // The note and the link are checked when read; what is left is a recording of no time.
        return failure(kBadInput,
                       errorLine("--calendar: the recording lasts no time (no free memory block, "
                                 "or no value to record), so the memory has no moment to fill"));
      }
      if (*o.calendarPath == kStandardOutput) return {kSuccess, file.text, "", std::nullopt};
      result.file = OutputFile{*o.calendarPath, file.text};
    }
    if (at) {
      const StandingFigures standing =
          standingAt(o, figures, start, *at,
                     fullWallClock.value_or(start + std::chrono::seconds{figures.seconds}));
      result.out = o.json ? withMember(jsonObject(figures), "at", standingJson(standing)) + "\n"
                          : lines(figures, periodChosen) + standingLines(standing);
      return result;
    }
  }
  if (o.whatIf) {
    const std::vector<calc::WhatIf> rows = calc::whatIfs(plan, o.language);
    result.out =
        o.json ? withMember(jsonObject(figures), "what_if", whatIfJson(rows, o.language)) + "\n"
               : whatIfTable(rows, o.language);
    return result;
  }
  result.out = o.json ? jsonObject(figures) + "\n" : lines(figures, periodChosen);
  return result;
}

}  // namespace cli
