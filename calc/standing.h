// Where a running recording stands at a moment: the time recorded so far, the share of the memory
// used by then, the time left; before the start, not begun; from the end on, full. Plain
// arithmetic on the recording time and the time that has passed since the start, which the caller
// measures on the user's clock (dates::elapsedBetween).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace calc {

struct Standing {
  enum class State { NotBegun, Recording, Full };
  State state = State::NotBegun;
  std::uint32_t recorded = 0;    // seconds recorded so far, at most the recording time
  std::uint32_t left = 0;        // seconds until the memory is full
  std::int32_t usedPercent = 0;  // share of the memory used, truncated: never 100 before full
};

// Where a recording of `seconds` (records of `period` seconds, in a memory `usedPercent` used at
// the start) stands `elapsed` seconds after its start (negative: before it). The records so far
// fill the free memory in proportion: used = p + (100 - p) x records so far / all records, and 100
// once full. A recording that holds nothing (0 seconds) is full from its start.
Standing standingAfter(std::uint32_t seconds, std::int32_t period, std::int32_t usedPercent,
                       std::int64_t elapsed);

// The standing as one sentence of `language`, with the start and the moment the memory fills
// written as date-time texts: "Recorded so far: 4Days+00:00:00, 33 % of the memory used,
// 8Days+03:14:04 left; the memory fills on 01/13/05 03:14:04.", "The recording has not begun: it
// starts on ..." or "The memory is full since ...".
std::string standingText(const Standing& standing, std::string_view startText,
                         std::string_view fullText, lang::Language language);

// "not-begun", "recording" or "full", for the command line and the page.
const char* stateName(Standing::State state);

}  // namespace calc
