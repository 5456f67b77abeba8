// The catalogue: a row per text, its identifier, its name, then its text in each language of
// kLanguages, in their order.
#include "lang/texts.h"

#include <array>
#include <concepts>
#include <cstddef>

namespace lang {

namespace {

// A text in every language, each one given: a row with a text too few or too many has no
// constructor, and a null or empty text stops the compilation at its row.
class Translations {
 public:
  // Takes exactly kLanguageCount arguments, each convertible to const char*, so a row with two or
  // four texts matches no constructor and fails to compile. Being consteval, it runs only while
  // compiling, and each text goes through given before it is stored. Column i of a row is the text
  // that in() returns for the Language whose integer value is i, so the columns of kRows follow
  // kLanguages' order (French, English, German in the rows below).
  template <std::convertible_to<const char*>... Texts>
  requires(sizeof...(Texts) == kLanguageCount) consteval Translations(Texts... texts)
      : texts_{given(texts)...} {}

  // Indexes texts_ by the language's integer value without a range check, so the caller must pass
  // a Language whose value is from 0 to kLanguageCount - 1. Being constexpr, it can also serve in
  // constant expressions, since kRows is constexpr.
  constexpr const char* in(Language language) const {
    return texts_[static_cast<std::size_t>(language)];
  }

 private:
  // A throw reached inside a consteval evaluation makes the call not a constant expression. A null
  // pointer, or a text whose first character is the terminator, therefore becomes a compile error
  // at its row, and the message is never thrown at run time. Only the first character is tested,
  // so a text made of blanks alone passes.
  static consteval const char* given(const char* text) {
    if (text == nullptr || *text == '\0') throw "a text of the catalogue is empty";
    return text;
  }

  // Filled with string literals, which have static storage, so the pointers that in(),
  // translation() and the item functions return stay valid for the whole run and need no freeing.
  std::array<const char*, kLanguageCount> texts_;
};

// A row ties the identifier to its spelling, which textIdName reads and textIdNamed searches, and
// to its texts. Rows are found by position, so a row's place in kRows must equal its id's integer
// value.
struct Row {
  TextId id;
  const char* name;
  Translations texts;
};

// Sized by kTextCount, the last enumerator plus one. A row too many is an excess initializer, and
// a row too few leaves an element to be built from empty braces, for which Translations has no
// constructor, so both stop the build; a row in the wrong place is caught by rowsInOrder. The
// printf formats must hold the same conversions in the same order in every column, because
// formatted passes one argument list for all languages: periodFound, for example, takes %d, %d, %s
// in French, English and German alike.
constexpr std::array<Row, kTextCount> kRows{{
    {TextId::lProportion,
     "lProportion",
     {"Proportion dèjà occupée", "Full proportion", "Bereits belegter Anteil"}},
    {TextId::lProportionHint,
     "lProportionHint",
     {"Information sur la mémoire du Telvarine", "Telvarine memory information",
      "Telvarine memory information?"}},
    {TextId::lDuree, "lDuree", {"Durée", "service life", "Dauer"}},
    {TextId::lDateDebut, "lDateDebut", {"date de début", "Start date", "Start-Datum"}},
    {TextId::lDateFin, "lDateFin", {"date de fin", "end date", "Stopp-Datum"}},
    {TextId::bChangerDeType,
     "bChangerDeType",
     {"Changer de type", "Change the type", "Änderung des Gerätetyps"}},
    {TextId::cbHarm1OddOnly, "cbHarm1OddOnly", {"impaires seulement", "Odd only", "Nur ungerade"}},
    {TextId::cbHarm2OddOnly, "cbHarm2OddOnly", {"impaires seulement", "Odd only", "Nur ungerade"}},
    {TextId::lPeriode,
     "lPeriode",
     {"Période en secondes", "Period in seconds", "Periode in Sekunden"}},
    {TextId::lTrans, "lTrans", {"Transitoires", "Transient", "Transienten"}},
    {TextId::lEcrans, "lEcrans", {"Ecrans", "Screens", "Bildschirme"}},
    {TextId::lAlarmes, "lAlarmes", {"Alarme", "Alarms", "Alarme"}},
    {TextId::lDateDebutFormat,
     "lDateDebutFormat",
     {"jj/mm/aa hh:mn:ss", "mm/dd/yy hh:mn:ss", "tt/mm/aa hh:mn:ss"}},
    {TextId::lMonitor, "lMonitor", {"Enregistrements", "Monitor", "Aufzeichnung"}},
    {TextId::bAujourdhuit, "bAujourdhuit", {"Aujourd'hui ==>", "Today ==>", "Heute ==>"}},
    {TextId::wiringSinglePhase, "wiringSinglePhase", {"Monophasé", "Single-phase", "Einphasig"}},
    {TextId::wiringTwoPhase, "wiringTwoPhase", {"Diphasé", "Two-phase", "Zweiphasig"}},
    {TextId::wiringThreePhase3,
     "wiringThreePhase3",
     {"Triphasé 3 fils", "Three-phase 3 wire", "Dreiphasig 3 Leiter"}},
    {TextId::wiringThreePhase4,
     "wiringThreePhase4",
     {"Triphasé 4 fils", "Three-phase 4 wire", "Dreiphasig 4 Leiter"}},
    {TextId::firmware14,
     "firmware14",
     {"Versions 1.4 et inférieur", "Versions 1.4 and lower", "Versionen 1.4 oder frühere"}},
    {TextId::firmware15,
     "firmware15",
     {"Versions 1.5 et supérieur", "Versions 1.5 and later", "Versionen 1.5 und höhere"}},
    {TextId::durationDays, "durationDays", {"Jours ", "Days", "Tages"}},
    {TextId::Image1Name, "Image1Name", {"logo Telvarine", "Telvarine logo", "Telvarine-Logo"}},
    {TextId::cbLangueName, "cbLangueName", {"langue", "language", "Sprache"}},
    {TextId::cbVersionName,
     "cbVersionName",
     {"génération du micrologiciel", "firmware generation", "Firmware-Generation"}},
    {TextId::eTypeName, "eTypeName", {"type d'appareil", "device type", "Gerätetyp"}},
    {TextId::pbProportionName,
     "pbProportionName",
     {"mémoire occupée", "used memory", "belegter Speicher"}},
    {TextId::csPINeHarm1lowName,
     "csPINeHarm1lowName",
     {"Harm1 rang le plus bas", "Harm1 lowest rank", "Harm1 niedrigste Ordnung"}},
    {TextId::csPINeHarm1highName,
     "csPINeHarm1highName",
     {"Harm1 rang le plus haut", "Harm1 highest rank", "Harm1 höchste Ordnung"}},
    {TextId::cbHarm1OddOnlyName,
     "cbHarm1OddOnlyName",
     {"Harm1 impaires seulement", "Harm1 odd only", "Harm1 nur ungerade"}},
    {TextId::csPINeHarm2lowName,
     "csPINeHarm2lowName",
     {"Harm2 rang le plus bas", "Harm2 lowest rank", "Harm2 niedrigste Ordnung"}},
    {TextId::csPINeHarm2highName,
     "csPINeHarm2highName",
     {"Harm2 rang le plus haut", "Harm2 highest rank", "Harm2 höchste Ordnung"}},
    {TextId::cbHarm2OddOnlyName,
     "cbHarm2OddOnlyName",
     {"Harm2 impaires seulement", "Harm2 odd only", "Harm2 nur ungerade"}},
    {TextId::cbCABLAGEName, "cbCABLAGEName", {"câblage", "wiring", "Verdrahtung"}},
    {TextId::title, "title", {"calcul K306", "calcul K306", "calcul K306"}},
    {TextId::language, "language", {"Langue", "Language", "Sprache"}},
    {TextId::description,
     "description",
     {"Combien de temps un enregistrement d'un enregistreur de qualité de réseau K306 ou K304 "
      "tient dans sa mémoire",
      "How long a recording of a K306 or K304 power-quality recorder fits in its memory",
      "Wie lange eine Aufzeichnung eines Netzqualitätsschreibers K306 oder K304 in seinen "
      "Speicher passt"}},
    {TextId::noScript,
     "noScript",
     {"calcul K306 a besoin de JavaScript et de WebAssembly.",
      "calcul K306 needs JavaScript and WebAssembly.",
      "calcul K306 benötigt JavaScript und WebAssembly."}},
    {TextId::device, "device", {"Appareil", "Device", "Gerät"}},
    {TextId::type, "type", {"Type", "Type", "Typ"}},
    {TextId::quantities,
     "quantities",
     {"Grandeurs enregistrées", "Recorded quantities", "Aufgezeichnete Größen"}},
    {TextId::harmonics, "harmonics", {"Harmoniques", "Harmonics", "Oberschwingungen"}},
    {TextId::lowRank, "lowRank", {"rang bas", "lowest rank", "niedrigste Ordnung"}},
    {TextId::highRank, "highRank", {"rang haut", "highest rank", "höchste Ordnung"}},
    {TextId::wiring, "wiring", {"Câblage", "Wiring", "Verdrahtung"}},
    {TextId::firmware, "firmware", {"Version du micrologiciel", "Firmware", "Firmware"}},
    {TextId::recording, "recording", {"Enregistrement", "Recording", "Aufzeichnungsparameter"}},
    {TextId::start, "start", {"Début", "Start", "Start"}},
    {TextId::results, "results", {"Résultats", "Results", "Ergebnisse"}},
    {TextId::chart,
     "chart",
     {"Durée pour chaque période", "Duration for each period", "Dauer für jede Periode"}},
    {TextId::chartDescription,
     "chartDescription",
     {"Durée de l'enregistrement pour chacune des huit périodes ; la période choisie est mise en "
      "évidence.",
      "Recording duration for each of the eight periods; the chosen period is highlighted.",
      "Aufzeichnungsdauer für jede der acht Perioden; die gewählte Periode ist hervorgehoben."}},
    {TextId::planning, "planning", {"Planification", "Planning", "Planung"}},
    {TextId::forDays, "forDays", {"Jours nécessaires", "Days needed", "Benötigte Tage"}},
    {TextId::periodFound,
     "periodFound",
     {"La période la plus courte qui dure %d jours : %d s (%s).",
      "The shortest period lasting %d days: %d s (%s).",
      "Die kürzeste Periode, die %d Tage reicht: %d s (%s)."}},
    {TextId::periodNone,
     "periodNone",
     {"Aucune période ne dure %d jours : au plus %s à 900 s.",
      "No period lasts %d days: at most %s at 900 s.",
      "Keine Periode reicht %d Tage: höchstens %s bei 900 s."}},
    {TextId::periodOutOfRange,
     "periodOutOfRange",
     {"Un nombre entier de jours, de 1 à 36500.", "A whole number of days from 1 to 36500.",
      "Eine ganze Zahl von Tagen von 1 bis 36500."}},
    {TextId::periodFoundOneDay,
     "periodFoundOneDay",
     {"La période la plus courte qui dure %d jour : %d s (%s).",
      "The shortest period lasting %d day: %d s (%s).",
      "Die kürzeste Periode, die %d Tag reicht: %d s (%s)."}},
    {TextId::periodNoneOneDay,
     "periodNoneOneDay",
     {"Aucune période ne dure %d jour : au plus %s à 900 s.",
      "No period lasts %d day: at most %s at 900 s.",
      "Keine Periode reicht %d Tag: höchstens %s bei 900 s."}},
    {TextId::announceResults, "announceResults", {"%s %s, %s %s", "%s %s, %s %s", "%s %s, %s %s"}},
    {TextId::startReset,
     "startReset",
     {"Date de début remise à %s.", "Start date reset to %s.",
      "Start-Datum zurückgesetzt auf %s."}},
    {TextId::usePeriod,
     "usePeriod",
     {"Utiliser cette période", "Use this period", "Diese Periode verwenden"}},
    {TextId::copyLink, "copyLink", {"Copier le lien", "Copy link", "Link kopieren"}},
    {TextId::copyResults,
     "copyResults",
     {"Copier les résultats", "Copy results", "Ergebnisse kopieren"}},
    {TextId::copied, "copied", {"Copié.", "Copied.", "Kopiert."}},
    {TextId::skipToResults,
     "skipToResults",
     {"Aller aux résultats", "Skip to the results", "Zu den Ergebnissen"}},
    {TextId::skipToPlanning,
     "skipToPlanning",
     {"Aller à la planification", "Skip to the planning", "Zur Planung"}},
    {TextId::chartPeriod, "chartPeriod", {"Période", "Period", "Periode"}},
    {TextId::chartDuration, "chartDuration", {"Durée", "Duration", "Dauer"}},
    {TextId::updateReady,
     "updateReady",
     {"Une nouvelle version est prête.", "A new version is ready.",
      "Eine neue Version ist bereit."}},
    {TextId::updateReload, "updateReload", {"L'ouvrir", "Open it", "Öffnen"}},
    {TextId::engineFailed,
     "engineFailed",
     {"Le calculateur n'a pas pu être chargé. Vérifiez la connexion et rechargez la page.",
      "The calculator could not be loaded. Check the connection and reload the page.",
      "Der Rechner konnte nicht geladen werden. Prüfen Sie die Verbindung und laden Sie die "
      "Seite neu."}},
    {TextId::settingsMemory,
     "settingsMemory",
     {"%s, %d %% occupés", "%s, %d %% used", "%s, %d %% belegt"}},
    {TextId::settingsNoWiring,
     "settingsNoWiring",
     {"sans câblage", "no wiring", "keine Verdrahtung"}},
    {TextId::settingsNoFirmware,
     "settingsNoFirmware",
     {"sans génération du micrologiciel", "no firmware generation", "keine Firmware-Generation"}},
    {TextId::settingsRecorded,
     "settingsRecorded",
     {"enregistré : %s", "recorded: %s", "aufgezeichnet: %s"}},
    {TextId::settingsNothing, "settingsNothing", {"rien", "nothing", "nichts"}},
    {TextId::settingsHarmonics,
     "settingsHarmonics",
     {"%s rangs %d à %d", "%s ranks %d to %d", "%s Ordnungen %d bis %d"}},
    {TextId::settingsOddHarmonics,
     "settingsOddHarmonics",
     {"%s rangs impairs %d à %d", "%s odd ranks %d to %d", "%s ungerade Ordnungen %d bis %d"}},
    {TextId::settingsPeriod, "settingsPeriod", {"période %d s", "period %d s", "Periode %d s"}},
    {TextId::settingsSeparator, "settingsSeparator", {" ; ", "; ", "; "}},
    {TextId::whatIfTicked, "whatIfTicked", {"coché", "ticked", "angekreuzt"}},
    {TextId::whatIfUnticked, "whatIfUnticked", {"décoché", "unticked", "nicht angekreuzt"}},
    {TextId::noChange, "noChange", {"aucun changement", "no change", "keine Änderung"}},
    {TextId::standingNotBegun,
     "standingNotBegun",
     {"L'enregistrement n'a pas commencé : il débute le %s.",
      "The recording has not begun: it starts on %s.",
      "Die Aufzeichnung hat noch nicht begonnen: sie beginnt am %s."}},
    {TextId::standingRecording,
     "standingRecording",
     {"Enregistré jusqu'ici : %s, %d %% de la mémoire occupée, reste %s ; la mémoire sera pleine "
      "le %s.",
      "Recorded so far: %s, %d %% of the memory used, %s left; the memory fills on %s.",
      "Bisher aufgezeichnet: %s, %d %% des Speichers belegt, noch %s; der Speicher ist am %s "
      "voll."}},
    {TextId::standingFull,
     "standingFull",
     {"La mémoire est pleine depuis le %s.", "The memory is full since %s.",
      "Der Speicher ist seit %s voll."}},
    {TextId::reminderSummary,
     "reminderSummary",
     {"Mémoire du %s pleine", "%s memory full", "Speicher des %s voll"}},
    {TextId::reminderSummaryNote,
     "reminderSummaryNote",
     {"Mémoire du %s pleine : %s", "%s memory full: %s", "Speicher des %s voll: %s"}},
    {TextId::reminderSettings,
     "reminderSettings",
     {"Réglages : %s", "Settings: %s", "Einstellungen: %s"}},
    {TextId::reminderStart, "reminderStart", {"Début : %s", "Start: %s", "Start: %s"}},
    {TextId::reminderDuration, "reminderDuration", {"Durée : %s", "Duration: %s", "Dauer: %s"}},
    {TextId::reminderEnd,
     "reminderEnd",
     {"Mémoire pleine (horloge de l'enregistreur) : %s", "Memory full (recorder's clock): %s",
      "Speicher voll (Uhr des Schreibers): %s"}},
    {TextId::reminderClockChange,
     "reminderClockChange",
     {"Les horloges changent d'heure pendant l'enregistrement : en heure locale, la mémoire est "
      "pleine le %s.",
      "The clocks change during the recording: in local time the memory is full on %s.",
      "Während der Aufzeichnung wird die Uhr umgestellt: in Ortszeit ist der Speicher am %s "
      "voll."}},
    {TextId::reminderNote,
     "reminderNote",
     {"Site et notes : %s", "Site and notes: %s", "Standort und Notizen: %s"}},
    {TextId::reminderLink, "reminderLink", {"Plan : %s", "Plan: %s", "Plan: %s"}},
    {TextId::installerRunning,
     "installerRunning",
     {"%s est ouvert et ne se ferme pas, ou l'un de ses fichiers est utilisé. Rien n'a été "
      "modifié. Fermez-le, puis choisissez Recommencer.",
      "%s is running and does not close, or one of its files is in use. Nothing has been "
      "changed. Close it, then choose Retry.",
      "%s läuft und lässt sich nicht schließen, oder eine seiner Dateien wird verwendet. Es "
      "wurde nichts geändert. Schließen Sie es und wählen Sie dann Wiederholen."}},
    {TextId::installerBusy,
     "installerBusy",
     {"Une autre installation ou désinstallation de %s n'est pas terminée.",
      "Another installation or removal of %s has not finished.",
      "Eine andere Installation oder Deinstallation von %s ist nicht beendet."}},
    {TextId::installerFromMsi,
     "installerFromMsi",
     {"%s %1$s est installé par son paquet Windows Installer (MSI). Rien n'a été modifié. "
      "Désinstallez-le d'abord, ou mettez-le à jour avec le paquet de la nouvelle version.",
      "%s %1$s is installed from its Windows Installer package (MSI). Nothing has been changed. "
      "Uninstall it first, or update it with the package of the new version.",
      "%s %1$s ist über sein Windows-Installer-Paket (MSI) installiert. Es wurde nichts "
      "geändert. Deinstallieren Sie es zuerst oder aktualisieren Sie es mit dem Paket der neuen "
      "Version."}},
    {TextId::installerForAllUsers,
     "installerForAllUsers",
     {"%s %1$s est déjà installé pour tous les utilisateurs, dans %2$s. Rien n'a été modifié. "
      "Désinstallez-le d'abord, ou installez pour tous les utilisateurs.",
      "%s %1$s is already installed for all users, in %2$s. Nothing has been changed. Uninstall "
      "it first, or install for all users.",
      "%s %1$s ist bereits für alle Benutzer installiert, in %2$s. Es wurde nichts geändert. "
      "Deinstallieren Sie es zuerst oder installieren Sie für alle Benutzer."}},
    {TextId::installerForCurrentUser,
     "installerForCurrentUser",
     {"%s %1$s est déjà installé pour vous seul, dans %2$s. Rien n'a été modifié. "
      "Désinstallez-le d'abord, ou installez pour vous seul.",
      "%s %1$s is already installed for you only, in %2$s. Nothing has been changed. Uninstall "
      "it first, or install for you only.",
      "%s %1$s ist bereits nur für Sie installiert, in %2$s. Es wurde nichts geändert. "
      "Deinstallieren Sie es zuerst oder installieren Sie nur für sich."}},
    {TextId::installerElsewhere,
     "installerElsewhere",
     {"%s %1$s est déjà installé dans %2$s. Rien n'a été modifié. Désinstallez-le d'abord, ou "
      "installez dans ce dossier.",
      "%s %1$s is already installed in %2$s. Nothing has been changed. Uninstall it first, or "
      "install into that folder.",
      "%s %1$s ist bereits in %2$s installiert. Es wurde nichts geändert. Deinstallieren Sie es "
      "zuerst oder installieren Sie in diesen Ordner."}},
    {TextId::installerNewer,
     "installerNewer",
     {"%s %1$s est installé, une version plus récente que %3$s. Rien n'a été modifié. Pour "
      "installer %3$s malgré tout, lancez l'installation avec /AllowDowngrade.",
      "%s %1$s is installed, a newer version than %3$s. Nothing has been changed. To install "
      "%3$s anyway, run the setup with /AllowDowngrade.",
      "%s %1$s ist installiert, eine neuere Version als %3$s. Es wurde nichts geändert. Um %3$s "
      "dennoch zu installieren, starten Sie das Setup mit /AllowDowngrade."}},
    {TextId::installerPathTooLong,
     "installerPathTooLong",
     {"Le PATH est trop long pour être modifié sans risque. Rien n'a été modifié. Installez "
      "sans ajouter k306-capacity.exe au PATH.",
      "The PATH is too long to be changed safely. Nothing has been changed. Install without "
      "adding k306-capacity.exe to the PATH.",
      "Der PATH ist zu lang, um ihn sicher zu ändern. Es wurde nichts geändert. Installieren "
      "Sie, ohne k306-capacity.exe zum PATH hinzuzufügen."}},
    {TextId::installerPathOption,
     "installerPathOption",
     {"k306-capacity.exe dans le PATH", "k306-capacity.exe on the PATH",
      "k306-capacity.exe im PATH"}},
}};

// Checks, for each row, that its id's integer value equals its index and that it has a name; this
// is what lets translation and textIdName index kRows by id with no search. For instance, swapping
// the lDateDebut and lDateFin rows puts lDateFin (value 4) at index 3, and the function returns
// false.
constexpr bool rowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].id) != i || kRows[i].name == nullptr) return false;
  }
  return true;
}
// Evaluated at compile time, so a misplaced row stops the build with this message instead of
// showing another text's translation at run time.
static_assert(rowsInOrder(), "a row of the text catalogue is out of place or missing");

// An abbreviated template: items is any indexable sequence of TextId with size(), here
// kWiringItems or kFirmwareItems, and itemIndex is a position in it, not a TextId value.
const char* itemText(const auto& items, int itemIndex, Language language) {
  // Testing the sign first keeps a negative index from reaching the size_t cast, and any index
  // outside 0 to size() - 1 gives the empty text, never a null pointer. With the four
  // kWiringItems, index 4 or -1 gives "", and index 3 gives the wiringThreePhase4 text.
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= items.size()) return "";
  // Maps the position to its TextId and takes that text from the catalogue, so translation's
  // precondition on the language applies here too.
  return translation(items[static_cast<std::size_t>(itemIndex)], language);
}

}  // namespace

// A direct lookup, valid because rowsInOrder holds; id must be one of TextId's enumerators and
// language within range. For such arguments the result is never null or empty, since every text
// passed given at compile time. For example, TextId::lDuree with the third language reads row 2,
// third column, "Dauer".
const char* translation(TextId id, Language language) {
  return kRows[static_cast<std::size_t>(id)].texts.in(language);
}

// The same positional lookup. It returns the spelling stored in the row, which each row writes as
// its enumerator's identifier, e.g. "wiringTwoPhase" for TextId::wiringTwoPhase.
const char* textIdName(TextId id) { return kRows[static_cast<std::size_t>(id)].name; }

// A linear search through all kTextCount rows in enum order, returning the first row whose name
// equals the argument exactly. The comparison is case-sensitive over whole strings, so "lduree" or
// "lDuree " finds nothing. Every row's name is its own enumerator's spelling, so the names are
// distinct and textIdNamed(textIdName(id)) gives back id.
std::optional<TextId> textIdNamed(std::string_view name) {
  for (const Row& row : kRows) {
    // The row's C string is compared as a string_view over its full length, so a name that is only
    // a prefix, such as "lDate", matches no row.
    if (name == row.name) return row.id;
  }
  // Reached for any name not in the catalogue, including the empty name.
  return std::nullopt;
}

// The index is a position in kWiringItems, not a TextId: wiringItem(1, English) gives "Two-phase"
// and wiringItem(4, any language) gives "". This order starts with single-phase, the reverse of
// rows 10 to 13 of texteItem in textes.cpp.
const char* wiringItem(int itemIndex, Language language) {
  return itemText(kWiringItems, itemIndex, language);
}

// firmwareItem(0, French) gives "Versions 1.4 et inférieur", index 1 gives the 1.5 text, and any
// other index gives "".
const char* firmwareItem(int itemIndex, Language language) {
  return itemText(kFirmwareItems, itemIndex, language);
}

}  // namespace lang
