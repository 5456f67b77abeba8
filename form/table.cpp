// The window's layout: the 54 controls with their place, tab order, look and texts.
#include "form/table.h"

namespace form {

using lang::Text;

// clang-format off
const std::array<ControlSpec, kControlCount> kControls{{
    {"lPeriode", Kind::Label, {272, 272, 129, 13}, -1, kCentred, "", "", Text::lPeriode},
    {"lDuree", Kind::Label, {40, 312, 73, 13}, -1, kCentred, "", "", Text::lDuree},
    {"lDateDebut", Kind::Label, {144, 368, 105, 13}, -1, kCentred, "", "", Text::lDateDebut},
    {"lDateFin", Kind::Label, {272, 368, 105, 13}, -1, kCentred, "", "", Text::lDateFin},
    {"lProportion", Kind::Label, {32, 256, 193, 13}, -1, kCentred | kShowsHint, "", "", Text::lProportion,
     Text::lProportionHint},
    {"Image1", Kind::Image, {512, 368, 217, 169}, -1, kPlain, "", "Telvarine logo"},
    {"lTrans", Kind::Label, {424, 8, 74, 13}, -1, kCentred | kBold, "", "", Text::lTrans},
    {"lEcrans", Kind::Label, {520, 8, 74, 13}, -1, kCentred | kBold, "", "", Text::lEcrans},
    {"lAlarmes", Kind::Label, {608, 8, 74, 13}, -1, kCentred | kBold, "", "", Text::lAlarmes},
    {"lDateDebutFormat", Kind::Label, {144, 416, 105, 13}, -1, kCentred, "", "", Text::lDateDebutFormat},
    {"lMonitor", Kind::Label, {296, 56, 91, 13}, -1, kBold | kAutoSize, "", "", Text::lMonitor},
    {"cbFrequence", Kind::CheckBox, {0, 72, 81, 17}, 0, kPlain},
    {"cbURMS", Kind::CheckBox, {91, 72, 81, 17}, 1, kPlain},
    {"cbUTHD", Kind::CheckBox, {181, 72, 81, 17}, 2, kPlain},
    {"cbUCF", Kind::CheckBox, {272, 72, 81, 17}, 3, kPlain},
    {"cbVRMS", Kind::CheckBox, {363, 72, 81, 17}, 4, kPlain},
    {"cbVTHD", Kind::CheckBox, {453, 72, 81, 17}, 5, kPlain},
    {"cbAKF", Kind::CheckBox, {544, 72, 81, 17}, 6, kPlain},
    {"cbVUNB", Kind::CheckBox, {0, 112, 81, 17}, 7, kPlain},
    {"cbVFLK", Kind::CheckBox, {91, 112, 81, 17}, 8, kPlain},
    {"cbARMS", Kind::CheckBox, {181, 112, 81, 17}, 9, kPlain},
    {"cbATHD", Kind::CheckBox, {272, 112, 81, 17}, 10, kPlain},
    {"cbACF", Kind::CheckBox, {363, 112, 81, 17}, 11, kPlain},
    {"cbAUNB", Kind::CheckBox, {453, 112, 81, 17}, 12, kPlain},
    {"cbVKF", Kind::CheckBox, {544, 112, 81, 17}, 13, kPlain},
    {"cbW", Kind::CheckBox, {0, 144, 81, 17}, 14, kPlain},
    {"cbVAR", Kind::CheckBox, {91, 144, 81, 17}, 15, kPlain},
    {"cbVA", Kind::CheckBox, {181, 144, 81, 17}, 16, kPlain},
    {"cbPF", Kind::CheckBox, {272, 144, 81, 17}, 17, kPlain},
    {"cbDPF", Kind::CheckBox, {363, 144, 81, 17}, 18, kPlain},
    {"cbTAN", Kind::CheckBox, {453, 144, 81, 17}, 19, kPlain},
    {"cbHarm1", Kind::CheckBox, {0, 192, 65, 17}, 20, kPlain},
    {"cbHarm2", Kind::CheckBox, {0, 232, 65, 17}, 21, kPlain},
    {"csPINeHarm1low", Kind::SpinEdit, {88, 176, 41, 22}, 22, kPlain, "", "Harm1 lowest rank"},
    {"csPINeHarm1high", Kind::SpinEdit, {184, 176, 41, 22}, 23, kPlain, "", "Harm1 highest rank"},
    {"cbHarm1OddOnly", Kind::CheckBox, {272, 184, 129, 25}, 24, kPlain, "", "", Text::cbHarm1OddOnly},
    {"cbCABLAGE", Kind::ComboBox, {544, 144, 145, 21}, 25, kSilver, "", "wiring"},
    {"csPINeHarm2low", Kind::SpinEdit, {88, 216, 41, 22}, 26, kPlain, "", "Harm2 lowest rank"},
    {"csPINeHarm2high", Kind::SpinEdit, {184, 216, 41, 22}, 27, kPlain, "", "Harm2 highest rank"},
    {"cbHarm2OddOnly", Kind::CheckBox, {272, 224, 129, 25}, 28, kPlain, "", "", Text::cbHarm2OddOnly},
    {"csPINePeriode", Kind::SpinEdit, {304, 288, 41, 22}, 29, kSilver, "lPeriode", ""},
    {"eDuree", Kind::Edit, {24, 328, 113, 21}, 30, kReadOnly | kSilver, "lDuree", ""},
    {"EDateDebut", Kind::Edit, {144, 392, 97, 21}, 31, kPlain, "lDateDebut", ""},
    {"eDateFin", Kind::Edit, {272, 392, 97, 21}, 32, kReadOnly | kSilver, "lDateFin", ""},
    {"sbProportion", Kind::ScrollBar, {8, 280, 233, 16}, 33, kClickFocus, "lProportion", ""},
    {"cbLangue", Kind::ComboBox, {8, 8, 145, 21}, 34, kSilver | kShowsHint, "", "language"},
    {"bChangerDeType", Kind::Button, {192, 8, 137, 25}, 35, kPlain, "", "", Text::bChangerDeType},
    {"eType", Kind::Edit, {352, 8, 57, 28}, 36, kReadOnly | kSilver | kLargeBold, "", "device type"},
    {"eNbTrans", Kind::Edit, {448, 24, 25, 21}, 37, kReadOnly | kSilver, "lTrans", ""},
    {"eNbEcrans", Kind::Edit, {544, 24, 25, 21}, 38, kReadOnly | kSilver, "lEcrans", ""},
    {"eNbAlarmes", Kind::Edit, {624, 24, 33, 21}, 39, kReadOnly | kSilver, "lAlarmes", ""},
    {"pbProportion", Kind::ProgressBar, {24, 280, 201, 16}, 40, kNoFocus, "", "used memory"},
    {"bAujourdhuit", Kind::Button, {32, 392, 99, 25}, 41, kPlain, "", "", Text::bAujourdhuit},
    {"cbVersion", Kind::ComboBox, {8, 32, 145, 21}, 42, kSilver, "", "firmware generation"},
}};
// clang-format on

const ControlSpec* findControl(std::string_view name) {
  for (const ControlSpec& spec : kControls) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

}  // namespace form
