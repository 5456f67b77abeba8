// The C interface the web page calls: every figure and text the page shows comes through here
// from the engine. Plain C types only (int, double, UTF-8 strings), so the page needs no binding
// library; a returned text stays valid until the next call that returns a text.
#include <emscripten/emscripten.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/capacity.h"
#include "calc/choices.h"
#include "calc/planning.h"
#include "dates/startdate.h"
#include "lang/language.h"
#include "lang/texts.h"
#include "text/integer.h"

namespace {

using lang::Language;
using std::chrono::local_seconds;

// The text handed back by the latest call that returns a text.
std::string returned;

const char* give(std::string text) {
  returned = std::move(text);
  return returned.c_str();
}

// The device type of the type toggle, the item index of the type shown: the last type for an
// index that is none of them.
const calc::DeviceType& deviceType(int toggle) {
  const auto* type = calc::kDeviceTypeChoices.atItem(toggle);
  return *(type != nullptr ? type : &calc::kDeviceTypeChoices.items.back())->value;
}

// The text of item `index` of a list in the language of item `language`; empty for no item.
template <typename List>
const char* itemText(const List& list, int index, int language) {
  const auto* choice = index >= 0 ? list.atItem(index) : nullptr;
  const auto l = lang::languageFromIndex(language);
  return choice != nullptr && choice->text && l ? lang::text(*choice->text, *l) : "";
}

// A text by its name in the text table, in `language` (English when none is chosen).
const char* textNamed(std::optional<Language> language, std::string_view name) {
  const auto id = lang::textNamed(name);
  return id ? lang::text(*id, language.value_or(Language::English)) : "";
}

local_seconds fromCount(double seconds) {
  return local_seconds{std::chrono::seconds{static_cast<std::int64_t>(seconds)}};
}

calc::HarmonicGroup harmonicGroup(int flags, int low, int high) {
  return {(flags & 1) != 0, (flags & 2) != 0, low, high};
}

std::optional<std::int32_t> periodLasting(int freeBlocks, int valuesPerRecord, int days) {
  return calc::shortestPeriodLasting(freeBlocks, valuesPerRecord, calc::daysInSeconds(days));
}

std::string duration(std::uint32_t seconds, std::optional<Language> language) {
  return calc::durationText(seconds, language).value_or("");
}

dates::StartDateReading lastReading;

}  // namespace

extern "C" {

// Texts.
// Language arguments are the language box's item index: 0 French, 1 English, 2 German.
EMSCRIPTEN_KEEPALIVE const char* k306_text(int language, const char* name) {
  return textNamed(lang::languageFromIndex(language), name);
}
EMSCRIPTEN_KEEPALIVE const char* k306_wiring_item(int index, int language) {
  return itemText(calc::kWiringChoices, index, language);
}
EMSCRIPTEN_KEEPALIVE const char* k306_firmware_item(int index, int language) {
  return itemText(calc::kFirmwareChoices, index, language);
}
EMSCRIPTEN_KEEPALIVE const char* k306_language_item(int index) {
  const auto language = lang::languageFromIndex(index);
  return language ? lang::languageName(*language) : "";
}
EMSCRIPTEN_KEEPALIVE int k306_quantity_count() { return calc::QuantityCount; }
EMSCRIPTEN_KEEPALIVE const char* k306_quantity_caption(int quantity) {
  if (quantity < 0 || quantity >= calc::QuantityCount) return "";
  return give(std::string(calc::quantityCaption(static_cast<calc::Quantity>(quantity))));
}

// The number of items of each list and the item the window opens on.
EMSCRIPTEN_KEEPALIVE int k306_language_count() { return calc::kLanguageChoices.itemCount(); }
EMSCRIPTEN_KEEPALIVE int k306_start_language() { return calc::kLanguageChoices.startItem; }
EMSCRIPTEN_KEEPALIVE int k306_wiring_count() { return calc::kWiringChoices.itemCount(); }
EMSCRIPTEN_KEEPALIVE int k306_start_wiring() { return calc::kWiringChoices.startItem; }
EMSCRIPTEN_KEEPALIVE int k306_firmware_count() { return calc::kFirmwareChoices.itemCount(); }
EMSCRIPTEN_KEEPALIVE int k306_start_firmware() { return calc::kFirmwareChoices.startItem; }
// The type button: the type shown after `shown`, and the one before the start-up type.
EMSCRIPTEN_KEEPALIVE int k306_next_type(int shown) { return calc::nextDeviceTypeItem(shown); }
EMSCRIPTEN_KEEPALIVE int k306_type_before_start() { return calc::kDeviceTypeBeforeStart; }

// Device types.
EMSCRIPTEN_KEEPALIVE const char* k306_type_name(int toggle) { return deviceType(toggle).name; }
EMSCRIPTEN_KEEPALIVE const char* k306_type_transients(int toggle) {
  return deviceType(toggle).transients;
}
EMSCRIPTEN_KEEPALIVE const char* k306_type_screens(int toggle) {
  return deviceType(toggle).screens;
}
EMSCRIPTEN_KEEPALIVE const char* k306_alarms() { return calc::kAlarms; }
EMSCRIPTEN_KEEPALIVE int k306_type_blocks(int toggle) { return deviceType(toggle).memoryBlocks; }

// Record size, periods, free memory, duration.
EMSCRIPTEN_KEEPALIVE int k306_values_per_record(int wiring, int firmware, int quantityMask,
                                                int harm1Flags, int harm1Low, int harm1High,
                                                int harm2Flags, int harm2Low, int harm2High) {
  calc::RecordSelection s;
  s.wiring = calc::wiringFromIndex(wiring);
  s.firmware = calc::firmwareFromIndex(firmware);
  for (int q = 0; q < calc::QuantityCount; ++q)
    s.quantities[static_cast<std::size_t>(q)] = (quantityMask >> q & 1) != 0;
  s.harm1 = harmonicGroup(harm1Flags, harm1Low, harm1High);
  s.harm2 = harmonicGroup(harm2Flags, harm2Low, harm2High);
  return calc::valuesPerRecord(s);
}
EMSCRIPTEN_KEEPALIVE int k306_period_count() {
  return static_cast<int>(calc::kAllowedPeriods.size());
}
EMSCRIPTEN_KEEPALIVE int k306_period(int index) {
  return calc::kAllowedPeriods[static_cast<std::size_t>(index)];
}
EMSCRIPTEN_KEEPALIVE int k306_snap_period(int value) { return calc::snapPeriod(value); }
EMSCRIPTEN_KEEPALIVE int k306_free_blocks(int memoryBlocks, int usedPercent) {
  return calc::freeBlocks(memoryBlocks, usedPercent);
}
EMSCRIPTEN_KEEPALIVE double k306_recording_seconds(int freeBlocks, int valuesPerRecord,
                                                   int period) {
  return calc::recordingSeconds(freeBlocks, valuesPerRecord, period);
}
EMSCRIPTEN_KEEPALIVE const char* k306_duration_text(double seconds, int language) {
  return give(duration(static_cast<std::uint32_t>(seconds), lang::languageFromIndex(language)));
}
EMSCRIPTEN_KEEPALIVE const char* k306_end_text(double start, double seconds, int language) {
  return give(calc::endText(fromCount(start), static_cast<std::uint32_t>(seconds),
                            lang::languageFromIndex(language))
                  .value_or(""));
}

// Fields typed by the user.

// The integer a spin field's text holds, or NaN when the text holds none.
EMSCRIPTEN_KEEPALIVE double k306_read_integer(const char* text) {
  const auto value = text::readInteger(text);
  return value ? *value : std::numeric_limits<double>::quiet_NaN();
}
// The bound-order rule of a harmonic group: the bound just moved yields to the other one when
// they cross. Returns the value the moved bound keeps.
EMSCRIPTEN_KEEPALIVE int k306_bound_after_move(int moved, int other, int movedIsLow) {
  return calc::boundAfterMove(moved, other, movedIsLow != 0);
}
// Reads a start text: 0 incomplete, 1 rejected, 2 accepted (then k306_start_value gives it).
EMSCRIPTEN_KEEPALIVE int k306_read_start(const char* text, int language, int clockYear) {
  lastReading = dates::LireDateDebut(text, lang::languageFromIndex(language), clockYear);
  return static_cast<int>(lastReading.outcome);
}
// Seconds from 1 January 1970 00:00 local time to the start the latest reading accepted.
EMSCRIPTEN_KEEPALIVE double k306_start_value() {
  return static_cast<double>(lastReading.value.time_since_epoch().count());
}
EMSCRIPTEN_KEEPALIVE const char* k306_default_start_text() {
  return dates::kDefaultStartText.data();  // a literal: NUL-terminated
}
// The text the Today button writes for the clock's local date and time.
EMSCRIPTEN_KEEPALIVE const char* k306_today_text(int year, int month, int day, int hour, int minute,
                                                 int second, int language) {
  using namespace std::chrono;
  const local_days date{std::chrono::year{year} / month / day};
  const local_seconds now = date + hours{hour} + minutes{minute} + seconds{second};
  return give(dates::TexteDateDebut(now, lang::languageFromIndex(language)).value_or(""));
}

// Planning: the shortest period that lasts `days` days.
EMSCRIPTEN_KEEPALIVE int k306_period_for_days(int freeBlocks, int valuesPerRecord, int days) {
  if (days < 1 || days > calc::kMostPlannedDays) return 0;
  return periodLasting(freeBlocks, valuesPerRecord, days).value_or(0);
}
// The sentence answering the days-needed question in `language`.
EMSCRIPTEN_KEEPALIVE const char* k306_days_answer(int freeBlocks, int valuesPerRecord, int days,
                                                  int language) {
  const auto l = lang::languageFromIndex(language);
  const Language shown = l.value_or(Language::English);
  const auto t = [shown](lang::Text id) { return lang::text(id, shown); };
  if (days < 1 || days > calc::kMostPlannedDays) return t(lang::Text::periodOutOfRange);
  char buffer[256];
  if (const auto period = periodLasting(freeBlocks, valuesPerRecord, days)) {
    const std::string lasts =
        duration(calc::recordingSeconds(freeBlocks, valuesPerRecord, *period), l);
    std::snprintf(buffer, sizeof buffer, t(lang::Text::periodFound), days,
                  static_cast<int>(*period), lasts.c_str());
  } else {
    const std::string longest =
        duration(calc::longestRecordingSeconds(freeBlocks, valuesPerRecord), l);
    std::snprintf(buffer, sizeof buffer, t(lang::Text::periodNone), days, longest.c_str());
  }
  return give(buffer);
}

}  // extern "C"
