// Every one-click change of a plan, computed by the same engine functions as the plan itself.
#include "calc/whatif.h"

#include <cstdio>

#include "lang/texts.h"

namespace calc {

namespace {

using lang::TextId;

// Picks the translated word for the box's state after the click, so the row tells what the box
// would show once clicked.
const char* tickedText(bool ticked, lang::Language language) {
  return lang::translation(ticked ? TextId::whatIfTicked : TextId::whatIfUnticked, language);
}

// Collects the changes with the plan's own recording time to compare with.
class Changes {
 public:
  // The plan's own recording time is computed once here, so every row's difference is measured
  // against the same baseline. The plan is held by reference and must outlive this object, as it
  // does in whatIfs.
  Changes(const Plan& plan, lang::Language language)
      : plan_(plan), language_(language), seconds_(recordingSecondsOf(plan)) {}

  // The difference is taken in 64-bit signed arithmetic, so a shorter recording gives a negative
  // number. For example, 3600 s against a plan of 7200 s gives −3600. Subtracting the two unsigned
  // 32-bit values directly would wrap around instead.
  void add(std::string control, std::string choice, std::string value, const Plan& changed) {
    const std::uint32_t seconds = recordingSecondsOf(changed);
    rows_.push_back({std::move(control), std::move(choice), std::move(value), seconds,
                     static_cast<std::int64_t>(seconds) - static_cast<std::int64_t>(seconds_)});
  }

  // A check box of the record: the plan with the box `access` finds in the selection clicked.
  template <typename Access>
  void addBox(std::string control, std::string choice, Access access) {
    // Each box is flipped on a fresh copy, so every row is one change from the plan itself and the
    // changes never add up.
    Plan changed = plan_;
    // `access` returns a reference into the copy's selection, so toggling it changes only the
    // copy.
    bool& ticked = access(changed.selection);
    ticked = !ticked;
    // The value written is the box's new state: a box ticked in the plan gives the "unticked"
    // word.
    add(std::move(control), std::move(choice), tickedText(ticked, language_), changed);
  }

  const Plan& plan() const { return plan_; }
  lang::Language language() const { return language_; }
  // Moves the rows out, so it is meant to be called once, after all the add calls.
  std::vector<WhatIf> take() { return std::move(rows_); }

 private:
  const Plan& plan_;
  lang::Language language_;
  std::uint32_t seconds_;
  std::vector<WhatIf> rows_;
};

void addQuantities(Changes& changes) {
  // One row per quantity, in index order from 0 to QuantityCount − 1. The control name is "cb"
  // followed by the quantity's caption.
  for (int q = 0; q < QuantityCount; ++q) {
    const std::string caption(quantityCaption(static_cast<Quantity>(q)));
    changes.addBox("cb" + caption, caption, [q](RecordSelection& s) -> bool& {
      return s.quantities[static_cast<std::size_t>(q)];
    });
  }
}

void addHarmonicGroups(Changes& changes) {
  // Both arrays are indexed by g, so entry 0 pairs Harm1's caption, its odd-only text and its
  // group, and entry 1 does the same for Harm2.
  const TextId oddOnlyNames[] = {TextId::cbHarm1OddOnlyName, TextId::cbHarm2OddOnlyName};
  // Pointers to members let one lambda reach either group of the selection.
  HarmonicGroup RecordSelection::*const groups[] = {&RecordSelection::harm1,
                                                    &RecordSelection::harm2};
  for (std::size_t g = 0; g < 2; ++g) {
    const std::string caption = kHarmonicGroupCaptions[g];
    const auto group = groups[g];
    // Two rows per group: its enabled box, then its odd-only box. The first row's choice is the
    // untranslated caption, while the second row's choice is translated.
    changes.addBox("cb" + caption, caption,
                   [group](RecordSelection& s) -> bool& { return (s.*group).enabled; });
    changes.addBox("cb" + caption + "OddOnly",
                   lang::translation(oddOnlyNames[g], changes.language()),
                   [group](RecordSelection& s) -> bool& { return (s.*group).oddOnly; });
  }
}

void addPeriods(Changes& changes) {
  // With the list in increasing order, the last allowed value below the period is the nearest
  // shorter one and the first above it is the nearest longer one. A period at either end of the
  // list leaves one of the two pointers null.
  const std::int32_t period = changes.plan().period;
  const std::int32_t* shorter = nullptr;
  const std::int32_t* longer = nullptr;
  for (const std::int32_t& allowed : kAllowedPeriods) {
    if (allowed < period) shorter = &allowed;
    if (allowed > period && longer == nullptr) longer = &allowed;
  }
  for (const std::int32_t* next : {shorter, longer}) {
    // A null neighbour adds no row, so the first and last periods give one period row and any
    // other period gives two.
    if (next == nullptr) continue;
    Plan changed = changes.plan();
    changed.period = *next;
    changes.add("csPINePeriode", lang::translation(TextId::lPeriode, changes.language()),
                std::to_string(*next), changed);
  }
}

}  // namespace

std::vector<WhatIf> whatIfs(const Plan& plan, lang::Language language) {
  Changes changes(plan, language);
  addQuantities(changes);
  addHarmonicGroups(changes);
  addPeriods(changes);
  const std::string wiring = lang::translation(TextId::wiring, language);
  for (const auto& c : kWiringChoices.items) {
    // Entries with a negative itemIndex are skipped, as is the current wiring, because choosing it
    // would change nothing.
    if (c.itemIndex < 0 || c.value == plan.selection.wiring) continue;
    Plan changed = plan;
    changed.selection.wiring = c.value;
    changes.add("cbCABLAGE", wiring, lang::translation(*c.text, language), changed);
  }
  const std::string firmware = lang::translation(TextId::firmware, language);
  for (const auto& c : kFirmwareChoices.items) {
    if (c.itemIndex < 0 || c.value == plan.selection.firmware) continue;
    Plan changed = plan;
    changed.selection.firmware = c.value;
    changes.add("cbVersion", firmware, lang::translation(*c.text, language), changed);
  }
  const std::string type = lang::translation(TextId::type, language);
  // Device types have no itemIndex test: every type but the plan's own gives a row, named by its
  // untranslated name.
  for (const auto& c : kDeviceTypeChoices.items) {
    if (c.value == plan.deviceType) continue;
    Plan changed = plan;
    changed.deviceType = c.value;
    changes.add("bChangerDeType", type, c.value->name, changed);
  }
  return changes.take();
}

std::string differenceText(std::int64_t difference, lang::Language language) {
  // Exactly zero gives the translated "no change" text and no sign.
  if (difference == 0) return lang::translation(TextId::noChange, language);
  const std::uint64_t size = static_cast<std::uint64_t>(difference < 0 ? -difference : difference);
  std::string text = difference < 0 ? "\xE2\x88\x92" : "+";  // U+2212 MINUS SIGN
  // A day or more goes through durationText. If that returns nothing, only the sign is left in the
  // text.
  if (size >= 86400) {
    text += durationText(static_cast<std::uint32_t>(size), language).value_or("");
  } else {
    // Below 86400 s the hours stay under 24, so "hh:mm:ss" fits in 8 characters plus the
    // terminator. For example, −11400 gives 11400/3600 = 3, 11400/60 % 60 = 10 and 11400 % 60 = 0,
    // which makes "−03:10:00".
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(size / 3600),
                  static_cast<unsigned>(size / 60 % 60), static_cast<unsigned>(size % 60));
    text += time;
  }
  return text;
}

}  // namespace calc
