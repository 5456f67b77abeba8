// The catalogue of the calculator's texts: every word a user reads in any front end, held as UTF-8,
// one text for each language of kLanguages (lang/language.h): the captions and hint the language
// switch writes into the window, the items of the wiring and firmware boxes, the duration's word
// for days, the names a screen reader reads for controls no caption or label names, the web
// page's own texts and the installer's messages. The window, the page, the command line and the
// installer's build all look their texts up here, by identifier or by name.
#pragma once

#include "lang/language.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace lang {

// One text, named after the control it belongs to where it has one.
enum class TextId {
  // The window's captions and hint, written by the language switch.
  lProportion,
  lProportionHint,
  lDuree,
  lDateDebut,
  lDateFin,
  bChangerDeType,
  cbHarm1OddOnly,
  cbHarm2OddOnly,
  lPeriode,
  lTrans,
  lEcrans,
  lAlarmes,
  lDateDebutFormat,
  lMonitor,
  bAujourdhuit,
  // The items of the wiring box, in item order, then of the firmware box.
  wiringSinglePhase,
  wiringTwoPhase,
  wiringThreePhase3,
  wiringThreePhase4,
  firmware14,
  firmware15,
  // The word glued to the number of days in the duration ("12Days+03:14:04"), with the blank that
  // French puts before the "+".
  durationDays,
  // The names a screen reader reads for controls that no label beside them names and whose caption,
  // if any, does not tell what they are: the two odd-only boxes say their range.
  Image1Name,
  cbLangueName,
  cbVersionName,
  eTypeName,
  pbProportionName,
  csPINeHarm1lowName,
  csPINeHarm1highName,
  cbHarm1OddOnlyName,
  csPINeHarm2lowName,
  csPINeHarm2highName,
  cbHarm2OddOnlyName,
  cbCABLAGEName,
  // The web page's own texts: legends of its groups, labels of fields whose meaning the window
  // gives by position alone, the chart, the days-needed answer and the page's messages.
  title,
  language,     // label of cbLangue
  description,  // the page's summary for search engines and shared links
  noScript,     // shown when the browser runs no script
  device,
  type,
  quantities,
  harmonics,
  lowRank,
  highRank,
  wiring,
  firmware,
  recording,
  start,
  results,
  chart,
  chartDescription,
  planning,
  forDays,
  // printf formats of the days-needed answer: days, period in seconds, duration text; and days,
  // duration text at 900 s when no period lasts long enough.
  periodFound,
  periodNone,
  periodOutOfRange,  // the number of days is not a whole number in range
  // The same two answers where the number of days is one.
  periodFoundOneDay,
  periodNoneOneDay,
  // The announcement after each change: service life, then end date (labels and values as
  // printf strings); and the start field put back to its default date.
  announceResults,
  startReset,
  // The page's buttons: the days answer's period set; the address and the results copied.
  usePeriod,
  copyLink,
  copyResults,
  copied,
  skipToResults,
  skipToPlanning,
  // The chart's column headings.
  chartPeriod,
  chartDuration,
  // A new version of the page is ready, and the button that opens it.
  updateReady,
  updateReload,
  // The calculator could not be loaded.
  engineFailed,
  // The plan in one line: the device type with the used share, the wiring and the firmware when
  // none is selected, the quantities recorded, each enabled harmonic group and the period; and
  // what separates these parts.
  settingsMemory,  // type name, used percent
  settingsNoWiring,
  settingsNoFirmware,
  settingsRecorded,      // the captions of the quantities
  settingsNothing,       // in place of the captions when none is recorded
  settingsHarmonics,     // group caption, lowest and highest rank
  settingsOddHarmonics,  // the same when the group counts the odd ranks only
  settingsPeriod,        // period in seconds
  settingsSeparator,
  // What each single change would give: the new state of a check box, and a duration that stays.
  whatIfTicked,
  whatIfUnticked,
  noChange,
  // Where a running recording stands: not begun (the start), recording (the time recorded, the
  // used percent, the time left, the moment the memory fills), full (since when).
  standingNotBegun,
  standingRecording,
  standingFull,
  // The calendar reminder: its summary (type name; then the first line of the note), and the lines
  // of its description: settings, start, duration, the end on the recorder's clock, the moment the
  // memory fills on local time when a change of the clocks moves it, the note and the plan's link.
  reminderSummary,
  reminderSummaryNote,
  reminderSettings,
  reminderStart,
  reminderDuration,
  reminderEnd,
  reminderClockChange,
  reminderNote,
  reminderLink,
  // The installer's messages, with %s for the program's name, and where a message names another
  // installation %1$s for its version, %2$s for its folder, %3$s for the installer's own version:
  // the program does not close; another installation or removal is under way; an installation
  // from the MSI package, for all users, for the current user, or in another folder is in the
  // way; a newer version is installed; the PATH is too long to change; and the name of the option
  // that puts k306-capacity.exe on the PATH.
  installerRunning,
  installerBusy,
  installerFromMsi,
  installerForAllUsers,
  installerForCurrentUser,
  installerElsewhere,
  installerNewer,
  installerPathTooLong,
  installerPathOption,
};
inline constexpr int kTextCount = static_cast<int>(TextId::installerPathOption) + 1;

// The item texts of the wiring box and of the firmware box, in item order.
inline constexpr std::array kWiringItems{TextId::wiringSinglePhase, TextId::wiringTwoPhase,
                                         TextId::wiringThreePhase3, TextId::wiringThreePhase4};
inline constexpr std::array kFirmwareItems{TextId::firmware14, TextId::firmware15};
inline constexpr int kWiringItemCount = static_cast<int>(kWiringItems.size());
inline constexpr int kFirmwareItemCount = static_cast<int>(kFirmwareItems.size());

// The text in `language`: never a null pointer, never empty.
const char* translation(TextId id, Language language);

// The text in `language` with its printf conversions filled by `arguments` (ints and C strings,
// in the order the identifier's comment gives).
template <typename... Arguments>
std::string formatted(TextId id, Language language, Arguments... arguments) {
  const char* format = translation(id, language);
  const int size = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::snprintf(text.data(), text.size() + 1, format, arguments...);
  return text;
}

// The identifier's name, as the catalogue spells it ("lProportion", "wiringTwoPhase", "title"...).
const char* textIdName(TextId id);

// The identifier of that name, or none.
std::optional<TextId> textIdNamed(std::string_view name);

// Item `itemIndex` of the wiring or the firmware box in `language`; the empty text for an index
// outside the list.
const char* wiringItem(int itemIndex, Language language);
const char* firmwareItem(int itemIndex, Language language);

}  // namespace lang
