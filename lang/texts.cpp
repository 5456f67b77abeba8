// The two text tables of the language switch: captions and hint of the window, and the items of
// the wiring and firmware boxes, one column per language.
#include "lang/texts.h"

#include <array>

namespace lang {

namespace {

constexpr std::array<WindowTexts, kLanguageCount> kWindowTexts{{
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

constexpr WindowTexts kNoTexts{"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

// Items in the boxes' order, columns French, English, German.
constexpr std::array<std::array<const char*, kLanguageCount>, kWiringItemCount> kWiringItems{{
    {"Monophasé", "Single-phase", "Einphasig"},
    {"Diphasé", "Two-phase", "Zweiphasig"},
    {"Triphasé 3 fils", "Three-phase 3 wire", "Dreiphasig 3 Leiter"},
    {"Triphasé 4 fils", "Three-phase 4 wire", "Dreiphasig 4 Leiter"},
}};
constexpr std::array<std::array<const char*, kLanguageCount>, kFirmwareItemCount> kFirmwareItems{{
    {"Versions 1.4 et inférieur", "Versions 1.4 and lower", "Versionen 1.4 oder frühere"},
    {"Versions 1.5 et supérieur", "Versions 1.5 and later", "Versionen 1.5 und höhere"},
}};

template <std::size_t kCount>
const char* itemText(const std::array<std::array<const char*, kLanguageCount>, kCount>& items,
                     int itemIndex, Language language) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(kCount)) return "";
  return items[static_cast<std::size_t>(itemIndex)][static_cast<std::size_t>(language)];
}

}  // namespace

const WindowTexts& windowTexts(std::optional<Language> language) {
  return language ? kWindowTexts[static_cast<std::size_t>(*language)] : kNoTexts;
}

const char* wiringItem(int itemIndex, Language language) {
  return itemText(kWiringItems, itemIndex, language);
}

const char* firmwareItem(int itemIndex, Language language) {
  return itemText(kFirmwareItems, itemIndex, language);
}

}  // namespace lang
