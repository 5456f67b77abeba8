// The two text tables of the language switch: captions and hint of the window, and the items of
// the wiring and firmware boxes, one column per language.
#include "lang/textes.h"

#include <array>

namespace lang {

namespace {

// One entry per language number, 0 French, 1 English, 2 German. Each brace lists the fifteen
// TextesFenetre fields in declaration order, so each text goes to whichever field holds its
// position.
constexpr std::array<TextesFenetre, kLanguageCount> kFenetre{{
    {
        "Proportion dèjà occupée",
        "Information sur la mémoire du Telvarine",
        "Durée",
        "date de début",
        "date de fin",
        "Changer de type",
        "impaires seulement",
        "impaires seulement",
        "Période en secondes",
        "Transitoires",
        "Ecrans",
        "Alarme",
        "jj/mm/aa hh:mn:ss",
        "Enregistrements",
        "Aujourd'hui ==>",
    },
    {
        "Full proportion",
        "Telvarine memory information",
        "service life",
        "Start date",
        "end date",
        "Change the type",
        "Odd only",
        "Odd only",
        "Period in seconds",
        "Transient",
        "Screens",
        "Alarms",
        "mm/dd/yy hh:mn:ss",
        "Monitor",
        "Today ==>",
    },
    {
        "Bereits belegter Anteil",
        "Telvarine memory information?",
        "Dauer",
        "Start-Datum",
        "Stopp-Datum",
        "Änderung des Gerätetyps",
        "Nur ungerade",
        "Nur ungerade",
        "Periode in Sekunden",
        "Transienten",
        "Bildschirme",
        "Alarme",
        "tt/mm/aa hh:mn:ss",
        "Aufzeichnung",
        "Heute ==>",
    },
}};

// Given for any language outside 0 to 2, so callers can write every caption without a null check;
// textesFenetre(-1), for no selected language, clears all fifteen captions.
constexpr TextesFenetre kFenetreVide{"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

// Rows 10 to 15, columns French, English, German.
constexpr std::array<std::array<const char*, kLanguageCount>,
                     kDerniereLigneItems - kPremiereLigneItems + 1>
    kItems{{
        {"Triphasé 4 fils", "Three-phase 4 wire", "Dreiphasig 4 Leiter"},
        {"Triphasé 3 fils", "Three-phase 3 wire", "Dreiphasig 3 Leiter"},
        {"Diphasé", "Two-phase", "Zweiphasig"},
        {"Monophasé", "Single-phase", "Einphasig"},
        {"Versions 1.4 et inférieur", "Versions 1.4 and lower", "Versionen 1.4 oder frühere"},
        {"Versions 1.5 et supérieur", "Versions 1.5 and later", "Versionen 1.5 und höhere"},
    }};

// True for 0 to kLanguageCount - 1 only; both lookups test this before any value is cast to size_t
// and used as an index.
bool isLanguage(int language) { return language >= 0 && language < kLanguageCount; }

}  // namespace

// Returns a reference to static data, which stays valid for the whole run.
const TextesFenetre& textesFenetre(int language) {
  return isLanguage(language) ? kFenetre[static_cast<std::size_t>(language)] : kFenetreVide;
}

const char* texteItem(int row, int language) {
  // Either check failing gives "". Otherwise the row is shifted by kPremiereLigneItems:
  // texteItem(13, 1) reads kItems[3][1], "Single-phase", while texteItem(9, 1) or texteItem(10, 3)
  // gives "".
  if (!isLanguage(language) || row < kPremiereLigneItems || row > kDerniereLigneItems) return "";
  return kItems[static_cast<std::size_t>(row - kPremiereLigneItems)]
               [static_cast<std::size_t>(language)];
}

}  // namespace lang
