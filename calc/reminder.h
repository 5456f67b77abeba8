// The calendar reminder of a plan: an iCalendar file (RFC 5545) with one event at the moment the
// memory fills and an alarm for each lead time before it, its texts in the plan's language. The
// moments are given in UTC by the caller, who places the start in the user's time zone
// (dates::momentOf): the file itself depends on no clock and no zone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/plan.h"
#include "lang/language.h"
#include "text/note.h"

namespace calc {

// How long before the memory fills an alarm goes off: a whole number of days, hours or minutes.
struct LeadTime {
  enum class Unit { Days, Hours, Minutes };
  std::int32_t amount = 1;
  Unit unit = Unit::Days;

  std::int64_t seconds() const;
};

// The alarm a reminder has when none is asked for: one day before.
inline constexpr LeadTime kDefaultLeadTime{1, LeadTime::Unit::Days};
// The most alarms of one reminder, and the longest lead time, in days, whatever its unit.
inline constexpr std::size_t kMostLeadTimes = 10;
inline constexpr std::int32_t kLongestLeadDays = 36500;

// A list of lead times as typed: items such as "1d", "2h" or "30m" (whole numbers, decimal digits
// only, up to kLongestLeadDays days in any unit) separated by commas, at most kMostLeadTimes of
// them; the empty text asks for no alarm. The same time given twice ("1d,24h") counts once, in its
// first place. None for anything else, an empty item included.
std::optional<std::vector<LeadTime>> readLeadTimes(std::string_view text);

// Whether `link` can stand as the plan's link in a file: an http or https address of printable
// ASCII without blanks (a page's link percent-encodes everything else), at most 4000 characters.
bool isPlanLink(std::string_view link);

struct Reminder {
  Plan plan;
  lang::Language language = lang::Language::English;
  std::chrono::local_seconds start{};  // the start on the user's clock, as the start field holds it
  std::int64_t startMoment = 0;        // the start as seconds since 1970-01-01 00:00 UTC
  // The local time at which the memory fills, when the caller can say; a change of the clocks
  // within the recording makes it differ from the end on the recorder's clock, and the description
  // then gives both.
  std::optional<std::chrono::local_seconds> fullWallClock;
  std::int64_t stampMoment = 0;  // when the file is made, as seconds since 1970 UTC
  std::vector<LeadTime> leadTimes{kDefaultLeadTime};
  std::string note;  // the site and notes typed for the plan, or empty
  std::string link;  // the plan's link, or empty
};

enum class ReminderFault {
  None,
  NothingRecorded,  // the recording lasts no time: no free block, or no value to record
  Note,             // the note is refused (text::noteFault says why)
  Link,             // the link is no plan link (isPlanLink)
};

struct CalendarFile {
  ReminderFault fault = ReminderFault::None;
  text::NoteFault noteFault = text::NoteFault::None;
  std::string text;  // the file, CRLF line ends; empty unless fault is None
};

// The reminder's file, or why there is none. The event starts at startMoment plus the recording
// time, written in UTC; its UID is the plan's key and the start, so that the same plan gives the
// same event and a calendar that imports it again replaces it. Summary and description are in the
// plan's language: the device type (and the note's first line); the settings, the start, the
// duration, the end, the note and the link.
CalendarFile calendarFile(const Reminder& reminder);

}  // namespace calc
