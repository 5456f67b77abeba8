// The window's 54 controls, one row each, checked against the members they name.
#include "form/table.h"

#include "form/UcalculK306.h"

namespace form {

using lang::TextId;

// clang-format off
constexpr std::array<ControlSpec, kControlCount> kControls{{
    {"lPeriode", Kind::Label, &TForm1::lPeriode, nullptr, {272, 272, 129, 13}, -1, kCentred, "Période en secondes", "", "", TextId::lPeriode},
    {"lDuree", Kind::Label, &TForm1::lDuree, nullptr, {40, 312, 73, 13}, -1, kCentred, "durée", "", "", TextId::lDuree},
    {"lDateDebut", Kind::Label, &TForm1::lDateDebut, nullptr, {144, 368, 105, 13}, -1, kCentred, "date de début", "", "", TextId::lDateDebut},
    {"lDateFin", Kind::Label, &TForm1::lDateFin, nullptr, {272, 368, 105, 13}, -1, kCentred, "date de fin", "", "", TextId::lDateFin},
    {"lProportion", Kind::Label, &TForm1::lProportion, nullptr, {32, 256, 193, 13}, -1, kCentred | kShowsHint, "proportion dèjà occupée", "", "", TextId::lProportion, TextId::lProportionHint},
    {"Image1", Kind::Image, &TForm1::Image1, nullptr, {512, 368, 217, 169}, -1, kPlain, "", "", "Telvarine logo"},
    {"lTrans", Kind::Label, &TForm1::lTrans, nullptr, {424, 8, 74, 13}, -1, kCentred | kBold, "transitoires", "", "", TextId::lTrans},
    {"lEcrans", Kind::Label, &TForm1::lEcrans, nullptr, {520, 8, 74, 13}, -1, kCentred | kBold, "Ecrans", "", "", TextId::lEcrans},
    {"lAlarmes", Kind::Label, &TForm1::lAlarmes, nullptr, {608, 8, 74, 13}, -1, kCentred | kBold, "Alarmes", "", "", TextId::lAlarmes},
    {"lDateDebutFormat", Kind::Label, &TForm1::lDateDebutFormat, nullptr, {144, 416, 105, 13}, -1, kCentred, "jj/mm/aa hh:mn:ss", "", "", TextId::lDateDebutFormat},
    {"lMonitor", Kind::Label, &TForm1::lMonitor, nullptr, {296, 56, 91, 13}, -1, kBold | kAutoSize, "Enregistrements", "", "", TextId::lMonitor},
    {"cbFrequence", Kind::CheckBox, &TForm1::cbFrequence, &TForm1::cbFrequenceClick, {0, 72, 81, 17}, 0, kPlain, "", "", "", {}, {}, calc::Frequence},
    {"cbURMS", Kind::CheckBox, &TForm1::cbURMS, &TForm1::cbURMSClick, {91, 72, 81, 17}, 1, kPlain, "", "", "", {}, {}, calc::URMS},
    {"cbUTHD", Kind::CheckBox, &TForm1::cbUTHD, &TForm1::cbUTHDClick, {181, 72, 81, 17}, 2, kPlain, "", "", "", {}, {}, calc::UTHD},
    {"cbUCF", Kind::CheckBox, &TForm1::cbUCF, &TForm1::cbUCFClick, {272, 72, 81, 17}, 3, kPlain, "", "", "", {}, {}, calc::UCF},
    {"cbVRMS", Kind::CheckBox, &TForm1::cbVRMS, &TForm1::cbVRMSClick, {363, 72, 81, 17}, 4, kPlain, "", "", "", {}, {}, calc::VRMS},
    {"cbVTHD", Kind::CheckBox, &TForm1::cbVTHD, &TForm1::cbVTHDClick, {453, 72, 81, 17}, 5, kPlain, "", "", "", {}, {}, calc::VTHD},
    {"cbAKF", Kind::CheckBox, &TForm1::cbAKF, &TForm1::cbAKFClick, {544, 72, 81, 17}, 6, kPlain, "", "", "", {}, {}, calc::AKF},
    {"cbVUNB", Kind::CheckBox, &TForm1::cbVUNB, &TForm1::cbVUNBClick, {0, 112, 81, 17}, 7, kPlain, "", "", "", {}, {}, calc::VUNB},
    {"cbVFLK", Kind::CheckBox, &TForm1::cbVFLK, &TForm1::cbVFLKClick, {91, 112, 81, 17}, 8, kPlain, "", "", "", {}, {}, calc::VFLK},
    {"cbARMS", Kind::CheckBox, &TForm1::cbARMS, &TForm1::cbARMSClick, {181, 112, 81, 17}, 9, kPlain, "", "", "", {}, {}, calc::ARMS},
    {"cbATHD", Kind::CheckBox, &TForm1::cbATHD, &TForm1::cbATHDClick, {272, 112, 81, 17}, 10, kPlain, "", "", "", {}, {}, calc::ATHD},
    {"cbACF", Kind::CheckBox, &TForm1::cbACF, &TForm1::cbACFClick, {363, 112, 81, 17}, 11, kPlain, "", "", "", {}, {}, calc::ACF},
    {"cbAUNB", Kind::CheckBox, &TForm1::cbAUNB, &TForm1::cbAUNBClick, {453, 112, 81, 17}, 12, kPlain, "", "", "", {}, {}, calc::AUNB},
    {"cbVKF", Kind::CheckBox, &TForm1::cbVKF, &TForm1::cbVKFClick, {544, 112, 81, 17}, 13, kPlain, "", "", "", {}, {}, calc::VKF},
    {"cbW", Kind::CheckBox, &TForm1::cbW, &TForm1::cbWClick, {0, 144, 81, 17}, 14, kPlain, "", "", "", {}, {}, calc::W},
    {"cbVAR", Kind::CheckBox, &TForm1::cbVAR, &TForm1::cbVARClick, {91, 144, 81, 17}, 15, kPlain, "", "", "", {}, {}, calc::VAR},
    {"cbVA", Kind::CheckBox, &TForm1::cbVA, &TForm1::cbVAClick, {181, 144, 81, 17}, 16, kPlain, "", "", "", {}, {}, calc::VA},
    {"cbPF", Kind::CheckBox, &TForm1::cbPF, &TForm1::cbPFClick, {272, 144, 81, 17}, 17, kPlain, "", "", "", {}, {}, calc::PF},
    {"cbDPF", Kind::CheckBox, &TForm1::cbDPF, &TForm1::cbDPFClick, {363, 144, 81, 17}, 18, kPlain, "", "", "", {}, {}, calc::DPF},
    {"cbTAN", Kind::CheckBox, &TForm1::cbTAN, &TForm1::cbTANClick, {453, 144, 81, 17}, 19, kPlain, "", "", "", {}, {}, calc::TAN},
    {"cbHarm1", Kind::CheckBox, &TForm1::cbHarm1, &TForm1::cbHarm1Click, {0, 192, 65, 17}, 20, kPlain, "Harm1"},
    {"cbHarm2", Kind::CheckBox, &TForm1::cbHarm2, &TForm1::cbHarm2Click, {0, 232, 65, 17}, 21, kPlain, "Harm2"},
    {"csPINeHarm1low", Kind::SpinEdit, &TForm1::csPINeHarm1low, &TForm1::csPINeHarm1lowChange, {88, 176, 41, 22}, 22, kPlain, "", "", "Harm1 lowest rank"},
    {"csPINeHarm1high", Kind::SpinEdit, &TForm1::csPINeHarm1high, &TForm1::csPINeHarm1highChange, {184, 176, 41, 22}, 23, kPlain, "", "", "Harm1 highest rank"},
    {"cbHarm1OddOnly", Kind::CheckBox, &TForm1::cbHarm1OddOnly, &TForm1::cbHarm1OddOnlyClick, {272, 184, 129, 25}, 24, kPlain, "Impaires seulement", "", "", TextId::cbHarm1OddOnly},
    {"cbCABLAGE", Kind::ComboBox, &TForm1::cbCABLAGE, &TForm1::cbCABLAGEChange, {544, 144, 145, 21}, 25, kSilver, "", "", "wiring"},
    {"csPINeHarm2low", Kind::SpinEdit, &TForm1::csPINeHarm2low, &TForm1::csPINeHarm2lowChange, {88, 216, 41, 22}, 26, kPlain, "", "", "Harm2 lowest rank"},
    {"csPINeHarm2high", Kind::SpinEdit, &TForm1::csPINeHarm2high, &TForm1::csPINeHarm2highChange, {184, 216, 41, 22}, 27, kPlain, "", "", "Harm2 highest rank"},
    {"cbHarm2OddOnly", Kind::CheckBox, &TForm1::cbHarm2OddOnly, &TForm1::cbHarm2OddOnlyClick, {272, 224, 129, 25}, 28, kPlain, "Impaires seulement", "", "", TextId::cbHarm2OddOnly},
    {"csPINePeriode", Kind::SpinEdit, &TForm1::csPINePeriode, &TForm1::csPINePeriodeChange, {304, 288, 41, 22}, 29, kSilver, "", "lPeriode"},
    {"eDuree", Kind::Edit, &TForm1::eDuree, nullptr, {24, 328, 113, 21}, 30, kReadOnly | kSilver, "10921Jours +07:00:00", "lDuree"},
    {"EDateDebut", Kind::Edit, &TForm1::EDateDebut, &TForm1::EDateDebutChange, {144, 392, 97, 21}, 31, kPlain, "01/01/01 00:00:00", "lDateDebut"},
    {"eDateFin", Kind::Edit, &TForm1::eDateFin, nullptr, {272, 392, 97, 21}, 32, kReadOnly | kSilver, "00/00/00 23:59:59", "lDateFin"},
    {"sbProportion", Kind::ScrollBar, &TForm1::sbProportion, &TForm1::sbProportionChange, {8, 280, 233, 16}, 33, kClickFocus, "", "lProportion"},
    {"cbLangue", Kind::ComboBox, &TForm1::cbLangue, &TForm1::cbLangueChange, {8, 8, 145, 21}, 34, kSilver | kShowsHint, "", "", "language"},
    {"bChangerDeType", Kind::Button, &TForm1::bChangerDeType, &TForm1::bChangerDeTypeClick, {192, 8, 137, 25}, 35, kPlain, "Changer de type", "", "", TextId::bChangerDeType},
    {"eType", Kind::Edit, &TForm1::eType, nullptr, {352, 8, 57, 28}, 36, kReadOnly | kSilver | kLargeBold, "", "", "device type"},
    {"eNbTrans", Kind::Edit, &TForm1::eNbTrans, nullptr, {448, 24, 25, 21}, 37, kReadOnly | kSilver, "50", "lTrans"},
    {"eNbEcrans", Kind::Edit, &TForm1::eNbEcrans, nullptr, {544, 24, 25, 21}, 38, kReadOnly | kSilver, "12", "lEcrans"},
    {"eNbAlarmes", Kind::Edit, &TForm1::eNbAlarmes, nullptr, {624, 24, 33, 21}, 39, kReadOnly | kSilver, "", "lAlarmes"},
    {"pbProportion", Kind::ProgressBar, &TForm1::pbProportion, nullptr, {24, 280, 201, 16}, 40, kNoFocus, "", "", "used memory"},
    {"bAujourdhuit", Kind::Button, &TForm1::bAujourdhuit, &TForm1::bAujourdhuitClick, {32, 392, 99, 25}, 41, kPlain, "Aujourd'hui ==>", "", "", TextId::bAujourdhuit},
    {"cbVersion", Kind::ComboBox, &TForm1::cbVersion, &TForm1::cbVersionChange, {8, 32, 145, 21}, 42, kSilver, "", "", "firmware generation"},
}};
// clang-format on

// Each row's kind is its member's, and each quantity has exactly one box.
constexpr bool rowsAgree() {
  // One counter per quantity, all starting at zero; a quantity whose value lies outside this array
  // would make the constant evaluation fail, so the build stops instead of writing past it.
  std::array<int, calc::QuantityCount> boxes{};
  for (const ControlSpec& spec : kControls) {
    // member.index() counts the variant's alternatives from 0, while the kinds count from 1, hence
    // the +1. A TCheckBox member is alternative 3, so a check-box row such as cbFrequence passes
    // only if Kind::CheckBox converts to 4.
    if (static_cast<std::size_t>(spec.kind) != spec.member.index() + 1) return false;
    // Only rows that record a quantity are counted. Labels, spin edits, combo boxes and the two
    // harmonic check boxes carry none.
    if (spec.quantity) {
      // A quantity on any kind but a check box is refused, since only a check box records one and
      // shows its caption.
      if (spec.kind != Kind::CheckBox) return false;
      // A quantity named by two rows reaches 2 here and fails the loop below.
      ++boxes[static_cast<std::size_t>(*spec.quantity)];
    }
  }
  // Every quantity needs exactly one box. A count of 0 is a quantity no row records, and 2 or more
  // is a quantity recorded twice.
  for (const int count : boxes) {
    if (count != 1) return false;
  }
  // Reached only when every row's kind matches its member and every quantity has exactly one box.
  return true;
}
// Pins both ends of the numbering that rowsAgree's index() + 1 relies on. If the kinds were
// renumbered, or the variant's types reordered, every row check would shift, and this assertion
// names the cause before rowsAgree fails on some row.
static_assert(static_cast<int>(Kind::Label) == 1 && static_cast<int>(Kind::ProgressBar) == 9,
              "the kinds follow the order of ControlMember's types, after the form's own");
// Runs at compile time over all 54 rows, so a row pasted with the wrong member or a repeated
// quantity stops the build rather than binding the wrong control at run time.
static_assert(rowsAgree(), "a row's kind differs from its member's, or a quantity's box is amiss");

// A linear search of the 54 rows in creation order. The pointer it returns points into kControls
// and lives as long as the program, so rowOf can turn it back into an index.
const ControlSpec* findControl(std::string_view name) {
  for (const ControlSpec& spec : kControls) {
    // An exact, case-sensitive comparison: "cbfrequence" does not find cbFrequence. If two rows
    // shared a name, the earlier row would win, and nothing here checks that names are unique.
    if (spec.name == name) return &spec;
  }
  // No match, including an empty name, since every row has a non-empty one. Callers must test for
  // nullptr before use.
  return nullptr;
}

}  // namespace form
