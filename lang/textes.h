// The window's translated texts in French (0), English (1) and German (2), held as UTF-8.
#pragma once

namespace lang {

inline constexpr int kLanguageCount = 3;

// Captions (and one hint) that a language switch writes into the window.
struct TextesFenetre {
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

// The window texts of language 0, 1 or 2. Any other language (-1 when no item of the language
// box is selected) gets a set of empty texts, never a null pointer.
const TextesFenetre& textesFenetre(int language);

// Item texts of the wiring and firmware boxes, rows 10 to 15 of the window's text table:
// 10 three-phase 4 wire, 11 three-phase 3 wire, 12 two-phase, 13 single-phase,
// 14 versions 1.4 and lower, 15 versions 1.5 and later. Language 0, 1 or 2.
// A row outside 10 to 15 or another language gives the empty text, never a null pointer.
inline constexpr int kPremiereLigneItems = 10;
inline constexpr int kDerniereLigneItems = 15;
const char* texteItem(int row, int language);

}  // namespace lang
