// The one table of the calculator's texts: a row per text, its name, then French, English and
// German.
#include "lang/texts.h"

#include <array>
#include <cstddef>

namespace lang {

namespace {

struct Row {
  Text id;
  const char* name;
  std::array<const char*, kLanguageCount> texts;  // in the order of Language
};

constexpr std::array<Row, kTextCount> kRows{{
    {Text::lProportion,
     "lProportion",
     {"Proportion dèjà occupée", "Full proportion", "Bereits belegter Anteil"}},
    {Text::lProportionHint,
     "lProportionHint",
     {"Information sur la mémoire du Telvarine", "Telvarine memory information",
      "Telvarine memory information?"}},
    {Text::lDuree, "lDuree", {"Durée", "service life", "Dauer"}},
    {Text::lDateDebut, "lDateDebut", {"date de début", "Start date", "Start-Datum"}},
    {Text::lDateFin, "lDateFin", {"date de fin", "end date", "Stopp-Datum"}},
    {Text::bChangerDeType,
     "bChangerDeType",
     {"Changer de type", "Change the type", "Änderung des Gerätetyps"}},
    {Text::cbHarm1OddOnly, "cbHarm1OddOnly", {"impaires seulement", "Odd only", "Nur ungerade"}},
    {Text::cbHarm2OddOnly, "cbHarm2OddOnly", {"impaires seulement", "Odd only", "Nur ungerade"}},
    {Text::lPeriode,
     "lPeriode",
     {"Période en secondes", "Period in seconds", "Periode in Sekunden"}},
    {Text::lTrans, "lTrans", {"Transitoires", "Transient", "Transienten"}},
    {Text::lEcrans, "lEcrans", {"Ecrans", "Screens", "Bildschirme"}},
    {Text::lAlarmes, "lAlarmes", {"Alarme", "Alarms", "Alarme"}},
    {Text::lDateDebutFormat,
     "lDateDebutFormat",
     {"jj/mm/aa hh:mn:ss", "mm/dd/yy hh:mn:ss", "tt/mm/aa hh:mn:ss"}},
    {Text::lMonitor, "lMonitor", {"Enregistrements", "Monitor", "Aufzeichnung"}},
    {Text::bAujourdhuit, "bAujourdhuit", {"Aujourd'hui ==>", "Today ==>", "Heute ==>"}},
    {Text::wiringSinglePhase, "wiringSinglePhase", {"Monophasé", "Single-phase", "Einphasig"}},
    {Text::wiringTwoPhase, "wiringTwoPhase", {"Diphasé", "Two-phase", "Zweiphasig"}},
    {Text::wiringThreePhase3,
     "wiringThreePhase3",
     {"Triphasé 3 fils", "Three-phase 3 wire", "Dreiphasig 3 Leiter"}},
    {Text::wiringThreePhase4,
     "wiringThreePhase4",
     {"Triphasé 4 fils", "Three-phase 4 wire", "Dreiphasig 4 Leiter"}},
    {Text::firmware14,
     "firmware14",
     {"Versions 1.4 et inférieur", "Versions 1.4 and lower", "Versionen 1.4 oder frühere"}},
    {Text::firmware15,
     "firmware15",
     {"Versions 1.5 et supérieur", "Versions 1.5 and later", "Versionen 1.5 und höhere"}},
    {Text::title, "title", {"calcul K306", "calcul K306", "calcul K306"}},
    {Text::htmlLang, "htmlLang", {"fr", "en", "de"}},
    {Text::language, "language", {"Langue", "Language", "Sprache"}},
    {Text::description,
     "description",
     {"Combien de temps un enregistrement d'un enregistreur de qualité de réseau K306 ou K304 "
      "tient dans sa mémoire",
      "How long a recording of a K306 or K304 power-quality recorder fits in its memory",
      "Wie lange eine Aufzeichnung eines Netzqualitätsschreibers K306 oder K304 in seinen "
      "Speicher passt"}},
    {Text::noScript,
     "noScript",
     {"calcul K306 a besoin de JavaScript et de WebAssembly.",
      "calcul K306 needs JavaScript and WebAssembly.",
      "calcul K306 benötigt JavaScript und WebAssembly."}},
    {Text::device, "device", {"Appareil", "Device", "Gerät"}},
    {Text::type, "type", {"Type", "Type", "Typ"}},
    {Text::quantities,
     "quantities",
     {"Grandeurs enregistrées", "Recorded quantities", "Aufgezeichnete Größen"}},
    {Text::harmonics, "harmonics", {"Harmoniques", "Harmonics", "Oberschwingungen"}},
    {Text::lowRank, "lowRank", {"rang bas", "lowest rank", "niedrigste Ordnung"}},
    {Text::highRank, "highRank", {"rang haut", "highest rank", "höchste Ordnung"}},
    {Text::wiring, "wiring", {"Câblage", "Wiring", "Verdrahtung"}},
    {Text::firmware, "firmware", {"Version du micrologiciel", "Firmware", "Firmware"}},
    {Text::recording, "recording", {"Enregistrement", "Recording", "Aufzeichnungsparameter"}},
    {Text::start, "start", {"Début", "Start", "Start"}},
    {Text::results, "results", {"Résultats", "Results", "Ergebnisse"}},
    {Text::chart,
     "chart",
     {"Durée pour chaque période", "Duration for each period", "Dauer für jede Periode"}},
    {Text::chartDescription,
     "chartDescription",
     {"Durée de l'enregistrement pour chacune des huit périodes ; la période choisie est mise en "
      "évidence.",
      "Recording duration for each of the eight periods; the chosen period is highlighted.",
      "Aufzeichnungsdauer für jede der acht Perioden; die gewählte Periode ist hervorgehoben."}},
    {Text::planning, "planning", {"Planification", "Planning", "Planung"}},
    {Text::forDays, "forDays", {"Jours nécessaires", "Days needed", "Benötigte Tage"}},
    {Text::periodFound,
     "periodFound",
     {"La période la plus courte qui dure %d jours : %d s (%s).",
      "The shortest period lasting %d days: %d s (%s).",
      "Die kürzeste Periode, die %d Tage reicht: %d s (%s)."}},
    {Text::periodNone,
     "periodNone",
     {"Aucune période ne dure %d jours : au plus %s à 900 s.",
      "No period lasts %d days: at most %s at 900 s.",
      "Keine Periode reicht %d Tage: höchstens %s bei 900 s."}},
    {Text::periodOutOfRange,
     "periodOutOfRange",
     {"Un nombre entier de jours, de 1 à 36500.", "A whole number of days from 1 to 36500.",
      "Eine ganze Zahl von Tagen von 1 bis 36500."}},
    {Text::periodFoundOneDay,
     "periodFoundOneDay",
     {"La période la plus courte qui dure %d jour : %d s (%s).",
      "The shortest period lasting %d day: %d s (%s).",
      "Die kürzeste Periode, die %d Tag reicht: %d s (%s)."}},
    {Text::periodNoneOneDay,
     "periodNoneOneDay",
     {"Aucune période ne dure %d jour : au plus %s à 900 s.",
      "No period lasts %d day: at most %s at 900 s.",
      "Keine Periode reicht %d Tag: höchstens %s bei 900 s."}},
    {Text::announceResults, "announceResults", {"%s %s, %s %s", "%s %s, %s %s", "%s %s, %s %s"}},
    {Text::startReset,
     "startReset",
     {"Date de début remise à %s.", "Start date reset to %s.",
      "Start-Datum zurückgesetzt auf %s."}},
    {Text::usePeriod,
     "usePeriod",
     {"Utiliser cette période", "Use this period", "Diese Periode verwenden"}},
    {Text::copyLink, "copyLink", {"Copier le lien", "Copy link", "Link kopieren"}},
    {Text::copyResults,
     "copyResults",
     {"Copier les résultats", "Copy results", "Ergebnisse kopieren"}},
    {Text::copied, "copied", {"Copié.", "Copied.", "Kopiert."}},
    {Text::skipToResults,
     "skipToResults",
     {"Aller aux résultats", "Skip to the results", "Zu den Ergebnissen"}},
    {Text::skipToPlanning,
     "skipToPlanning",
     {"Aller à la planification", "Skip to the planning", "Zur Planung"}},
    {Text::chartPeriod, "chartPeriod", {"Période", "Period", "Periode"}},
    {Text::chartDuration, "chartDuration", {"Durée", "Duration", "Dauer"}},
    {Text::updateReady,
     "updateReady",
     {"Une nouvelle version est prête.", "A new version is ready.",
      "Eine neue Version ist bereit."}},
    {Text::updateReload, "updateReload", {"L'ouvrir", "Open it", "Öffnen"}},
    {Text::engineFailed,
     "engineFailed",
     {"Le calculateur n'a pas pu être chargé. Vérifiez la connexion et rechargez la page.",
      "The calculator could not be loaded. Check the connection and reload the page.",
      "Der Rechner konnte nicht geladen werden. Prüfen Sie die Verbindung und laden Sie die "
      "Seite neu."}},
}};

constexpr bool rowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].id) != i) return false;
  }
  return true;
}
static_assert(rowsInOrder(), "a row of the text table is out of place");

const char* itemText(Text first, int count, int itemIndex, Language language) {
  if (itemIndex < 0 || itemIndex >= count) return "";
  return text(static_cast<Text>(static_cast<int>(first) + itemIndex), language);
}

}  // namespace

const char* text(Text id, Language language) {
  return kRows[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}

const char* textName(Text id) { return kRows[static_cast<std::size_t>(id)].name; }

std::optional<Text> textNamed(std::string_view name) {
  for (const Row& row : kRows) {
    if (name == row.name) return row.id;
  }
  return std::nullopt;
}

const char* wiringItem(int itemIndex, Language language) {
  return itemText(kFirstWiringItem, kWiringItemCount, itemIndex, language);
}

const char* firmwareItem(int itemIndex, Language language) {
  return itemText(kFirstFirmwareItem, kFirmwareItemCount, itemIndex, language);
}

}  // namespace lang
