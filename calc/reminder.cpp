// The reminder's iCalendar file: the event and its alarms, their texts escaped and folded.
#include "calc/reminder.h"

#include <algorithm>
#include <cstdio>

#include "dates/startdate.h"
#include "lang/texts.h"
#include "text/icalendar.h"
#include "text/integer.h"

namespace calc {

// Widened to 64 bits before multiplying, because the longest lead, 36500 days, is 3,153,600,000
// seconds, above the int32 range; 2 hours gives 7200.
std::int64_t LeadTime::seconds() const {
  const std::int64_t unitSeconds = unit == Unit::Days ? 86400 : unit == Unit::Hours ? 3600 : 60;
  return static_cast<std::int64_t>(amount) * unitSeconds;
}

std::optional<std::vector<LeadTime>> readLeadTimes(std::string_view text) {
  std::vector<LeadTime> times;
  // Empty text gives an empty list. Because `from <= size`, a trailing comma yields one more,
  // empty item, which is then refused. For "1d,2h": the comma at 2 gives "1d" and from 3; with no
  // further comma, comma is clamped to 5, giving "2h", and from 6 ends the loop.
  for (std::size_t from = 0; !text.empty() && from <= text.size();) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view item = text.substr(from, comma - from);
    from = comma + 1;
    if (item.size() < 2) return std::nullopt;
    LeadTime time;
    // The limit in the item's own unit: 36500 days, 876000 hours or 52,560,000 minutes, all within
    // int32.
    std::int32_t most = kLongestLeadDays;
    switch (item.back()) {
      case 'd':
        time.unit = LeadTime::Unit::Days;
        break;
      case 'h':
        time.unit = LeadTime::Unit::Hours;
        most *= 24;
        break;
      case 'm':
        time.unit = LeadTime::Unit::Minutes;
        most *= 24 * 60;
        break;
      default:
        return std::nullopt;
    }
    // Reads the digits before the unit letter; 0 is allowed and gives an alarm at the event
    // itself.
    const auto amount = text::readWholeNumber(item.substr(0, item.size() - 1), 0, most);
    if (!amount) return std::nullopt;
    time.amount = *amount;
    // Duplicates are compared in seconds, so "1d" and "24h" match; the repeat is skipped before
    // the count check and takes no place.
    const bool again = std::any_of(times.begin(), times.end(), [&](const LeadTime& t) {
      return t.seconds() == time.seconds();
    });
    if (again) continue;
    // An eleventh distinct time refuses the whole list.
    if (times.size() == kMostLeadTimes) return std::nullopt;
    times.push_back(time);
  }
  return times;
}

bool isPlanLink(std::string_view link) {
  if (!link.starts_with("https://") && !link.starts_with("http://")) return false;
  if (link.size() > 4000) return false;
  // Bytes from 0x80 up fail one bound or the other whether char is signed or not, so non-ASCII is
  // refused along with blanks and control characters.
  return std::all_of(link.begin(), link.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

namespace {

using lang::TextId;

// "20050113T031404Z": a moment in seconds since 1970 UTC as an iCalendar UTC date-time.
std::string utcText(std::int64_t moment) {
  using namespace std::chrono;
  const sys_seconds time{seconds{moment}};
  // Flooring to days keeps the time of day between 0 and 86399 seconds, also before 1970.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

// "20050101T000000": a wall-clock time, for the UID.
std::string wallClockKey(std::chrono::local_seconds time) {
  // Formats the local fields as if they were UTC and drops the trailing 'Z': 2005-01-01 00:00
  // gives "20050101T000000".
  return utcText(time.time_since_epoch().count()).substr(0, 15);
}

// "-P1D", "-PT2H", "-PT30M": the trigger of an alarm `time` before the event; "PT0S" at it.
std::string triggerText(const LeadTime& time) {
  // A zero lead fires at the event, whatever its unit.
  if (time.amount == 0) return "PT0S";
  const std::string amount = std::to_string(time.amount);
  switch (time.unit) {
    case LeadTime::Unit::Days:
      return "-P" + amount + "D";
    case LeadTime::Unit::Hours:
      return "-PT" + amount + "H";
    case LeadTime::Unit::Minutes:
      return "-PT" + amount + "M";
  }
  return "PT0S";
}

// The note's first line without the blanks around it: what the summary shows of it.
std::string_view firstLine(std::string_view note) {
  // With no newline, find returns npos, which substr reads as the whole note; "  Site A  \nmore"
  // gives "Site A", and a line of spaces only gives empty.
  note = note.substr(0, note.find('\n'));
  const std::size_t first = note.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return note.substr(first, note.find_last_not_of(' ') + 1 - first);
}

bool hasText(std::string_view note) {
  return note.find_first_not_of(" \n") != std::string_view::npos;
}

}  // namespace

CalendarFile calendarFile(const Reminder& r) {
  const std::uint32_t seconds = recordingSecondsOf(r.plan);
  // The checks run in this order and the first failure is returned; an empty link passes.
  if (seconds == 0) return {ReminderFault::NothingRecorded, {}, {}};
  if (const text::NoteFault fault = text::noteFault(r.note); fault != text::NoteFault::None)
    return {ReminderFault::Note, fault, {}};
  if (!r.link.empty() && !isPlanLink(r.link)) return {ReminderFault::Link, {}, {}};

  const lang::Language l = r.language;
  const char* type = r.plan.deviceType->name;
  const std::string head(firstLine(r.note));
  const std::string summary =
      head.empty() ? lang::formatted(TextId::reminderSummary, l, type)
                   : lang::formatted(TextId::reminderSummaryNote, l, type, head.c_str());

  const std::string startText = dates::dateTimeText(r.start, l);
  const std::string duration = durationText(seconds, l).value_or("");
  const std::string end = endText(r.start, seconds, l).value_or("");
  std::vector<std::string> lines = {
      lang::formatted(TextId::reminderSettings, l, settingsText(r.plan, l).c_str()),
      lang::formatted(TextId::reminderStart, l, startText.c_str()),
      lang::formatted(TextId::reminderDuration, l, duration.c_str()),
      lang::formatted(TextId::reminderEnd, l, end.c_str()),
  };
  // Added only when the caller gives the wall-clock end and it differs from the start plus the
  // recording time.
  if (r.fullWallClock && *r.fullWallClock != r.start + std::chrono::seconds{seconds}) {
    const std::string wall = dates::dateTimeText(*r.fullWallClock, l);
    lines.push_back(lang::formatted(TextId::reminderClockChange, l, wall.c_str()));
  }
  if (hasText(r.note)) lines.push_back(lang::formatted(TextId::reminderNote, l, r.note.c_str()));
  if (!r.link.empty()) lines.push_back(lang::formatted(TextId::reminderLink, l, r.link.c_str()));
  std::string description;
  for (const std::string& line : lines) description += (description.empty() ? "" : "\n") + line;

  namespace ical = text::icalendar;
  const std::string language(lang::dataOf(l).code);
  std::string file;
  const auto add = [&file](const std::string& line) { ical::appendContentLine(file, line); };
  add("BEGIN:VCALENDAR");
  add("VERSION:2.0");
  add("PRODID:-//calcul K306//Recording reminder//EN");
  add("CALSCALE:GREGORIAN");
  add("METHOD:PUBLISH");
  add("BEGIN:VEVENT");
  // The UID takes the local start, not the UTC moment.
  add("UID:" + planKey(r.plan) + "_" + wallClockKey(r.start) + "@calcul-k306");
  add("DTSTAMP:" + utcText(r.stampMoment));
  // The moment the memory fills: a startMoment of 0 with 86400 seconds gives "19700102T000000Z".
  add("DTSTART:" + utcText(r.startMoment + seconds));
  add("SUMMARY;LANGUAGE=" + language + ":" + ical::escapeText(summary));
  add("DESCRIPTION;LANGUAGE=" + language + ":" + ical::escapeText(description));
  add("TRANSP:TRANSPARENT");
  // One alarm per lead time, each showing the summary; an empty list gives an event with no alarm.
  for (const LeadTime& time : r.leadTimes) {
    add("BEGIN:VALARM");
    add("ACTION:DISPLAY");
    add("DESCRIPTION:" + ical::escapeText(summary));
    add("TRIGGER:" + triggerText(time));
    add("END:VALARM");
  }
  add("END:VEVENT");
  add("END:VCALENDAR");
  return {ReminderFault::None, text::NoteFault::None, file};
}

}  // namespace calc
