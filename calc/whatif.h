// What each choice costs: for a plan, every change a user can make with one click (tick or untick
// a quantity, switch a harmonic group or its odd-only box, the next shorter or longer period,
// another wiring, firmware or device type), the recording time it would give and the difference
// from the plan's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/plan.h"
#include "lang/language.h"

namespace calc {

struct WhatIf {
  std::string control;      // the window's control the click is made on: "cbURMS", "cbHarm1",
                            // "cbHarm1OddOnly", "csPINePeriode", "cbCABLAGE", "cbVersion",
                            // "bChangerDeType"
  std::string choice;       // what changes, in the language: "URMS", "Harm1 odd only", "Wiring"...
  std::string value;        // its new value: "ticked", "unticked", "60", "Two-phase", "K304"...
  std::uint32_t seconds;    // the recording time with the change
  std::int64_t difference;  // seconds less the plan's own recording time
};

// The changes, in this order: each quantity in the order of its box; Harm1, its odd-only box,
// Harm2, its odd-only box; the next shorter period, the next longer one (where there is one);
// every other wiring, firmware and device type in the order of their lists (the empty selection
// is no choice a click makes).
std::vector<WhatIf> whatIfs(const Plan& plan, lang::Language language);

// A difference of recording time in `language`: "+2Days+04:00:00", "−03:10:00" (with U+2212, the
// minus sign; the days only where there is a whole day or more) or "no change".
std::string differenceText(std::int64_t difference, lang::Language language);

}  // namespace calc
