// The languages of the calculator, each with its data given once, in the order of the language
// box's items. Every list of languages in the program, its page, its completion and its installer
// is derived from kLanguages; the text catalogue (lang/texts.h) holds one text per language of it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace lang {

// A language is its enumerator here and its row in kLanguages.
enum class Language { French, English, German };

// The order of a date's fields: dd/mm/yy or mm/dd/yy. No enumerator is zero, so that a row of
// kLanguages that leaves it out is refused.
enum class DateOrder { DayFirst = 1, MonthFirst };

// What the program needs of a language besides its texts.
struct LanguageData {
  Language language;
  // The ISO 639-1 code: the page's <html lang> and address, the command line's --lang value.
  std::string_view code;
  // The name the language box lists it by, written in the language itself.
  std::string_view ownName;
  // The order of the day and the month in its dates.
  DateOrder dateOrder;
  // The name of the installer's language file (NSIS's MUI_LANGUAGE).
  std::string_view installerName;
};

inline constexpr std::array kLanguages{
    LanguageData{.language = Language::French,
                 .code = "fr",
                 .ownName = "Français",
                 .dateOrder = DateOrder::DayFirst,
                 .installerName = "French"},
    LanguageData{.language = Language::English,
                 .code = "en",
                 .ownName = "English",
                 .dateOrder = DateOrder::MonthFirst,
                 .installerName = "English"},
    LanguageData{.language = Language::German,
                 .code = "de",
                 .ownName = "Deutsch",
                 .dateOrder = DateOrder::DayFirst,
                 .installerName = "German"},
};
inline constexpr int kLanguageCount = static_cast<int>(kLanguages.size());

// The language for a user whose own is none of them: the installer's default, the page's texts
// when no language is chosen.
inline constexpr Language kFallbackLanguage = Language::English;

// Each row stands at its enumerator's place, and none leaves out a name.
consteval bool languagesComplete() {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    const LanguageData& row = kLanguages[i];
    if (static_cast<std::size_t>(row.language) != i) return false;
    if (row.code.size() != 2 || row.ownName.empty() || row.installerName.empty()) return false;
    if (row.dateOrder != DateOrder::DayFirst && row.dateOrder != DateOrder::MonthFirst)
      return false;
  }
  return true;
}
static_assert(languagesComplete(),
              "a language is out of place or lacks its code, a name or its date order");

constexpr const LanguageData& dataOf(Language language) {
  return kLanguages[static_cast<std::size_t>(language)];
}

// The language of a language box item index; none for -1 (typed text selects no item) or any
// index past the items.
constexpr std::optional<Language> languageFromIndex(int index) {
  if (index < 0 || index >= kLanguageCount) return std::nullopt;
  return kLanguages[static_cast<std::size_t>(index)].language;
}

// The language's name as the language box lists it, in its own language.
constexpr std::string_view languageName(Language language) { return dataOf(language).ownName; }

// Whether dates are written month first (mm/dd/yy) rather than day first (dd/mm/yy).
constexpr bool writesMonthFirst(Language language) {
  return dataOf(language).dateOrder == DateOrder::MonthFirst;
}

}  // namespace lang
