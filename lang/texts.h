// The window's translated texts in French, English and German, held as UTF-8.
#pragma once

#include "lang/language.h"

#include <optional>

namespace lang {

// Captions (and one hint) that a language switch writes into the window, one per control.
struct WindowTexts {
  const char* lProportion;
  const char* lProportionHint;
  const char* lDuree;
  const char* lDateDebut;
  const char* lDateFin;
  const char* bChangerDeType;
  const char* cbHarm1OddOnly;
  const char* cbHarm2OddOnly;
  const char* lPeriode;
  const char* lTrans;
  const char* lEcrans;
  const char* lAlarmes;
  const char* lDateDebutFormat;
  const char* lMonitor;
  const char* bAujourdhuit;
};

// The window texts of a language; no language gives a set of empty texts, never a null pointer.
const WindowTexts& windowTexts(std::optional<Language> language);

// Item texts of the wiring box, in its item order: 0 single-phase, 1 two-phase, 2 three-phase 3
// wire, 3 three-phase 4 wire; and of the firmware box: 0 versions 1.4 and lower, 1 versions 1.5
// and later. An index outside the list gives the empty text, never a null pointer.
inline constexpr int kWiringItemCount = 4;
inline constexpr int kFirmwareItemCount = 2;
const char* wiringItem(int itemIndex, Language language);
const char* firmwareItem(int itemIndex, Language language);

}  // namespace lang
