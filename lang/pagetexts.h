// Texts of the web page that the window does not have: legends of its groups, labels of fields
// whose meaning the window gives by position alone, the chart and the days-needed answer.
// French, English and German, held as UTF-8.
#pragma once

#include "lang/language.h"

#include <optional>

namespace lang {

struct PageTexts {
  const char* title;
  const char* htmlLang;  // the value of <html lang>
  const char* language;  // label of cbLangue (the window's hint, the same in every language)
  const char* device;
  const char* type;
  const char* quantities;
  const char* harmonics;
  const char* lowRank;
  const char* highRank;
  const char* wiring;
  const char* firmware;
  const char* recording;
  const char* start;
  const char* results;
  const char* chart;
  const char* chartDescription;
  const char* planning;
  const char* forDays;
  // printf formats of the days-needed answer: days, period in seconds, duration text; and days,
  // duration text at 900 s when no period lasts long enough.
  const char* periodFound;
  const char* periodNone;
  const char* periodOutOfRange;  // the number of days is not a whole number from 1 to 36500
};

// The page texts of a language; English when no language is chosen.
const PageTexts& pageTexts(std::optional<Language> language);

}  // namespace lang
