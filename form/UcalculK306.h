// The calculator's one window, TForm1, without any toolkit: its controls as models, the handlers
// bound to their events and the start-up sequence that opens it with every field consistent.
// Handlers read the controls, call the capacity engine (calc/, dates/, lang/) and write the
// results back. A front end creates its widgets from form/table.h, attaches a peer to each model
// and forwards the user's actions to the models' entry points.
#pragma once

#include "calc/plan.h"
#include "form/controls.h"
#include "lang/language.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The start date the field falls back to when its text cannot be read.
extern const std::string DateParDefaut;

namespace form {
struct ControlSpec;
}

class TForm1 : public TForm {
 public:
  // Names itself Form1, applies the layout, then runs the start-up sequence, which reads and writes
  // the window's caption and tag through Form1. No peer is attached yet: the front end attaches its
  // peers afterwards, and each shows the state the start-up left. Destroying it clears Form1.
  TForm1();
  ~TForm1() override;

  // The control of that name (or the window itself for "Form1"), or nullptr.
  TControl* control(std::string_view name);
  // The controls in the order of form::kControls.
  const std::vector<TControl*>& controls() const { return controls_; }

  // The controls, in their order of declaration.
  TCheckBox* cbFrequence;
  TCheckBox* cbURMS;
  TCheckBox* cbUTHD;
  TCheckBox* cbUCF;
  TCheckBox* cbVRMS;
  TCheckBox* cbVTHD;
  TCheckBox* cbAKF;
  TCheckBox* cbVUNB;
  TCheckBox* cbVFLK;
  TCheckBox* cbARMS;
  TCheckBox* cbATHD;
  TCheckBox* cbACF;
  TCheckBox* cbAUNB;
  TCheckBox* cbVKF;
  TCheckBox* cbW;
  TCheckBox* cbVAR;
  TCheckBox* cbVA;
  TCheckBox* cbPF;
  TCheckBox* cbDPF;
  TCheckBox* cbTAN;
  TCheckBox* cbHarm1;
  TCheckBox* cbHarm2;
  TCSpinEdit* csPINeHarm1low;
  TCSpinEdit* csPINeHarm1high;
  TCheckBox* cbHarm1OddOnly;
  TComboBox* cbCABLAGE;
  TCSpinEdit* csPINeHarm2low;
  TCSpinEdit* csPINeHarm2high;
  TCheckBox* cbHarm2OddOnly;
  TCSpinEdit* csPINePeriode;
  TLabel* lPeriode;
  TEdit* eDuree;
  TLabel* lDuree;
  TEdit* EDateDebut;
  TLabel* lDateDebut;
  TEdit* eDateFin;
  TLabel* lDateFin;
  TScrollBar* sbProportion;
  TLabel* lProportion;
  TImage* Image1;
  TComboBox* cbLangue;
  TButton* bChangerDeType;
  TEdit* eType;
  TEdit* eNbTrans;
  TLabel* lTrans;
  TEdit* eNbEcrans;
  TLabel* lEcrans;
  TEdit* eNbAlarmes;
  TLabel* lAlarmes;
  TLabel* lDateDebutFormat;
  TProgressBar* pbProportion;
  TLabel* lMonitor;
  TButton* bAujourdhuit;
  TComboBox* cbVersion;

  // The item texts of the wiring and firmware boxes per language (column: language index, 0
  // French, 1 English, 2 German), as the language switches wrote them: rows kWiringRow to
  // kWiringRow + 3 hold the wiring items in their order, rows kFirmwareRow and kFirmwareRow + 1 the
  // firmware items.
  using TextTable = std::array<std::array<std::string, lang::kLanguageCount>, 6>;
  static constexpr int kWiringRow = 0;
  static constexpr int kFirmwareRow = 4;
  std::unique_ptr<TextTable> Textes;

  // Start of the recording, on a whole second.
  std::chrono::local_seconds DateDebut{};

  // Quantity and harmonic boxes, wiring and firmware: recompute the values per record.
  void cbFrequenceClick(TObject* Sender);
  void cbURMSClick(TObject* Sender);
  void cbUTHDClick(TObject* Sender);
  void cbUCFClick(TObject* Sender);
  void cbVRMSClick(TObject* Sender);
  void cbVTHDClick(TObject* Sender);
  void cbAKFClick(TObject* Sender);
  void cbVUNBClick(TObject* Sender);
  void cbVFLKClick(TObject* Sender);
  void cbARMSClick(TObject* Sender);
  void cbATHDClick(TObject* Sender);
  void cbACFClick(TObject* Sender);
  void cbAUNBClick(TObject* Sender);
  void cbVKFClick(TObject* Sender);
  void cbWClick(TObject* Sender);
  void cbVARClick(TObject* Sender);
  void cbVAClick(TObject* Sender);
  void cbPFClick(TObject* Sender);
  void cbDPFClick(TObject* Sender);
  void cbTANClick(TObject* Sender);
  void cbHarm1Click(TObject* Sender);
  void cbHarm2Click(TObject* Sender);
  void cbHarm1OddOnlyClick(TObject* Sender);
  void cbHarm2OddOnlyClick(TObject* Sender);
  void cbCABLAGEChange(TObject* Sender);
  void cbVersionChange(TObject* Sender);
  // Harmonic bounds: keep low <= high in the group, the bound just moved yielding.
  void csPINeHarm1lowChange(TObject* Sender);
  void csPINeHarm1highChange(TObject* Sender);
  void csPINeHarm2lowChange(TObject* Sender);
  void csPINeHarm2highChange(TObject* Sender);
  // Period: snap to an allowed period.
  void csPINePeriodeChange(TObject* Sender);
  // Used memory and device type: free blocks.
  void sbProportionChange(TObject* Sender);
  void bChangerDeTypeClick(TObject* Sender);
  // Start date: read the field in the order of the date pattern shown; the Today button writes the
  // clock's date and time into it.
  void EDateDebutChange(TObject* Sender);
  void bAujourdhuitClick(TObject* Sender);
  // Language: translate the window.
  void cbLangueChange(TObject* Sender);

  // The language whose texts the window shows, date pattern included: the last one applied, kept
  // while the language box holds typed text.
  lang::Language textsLanguage() const { return textsLanguage_.value_or(lang::Language::English); }

  // The plan the controls hold, for the planning answers of the page: the device type shown, the
  // used share, the boxes, both harmonic groups with their bounds (a group that is off keeps its
  // own, for the answer of switching it on) and the period, as last delivered. It writes nothing:
  // a bound or period that cannot be read counts as its minimum, as reading it would make it.
  calc::Plan plan() const;

  // Whether the write of EDateDebut under way is the default date put back because the typed
  // start could not be read (true only inside that write).
  bool puttingStartBack() const { return puttingStartBack_; }

  // Values per record, from the quantity boxes, wiring, firmware and harmonic groups.
  void CalculTaille();
  // Duration and end date, from the free blocks, values per record, period and start date.
  void CalculDuree();

 private:
  using Handler = void (TForm1::*)(TObject* Sender);
  // A control's event bound to one of the window's handlers.
  TNotifyEvent bind(Handler handler);
  // The layout, step by step, then the start-up sequence.
  void applyLayout();
  // Each control's model into its member, from its row of form::kControls.
  void createControls();
  // Each row's handler to its control's click (check box, button) or change event.
  void bindEvents();
  void runStartUpSequence();
  // The program's write of a control's caption (label, check box, button) or text (edit, spin
  // edit, combo box), each with its kind's rule.
  void writeText(const form::ControlSpec& spec, const std::string& text);
  // The wiring, the firmware and the quantity boxes of the record, without its harmonic groups.
  calc::RecordSelection boxesSelection() const;

  // Keeps low <= high in a harmonic group, the bound just moved yielding; then the record size.
  void keepBoundsInOrder(TCSpinEdit* low, TCSpinEdit* high, bool lowMoved);
  // The captions and hint of a language, and its column of Textes.
  void applyTexts(lang::Language language);
  // Rewrites a box's `count` items from the rows of Textes from `firstRow` on, in the column of
  // `language`, keeping its selection.
  void replaceItems(TComboBox* box, int firstRow, int count, int language);

  // The language whose texts the window shows, date pattern included: the last one applied, kept
  // while the language box holds typed text; none before the start-up's first switch.
  std::optional<lang::Language> textsLanguage_;
  bool puttingStartBack_ = false;

  std::vector<std::unique_ptr<TControl>> owned_;
  std::vector<TControl*> controls_;  // in the order of form::kControls
};

// The one window of the program.
extern TForm1* Form1;
