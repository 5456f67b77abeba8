// The standing of a running recording.
#include "calc/standing.h"

#include <algorithm>
#include <string>

#include "calc/capacity.h"
#include "lang/texts.h"

namespace calc {

Standing standingAfter(std::uint32_t seconds, std::int32_t period, std::int32_t usedPercent,
                       std::int64_t elapsed) {
  const std::int64_t p = std::clamp<std::int32_t>(usedPercent, 0, 100);
  if (elapsed < 0) return {Standing::State::NotBegun, 0, seconds, static_cast<std::int32_t>(p)};
  if (elapsed >= seconds) return {Standing::State::Full, seconds, 0, 100};
  const auto recorded = static_cast<std::uint32_t>(elapsed);
  // Whole records so far among all the recording holds; the recording time is a whole number of
  // periods, so that both counts share the period. A period of 0 or less records nothing.
  const std::int64_t step = std::max<std::int32_t>(period, 1);
  const std::int64_t all = seconds / step;
  const std::int64_t done = recorded / step;
  // done < all here, so the share stays below 100 until the memory is full.
  const std::int64_t used = all > 0 ? p + (100 - p) * done / all : p;
  return {Standing::State::Recording, recorded, seconds - recorded,
          static_cast<std::int32_t>(used)};
}

std::string standingText(const Standing& standing, std::string_view startText,
                         std::string_view fullText, lang::Language language) {
  using lang::TextId;
  const std::string start(startText);
  const std::string full(fullText);
  switch (standing.state) {
    case Standing::State::NotBegun:
      return lang::formatted(TextId::standingNotBegun, language, start.c_str());
    case Standing::State::Recording: {
      const std::string recorded = durationText(standing.recorded, language).value_or("");
      const std::string left = durationText(standing.left, language).value_or("");
      return lang::formatted(TextId::standingRecording, language, recorded.c_str(),
                             static_cast<int>(standing.usedPercent), left.c_str(), full.c_str());
    }
    case Standing::State::Full:
      return lang::formatted(TextId::standingFull, language, full.c_str());
  }
  return {};
}

const char* stateName(Standing::State state) {
  switch (state) {
    case Standing::State::NotBegun:
      return "not-begun";
    case Standing::State::Recording:
      return "recording";
    case Standing::State::Full:
      return "full";
  }
  return "?";
}

}  // namespace calc
