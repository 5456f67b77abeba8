// The plan's figures, its line of words and its key.
#include "calc/plan.h"

#include <cstdio>
#include <string_view>

#include "lang/texts.h"

namespace calc {

// Dereferences the device type, so a plan must have one; the free blocks come from its memory
// blocks and the share already used.
std::int32_t freeBlocksOf(const Plan& plan) {
  return freeBlocks(plan.deviceType->memoryBlocks, plan.usedPercent);
}

std::int32_t valuesPerRecordOf(const Plan& plan) { return valuesPerRecord(plan.selection); }

// Chains the two figures above with the period, so the recording time rests on the same free
// blocks and values per record the window shows.
std::uint32_t recordingSecondsOf(const Plan& plan) {
  return recordingSeconds(freeBlocksOf(plan), valuesPerRecordOf(plan), plan.period);
}

namespace {

// The item of `list` that holds `value`: the empty selection for none.
template <typename List, typename Value>
const auto& choiceHolding(const List& list, const Value& value) {
  // A linear scan in which the first item whose value matches wins.
  for (const auto& c : list.items)
    if (c.value == value) return c;
  return *list.atItem(-1);
}

// `which` indexes kHarmonicGroupCaptions, so it must be 0 or 1; the odd-only flag picks the
// template, which is filled with the caption and the low and high ranks.
std::string groupText(const HarmonicGroup& group, std::size_t which, lang::Language language) {
  using lang::TextId;
  return lang::formatted(group.oddOnly ? TextId::settingsOddHarmonics : TextId::settingsHarmonics,
                         language, kHarmonicGroupCaptions[which], static_cast<int>(group.low),
                         static_cast<int>(group.high));
}

std::string groupKey(const HarmonicGroup& group) {
  // A disabled group keys as "off" whatever its ranks, so ranks left in a switched-off group never
  // change the key; enabled ranks 1 to 49 with oddOnly give "1-49-odd".
  if (!group.enabled) return "off";
  return std::to_string(group.low) + "-" + std::to_string(group.high) +
         (group.oddOnly ? "-odd" : "");
}

}  // namespace

std::string settingsText(const Plan& plan, lang::Language language) {
  using lang::TextId;
  const RecordSelection& s = plan.selection;
  const std::string separator = lang::translation(TextId::settingsSeparator, language);
  std::string text = lang::formatted(TextId::settingsMemory, language, plan.deviceType->name,
                                     static_cast<int>(plan.usedPercent));
  const auto& wiring = choiceHolding(kWiringChoices, s.wiring);
  // An item with no text is written with the no-wiring phrase.
  text += separator + (wiring.text ? lang::translation(*wiring.text, language)
                                   : lang::translation(TextId::settingsNoWiring, language));
  const auto& firmware = choiceHolding(kFirmwareChoices, s.firmware);
  text += separator + (firmware.text ? lang::translation(*firmware.text, language)
                                     : lang::translation(TextId::settingsNoFirmware, language));

  std::string captions;
  // Captions follow the quantities' numeric order, joined by ", ".
  for (int q = 0; q < QuantityCount; ++q) {
    if (!s.quantities[static_cast<std::size_t>(q)]) continue;
    if (!captions.empty()) captions += ", ";
    captions += quantityCaption(static_cast<Quantity>(q));
  }
  if (captions.empty()) captions = lang::translation(TextId::settingsNothing, language);
  text += separator + lang::formatted(TextId::settingsRecorded, language, captions.c_str());

  const HarmonicGroup* groups[] = {&s.harm1, &s.harm2};
  // Harm1 comes before Harm2, and the index g also picks each group's caption.
  for (std::size_t g = 0; g < 2; ++g)
    if (groups[g]->enabled) text += separator + groupText(*groups[g], g, language);
  text +=
      separator + lang::formatted(TextId::settingsPeriod, language, static_cast<int>(plan.period));
  return text;
}

std::string planKey(const Plan& plan) {
  const RecordSelection& s = plan.selection;
  std::uint32_t bits = 0;
  // Quantity q sets bit q: with only quantity 0 ticked, bits is 1 and the text is "00001", since
  // %05X pads to at least five uppercase hex digits.
  for (int q = 0; q < QuantityCount; ++q)
    if (s.quantities[static_cast<std::size_t>(q)]) bits |= 1u << q;
  char quantities[8];
  std::snprintf(quantities, sizeof quantities, "%05X", static_cast<unsigned>(bits));
  const std::string parts[] = {plan.deviceType->name,
                               std::to_string(plan.usedPercent),
                               std::string(choiceHolding(kWiringChoices, s.wiring).name),
                               std::string(choiceHolding(kFirmwareChoices, s.firmware).name),
                               quantities,
                               groupKey(s.harm1),
                               groupKey(s.harm2),
                               std::to_string(plan.period)};
  std::string key;
  // Parts are joined with '_' between them and none before the first, in the array's fixed order.
  for (const std::string& part : parts) key += (key.empty() ? "" : "_") + part;
  return key;
}

}  // namespace calc
