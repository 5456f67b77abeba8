// The web page's own texts in the three languages of the window.
#include "lang/pagetexts.h"

#include <array>

namespace lang {

namespace {

// One set per language, in the order of Language.
constexpr std::array<PageTexts, kLanguageCount> kTexts{{
    {
        "calcul K306",
        "fr",
        "language",
        "Appareil",
        "Type",
        "Grandeurs enregistrées",
        "Harmoniques",
        "rang bas",
        "rang haut",
        "Câblage",
        "Version du micrologiciel",
        "Enregistrement",
        "Début",
        "Résultats",
        "Durée pour chaque période",
        "Durée de l'enregistrement pour chacune des huit périodes ; la période choisie est "
        "mise en évidence.",
        "Planification",
        "Jours nécessaires",
        "La période la plus courte qui dure %d jours : %d s (%s).",
        "Aucune période ne dure %d jours : au plus %s à 900 s.",
        "Un nombre entier de jours, de 1 à 36500.",
    },
    {
        "calcul K306",
        "en",
        "language",
        "Device",
        "Type",
        "Recorded quantities",
        "Harmonics",
        "lowest rank",
        "highest rank",
        "Wiring",
        "Firmware",
        "Recording",
        "Start",
        "Results",
        "Duration for each period",
        "Recording duration for each of the eight periods; the chosen period is highlighted.",
        "Planning",
        "Days needed",
        "The shortest period lasting %d days: %d s (%s).",
        "No period lasts %d days: at most %s at 900 s.",
        "A whole number of days from 1 to 36500.",
    },
    {
        "calcul K306",
        "de",
        "language",
        "Gerät",
        "Typ",
        "Aufgezeichnete Größen",
        "Oberschwingungen",
        "niedrigste Ordnung",
        "höchste Ordnung",
        "Verdrahtung",
        "Firmware",
        "Aufzeichnung",
        "Start",
        "Ergebnisse",
        "Dauer für jede Periode",
        "Aufzeichnungsdauer für jede der acht Perioden; die gewählte Periode ist hervorgehoben.",
        "Planung",
        "Benötigte Tage",
        "Die kürzeste Periode, die %d Tage reicht: %d s (%s).",
        "Keine Periode reicht %d Tage: höchstens %s bei 900 s.",
        "Eine ganze Zahl von Tagen von 1 bis 36500.",
    },
}};

}  // namespace

// Picks the page's texts for the chosen language, or English when none is chosen; the reference is
// to a row of a constant array, so it stays valid for the program's whole run and callers may keep
// it.
const PageTexts& pageTexts(std::optional<Language> language) {
  // The enumerator's value is the row index, matching the order of Language that the array's rows
  // are written in: French is 0, English 1, German 2. So with no language, value_or gives English,
  // row 1, whose texts read "Device" and "Firmware". The array has kLanguageCount rows, one per
  // enumerator, so every Language indexes inside it.
  return kTexts[static_cast<std::size_t>(language.value_or(Language::English))];
}

}  // namespace lang
