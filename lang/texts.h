// Every translated text of the calculator in French, English and German, held as UTF-8, in one
// table of names: the captions and hint the language switch writes into the window, the items of
// the wiring and firmware boxes, and the web page's own texts. The window, the page and the
// command line all look their texts up here, by identifier or by name.
#pragma once

#include "lang/language.h"

#include <optional>
#include <string_view>

namespace lang {

// One text, named after the control it belongs to where it has one.
enum class Text {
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
  // The web page's own texts: legends of its groups, labels of fields whose meaning the window
  // gives by position alone, the chart, the days-needed answer and the page's messages.
  title,
  htmlLang,     // the value of <html lang>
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
};
inline constexpr int kTextCount = static_cast<int>(Text::engineFailed) + 1;

// The first of the window's texts that the language switch writes, and the first item texts.
inline constexpr Text kFirstWiringItem = Text::wiringSinglePhase;
inline constexpr Text kFirstFirmwareItem = Text::firmware14;
inline constexpr int kWiringItemCount =
    static_cast<int>(kFirstFirmwareItem) - static_cast<int>(kFirstWiringItem);
inline constexpr int kFirmwareItemCount =
    static_cast<int>(Text::title) - static_cast<int>(kFirstFirmwareItem);

// The text in `language`; never a null pointer.
const char* text(Text id, Language language);

// The identifier's name, as the table spells it ("lProportion", "wiringTwoPhase", "title"...).
const char* textName(Text id);

// The text of that name, or none.
std::optional<Text> textNamed(std::string_view name);

// Item `itemIndex` of the wiring or the firmware box in `language`; the empty text for an index
// outside the list.
const char* wiringItem(int itemIndex, Language language);
const char* firmwareItem(int itemIndex, Language language);

}  // namespace lang
