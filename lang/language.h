// The three languages of the calculator, in the order of the language box's items.
#pragma once

#include <optional>

namespace lang {

enum class Language { French, English, German };
inline constexpr int kLanguageCount = static_cast<int>(Language::German) + 1;

// The language of a language box item index; none for -1 (typed text selects no item) or any
// index past the three items.
constexpr std::optional<Language> languageFromIndex(int index) {
  if (index < 0 || index >= kLanguageCount) return std::nullopt;
  return static_cast<Language>(index);
}

// The language's name as the language box lists it, in its own language.
constexpr const char* languageName(Language language) {
  constexpr const char* kNames[] = {"Français", "English", "Deutsch"};
  return kNames[static_cast<int>(language)];
}

// Whether dates are written month first (mm/dd/yy) rather than day first (dd/mm/yy).
constexpr bool writesMonthFirst(Language language) { return language == Language::English; }

}  // namespace lang
