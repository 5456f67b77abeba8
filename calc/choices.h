// The choices the user picks from a list, one descriptor per item: the item's index in the
// window's list, the name the command line gives it, the key of its text in the text catalogue, and
// the value the engine takes. The window's start-up, the command line, its help and the web page
// all read the lists, the items and the start-up item here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/capacity.h"
#include "lang/language.h"
#include "lang/texts.h"

namespace calc {

// One item of a list. An item index of -1 stands for the empty selection: no item of the box is
// selected, which the command line names "none".
template <typename Value>
struct Choice {
  int itemIndex;
  std::string_view name;
  std::optional<lang::TextId> text;  // none: the item shows its name, a number or its own language
  Value value;
};

// A list of items and the item the window opens on, which is also the command line's default.
template <typename Value, std::size_t kSize>
struct ChoiceList {
  std::array<Choice<Value>, kSize> items;
  int startItem;

  // The number of items a box lists (the empty selection is none of them).
  constexpr int itemCount() const {
    int count = 0;
    for (const Choice<Value>& c : items) count += c.itemIndex >= 0 ? 1 : 0;
    return count;
  }
  // The item of that index, or none (-1 for lists without an empty selection, past the list).
  constexpr const Choice<Value>* atItem(int index) const {
    for (const Choice<Value>& c : items)
      if (c.itemIndex == index) return &c;
    return nullptr;
  }
  constexpr const Choice<Value>* named(std::string_view name) const {
    for (const Choice<Value>& c : items)
      if (c.name == name) return &c;
    return nullptr;
  }
  constexpr const Choice<Value>& start() const { return *atItem(startItem); }
};

// The device types, in the order the type button shows them from the start.
inline constexpr ChoiceList<const DeviceType*, 2> kDeviceTypeChoices{
    {{
        {0, kDeviceTypes[0].name, std::nullopt, &kDeviceTypes[0]},
        {1, kDeviceTypes[1].name, std::nullopt, &kDeviceTypes[1]},
    }},
    0};
// The type the type button shows after `shown`: the next one, and the first after the last (or
// after any index that is none of them).
constexpr int nextDeviceTypeItem(int shown) {
  return shown >= 0 && shown + 1 < kDeviceTypeChoices.itemCount() ? shown + 1 : 0;
}
// The type shown before the start-up type, so that one press of the button shows the start-up
// type.
inline constexpr int kDeviceTypeBeforeStart = kDeviceTypeChoices.itemCount() - 1;
static_assert(nextDeviceTypeItem(kDeviceTypeBeforeStart) == kDeviceTypeChoices.startItem);

inline constexpr ChoiceList<std::optional<Wiring>, 5> kWiringChoices{
    {{
        {-1, "none", std::nullopt, std::nullopt},
        {0, "single", lang::TextId::wiringSinglePhase, Wiring::SinglePhase},
        {1, "two", lang::TextId::wiringTwoPhase, Wiring::TwoPhase},
        {2, "three3", lang::TextId::wiringThreePhase3, Wiring::ThreePhase3Wire},
        {3, "three4", lang::TextId::wiringThreePhase4, Wiring::ThreePhase4Wire},
    }},
    3};

inline constexpr ChoiceList<std::optional<Firmware>, 3> kFirmwareChoices{
    {{
        {-1, "none", std::nullopt, std::nullopt},
        {0, "1.4", lang::TextId::firmware14, Firmware::V14OrLower},
        {1, "1.5", lang::TextId::firmware15, Firmware::V15OrLater},
    }},
    1};

// The language box lists each language by its own name (lang::languageName); the command line
// names it by its code. One item per row of lang::kLanguages, in its order; the window opens in
// English.
inline constexpr ChoiceList<lang::Language, lang::kLanguageCount> kLanguageChoices = [] {
  ChoiceList<lang::Language, lang::kLanguageCount> list{{},
                                                        static_cast<int>(lang::Language::English)};
  for (std::size_t i = 0; i < lang::kLanguages.size(); ++i) {
    const lang::LanguageData& language = lang::kLanguages[i];
    list.items[i] = {static_cast<int>(i), language.code, std::nullopt, language.language};
  }
  return list;
}();

// The period field steps through the allowed periods; its item index is the period's place
// among them.
inline constexpr ChoiceList<std::int32_t, 8> kPeriodChoices{{{
                                                                {0, "1", std::nullopt, 1},
                                                                {1, "5", std::nullopt, 5},
                                                                {2, "20", std::nullopt, 20},
                                                                {3, "60", std::nullopt, 60},
                                                                {4, "120", std::nullopt, 120},
                                                                {5, "300", std::nullopt, 300},
                                                                {6, "600", std::nullopt, 600},
                                                                {7, "900", std::nullopt, 900},
                                                            }},
                                                            0};

// The window's start-up state beyond its lists' start items, which is also the command line's
// default: no memory used, and a record of Frequence alone with the start-up wiring and firmware
// and both harmonic groups off over every rank.
inline constexpr std::int32_t kStartUsedPercent = 0;
inline constexpr RecordSelection kStartSelection = [] {
  RecordSelection selection;
  selection.wiring = kWiringChoices.start().value;
  selection.firmware = kFirmwareChoices.start().value;
  selection.quantities[Frequence] = true;
  return selection;
}();

// Each list agrees with the engine constant and the text catalogue it stands for.
constexpr bool choicesAgree() {
  for (std::size_t i = 0; i < kPeriodChoices.items.size(); ++i) {
    const auto& c = kPeriodChoices.items[i];
    std::int32_t read = 0;
    for (const char digit : c.name) read = read * 10 + (digit - '0');
    if (c.value != kAllowedPeriods[i] || read != c.value || c.itemIndex != static_cast<int>(i))
      return false;
  }
  for (const auto& c : kWiringChoices.items)
    if (c.itemIndex >= 0 && c.text != lang::kWiringItems[static_cast<std::size_t>(c.itemIndex)])
      return false;
  for (const auto& c : kFirmwareChoices.items)
    if (c.itemIndex >= 0 && c.text != lang::kFirmwareItems[static_cast<std::size_t>(c.itemIndex)])
      return false;
  return kPeriodChoices.items.size() == kAllowedPeriods.size() &&
         kWiringChoices.itemCount() == lang::kWiringItemCount &&
         kFirmwareChoices.itemCount() == lang::kFirmwareItemCount;
}
static_assert(choicesAgree(), "a list of choices disagrees with the engine or the text catalogue");

}  // namespace calc
