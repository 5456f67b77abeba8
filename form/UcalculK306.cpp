// The calculator's window without a toolkit: layout state, handlers and start-up sequence.
#include "form/UcalculK306.h"

#include "calc/capacity.h"
#include "calc/choices.h"
#include "dates/clock.h"
#include "dates/startdate.h"
#include "form/Infodeversion.h"
#include "form/table.h"
#include "lang/texts.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

const std::string DateParDefaut(dates::kDefaultStartText);

TForm1* Form1 = nullptr;

namespace {

static_assert(TForm1::kWiringRow + lang::kWiringItemCount <= TForm1::kFirmwareRow);
static_assert(TForm1::kFirmwareRow + lang::kFirmwareItemCount ==
              std::tuple_size_v<TForm1::TextTable>);

// A spin edit of the layout: its bounds and value.
void setUpSpinEdit(TCSpinEdit* spin, int min, int max, int value) {
  spin->MinValue = min;
  spin->MaxValue = max;
  spin->SetText(std::to_string(value));
}

// A harmonic group of the layout: its boxes, and its bounds over the whole range of ranks.
void setUpHarmonicGroup(TCheckBox* enabled, TCheckBox* oddOnly, TCSpinEdit* low, TCSpinEdit* high,
                        const calc::HarmonicGroup& group) {
  enabled->SetChecked(group.enabled);
  oddOnly->SetChecked(group.oddOnly);
  setUpSpinEdit(low, calc::kLowestRank, calc::kHighestRank, group.low);
  setUpSpinEdit(high, calc::kLowestRank, calc::kHighestRank, group.high);
}

// A combo box of the layout with `items` and none of them selected.
void setUpListBox(TComboBox* box, std::initializer_list<const char*> items) {
  int k = 0;
  for (const char* item : items) box->SetItem(k++, item);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TForm1::TForm1() : TForm("Form1") {
  Form1 = this;  // the start-up sequence reads and writes the window through Form1
  applyLayout();
  runStartUpSequence();
}

TForm1::~TForm1() {
  Textes.reset();
  if (Form1 == this) Form1 = nullptr;
}

TNotifyEvent TForm1::bind(Handler handler) {
  return [this, handler](TObject* sender) { (this->*handler)(sender); };
}

TControl* TForm1::control(std::string_view name) {
  if (name == Name()) return this;
  const form::ControlSpec* spec = form::findControl(name);
  return spec != nullptr ? controls_[form::rowOf(*spec)] : nullptr;
}

void TForm1::applyLayout() {
  SetCaption("K306");
  Tag = calc::kBlocksK306;
  createControls();
  // The start-up record, used share and period are the engine's.
  const calc::RecordSelection& start = calc::kStartSelection;
  for (const form::ControlSpec& spec : form::kControls) {
    if (!spec.designText.empty()) writeText(spec, std::string(spec.designText));
    if (spec.quantity) {
      TCheckBox* quantity = this->*std::get<TCheckBox * TForm1::*>(spec.member);
      quantity->SetCaption(std::string(calc::quantityCaption(*spec.quantity)));
      quantity->SetChecked(start.quantities[*spec.quantity]);
    }
  }
  setUpHarmonicGroup(cbHarm1, cbHarm1OddOnly, csPINeHarm1low, csPINeHarm1high, start.harm1);
  setUpHarmonicGroup(cbHarm2, cbHarm2OddOnly, csPINeHarm2low, csPINeHarm2high, start.harm2);
  setUpSpinEdit(csPINePeriode, calc::kAllowedPeriods.front(), calc::kAllowedPeriods.back(),
                calc::kPeriodChoices.start().value);
  sbProportion->SetPosition(calc::kStartUsedPercent);
  setUpListBox(cbCABLAGE, {"monophasé", "diphasé", "triphasé 3 fils", "triphasé 4 fils"});
  // Each language by its own name; the layout's field shows the first with none selected.
  int item = 0;
  for (const lang::LanguageData& language : lang::kLanguages) {
    cbLangue->SetItem(item++, std::string(language.ownName));
  }
  cbLangue->SetText(std::string(lang::kLanguages.front().ownName));
  cbLangue->SetHint("language");
  lProportion->SetHint("Information sur la mémoire du Telvarine");
  eNbAlarmes->SetText(calc::kAlarms);
  bindEvents();
}

void TForm1::createControls() {
  // Each member from its row of the control table, in the table's order.
  controls_.reserve(form::kControls.size());
  for (const form::ControlSpec& spec : form::kControls) {
    std::visit(
        [&](auto member) {
          using Model = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
          auto model = std::make_unique<Model>(std::string(spec.name));
          this->*member = model.get();
          controls_.push_back(model.get());
          owned_.push_back(std::move(model));
        },
        spec.member);
  }
}

void TForm1::bindEvents() {
  // A check box's or a button's click, any other control's change.
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.handler == nullptr) continue;
    std::visit(
        [&](auto member) {
          auto* model = this->*member;
          if constexpr (requires { model->OnClick; }) {
            model->OnClick = bind(spec.handler);
          } else if constexpr (requires { model->OnChange; }) {
            model->OnChange = bind(spec.handler);
          }
        },
        spec.member);
  }
}

void TForm1::writeText(const form::ControlSpec& spec, const std::string& text) {
  std::visit(
      [&](auto member) {
        auto* model = this->*member;
        if constexpr (requires { model->SetCaption(text); }) {
          model->SetCaption(text);
        } else if constexpr (requires { model->SetText(text); }) {
          model->SetText(text);
        }
      },
      spec.member);
}

void TForm1::runStartUpSequence() {
  // 1. The text table, empty; the start date at day 0.
  Textes = std::make_unique<TextTable>();
  DateDebut = dates::kEpoch;
  // 2. The window title from the program's version data.
  {
    InfoDeVersion info;
    Form1->SetCaption(titleWithVersion(Form1->Caption(), info));
  }
  // 3, 4. English, with a language tag that differs, so that step 6 applies every text.
  cbLangue->SetItemIndex(calc::kLanguageChoices.startItem);
  cbLangue->Tag = ~cbLangue->ItemIndex();
  // 5, 6. Three-phase 4 wire; the texts of the language.
  cbCABLAGE->SetItemIndex(calc::kWiringChoices.startItem);
  cbLangueChange(this);
  // 7, 8. Versions 1.5 and later; the values per record.
  cbVersion->SetItemIndex(calc::kFirmwareChoices.startItem);
  cbVersionChange(this);
  // 9. One value per record.
  csPINePeriode->Tag = 1;
  // 10, 11. The layout's start date; the free memory.
  EDateDebutChange(this);
  sbProportionChange(this);
  // 12, 13. The first device type.
  eType->Tag = calc::kDeviceTypeBeforeStart;
  bChangerDeTypeClick(this);
  // 14. Today's date and time as the start, and the final results.
  bAujourdhuitClick(this);
}

// ---------------------------------------------------------------------------------------------
// Record size

// Every quantity, harmonic, wiring and firmware control recomputes the record size.
void TForm1::cbFrequenceClick(TObject*) { CalculTaille(); }
void TForm1::cbURMSClick(TObject*) { CalculTaille(); }
void TForm1::cbUTHDClick(TObject*) { CalculTaille(); }
void TForm1::cbUCFClick(TObject*) { CalculTaille(); }
void TForm1::cbVRMSClick(TObject*) { CalculTaille(); }
void TForm1::cbVTHDClick(TObject*) { CalculTaille(); }
void TForm1::cbAKFClick(TObject*) { CalculTaille(); }
void TForm1::cbVUNBClick(TObject*) { CalculTaille(); }
void TForm1::cbVFLKClick(TObject*) { CalculTaille(); }
void TForm1::cbARMSClick(TObject*) { CalculTaille(); }
void TForm1::cbATHDClick(TObject*) { CalculTaille(); }
void TForm1::cbACFClick(TObject*) { CalculTaille(); }
void TForm1::cbAUNBClick(TObject*) { CalculTaille(); }
void TForm1::cbVKFClick(TObject*) { CalculTaille(); }
void TForm1::cbWClick(TObject*) { CalculTaille(); }
void TForm1::cbVARClick(TObject*) { CalculTaille(); }
void TForm1::cbVAClick(TObject*) { CalculTaille(); }
void TForm1::cbPFClick(TObject*) { CalculTaille(); }
void TForm1::cbDPFClick(TObject*) { CalculTaille(); }
void TForm1::cbTANClick(TObject*) { CalculTaille(); }
void TForm1::cbHarm1Click(TObject*) { CalculTaille(); }
void TForm1::cbHarm2Click(TObject*) { CalculTaille(); }
void TForm1::cbHarm1OddOnlyClick(TObject*) { CalculTaille(); }
void TForm1::cbHarm2OddOnlyClick(TObject*) { CalculTaille(); }
void TForm1::cbCABLAGEChange(TObject*) { CalculTaille(); }
void TForm1::cbVersionChange(TObject*) { CalculTaille(); }

namespace {

// A harmonic group as the record size counts it. Its bounds are read only when the group counts:
// reading an unreadable bound rewrites it.
calc::HarmonicGroup harmonicGroup(const TCheckBox* enabled, const TCheckBox* oddOnly,
                                  TCSpinEdit* low, TCSpinEdit* high) {
  calc::HarmonicGroup group;
  group.enabled = enabled->Checked();
  group.oddOnly = oddOnly->Checked();
  if (group.enabled) {
    group.low = low->Value();
    group.high = high->Value();
  }
  return group;
}

}  // namespace

calc::RecordSelection TForm1::boxesSelection() const {
  calc::RecordSelection selection;
  selection.wiring = calc::wiringFromIndex(cbCABLAGE->ItemIndex());
  selection.firmware = calc::firmwareFromIndex(cbVersion->ItemIndex());
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.quantity)
      selection.quantities[*spec.quantity] =
          (this->*std::get<TCheckBox * TForm1::*>(spec.member))->Checked();
  }
  return selection;
}

calc::Plan TForm1::plan() const {
  calc::Plan plan;
  if (const auto* shown = calc::kDeviceTypeChoices.atItem(eType->Tag))
    plan.deviceType = shown->value;
  plan.usedPercent = sbProportion->Position();
  plan.selection = boxesSelection();
  const auto group = [](const TCheckBox* enabled, const TCheckBox* oddOnly, const TCSpinEdit* low,
                        const TCSpinEdit* high) {
    return calc::HarmonicGroup{enabled->Checked(), oddOnly->Checked(), low->deliveredValue(),
                               high->deliveredValue()};
  };
  plan.selection.harm1 = group(cbHarm1, cbHarm1OddOnly, csPINeHarm1low, csPINeHarm1high);
  plan.selection.harm2 = group(cbHarm2, cbHarm2OddOnly, csPINeHarm2low, csPINeHarm2high);
  plan.period = csPINePeriode->deliveredValue();
  return plan;
}

void TForm1::CalculTaille() {
  calc::RecordSelection selection = boxesSelection();
  selection.harm1 = harmonicGroup(cbHarm1, cbHarm1OddOnly, csPINeHarm1low, csPINeHarm1high);
  selection.harm2 = harmonicGroup(cbHarm2, cbHarm2OddOnly, csPINeHarm2low, csPINeHarm2high);
  csPINePeriode->Tag = calc::valuesPerRecord(selection);
  sbProportionChange(this);
}

void TForm1::keepBoundsInOrder(TCSpinEdit* low, TCSpinEdit* high, bool lowMoved) {
  const std::int32_t lowValue = low->Value();
  const std::int32_t highValue = high->Value();
  TCSpinEdit* moved = lowMoved ? low : high;
  const std::int32_t movedValue = lowMoved ? lowValue : highValue;
  const std::int32_t kept =
      calc::boundAfterMove(movedValue, lowMoved ? highValue : lowValue, lowMoved);
  if (kept != movedValue) moved->SetValue(kept);  // runs the moved bound's handler, nested
  CalculTaille();
}

void TForm1::csPINeHarm1lowChange(TObject*) {
  keepBoundsInOrder(csPINeHarm1low, csPINeHarm1high, true);
}
void TForm1::csPINeHarm1highChange(TObject*) {
  keepBoundsInOrder(csPINeHarm1low, csPINeHarm1high, false);
}
void TForm1::csPINeHarm2lowChange(TObject*) {
  keepBoundsInOrder(csPINeHarm2low, csPINeHarm2high, true);
}
void TForm1::csPINeHarm2highChange(TObject*) {
  keepBoundsInOrder(csPINeHarm2low, csPINeHarm2high, false);
}

// ---------------------------------------------------------------------------------------------
// Period, free memory, device type

void TForm1::csPINePeriodeChange(TObject*) {
  const std::int32_t period = csPINePeriode->Value();
  if (!calc::isAllowedPeriod(period)) {
    csPINePeriode->SetValue(calc::snapPeriod(period));  // runs this handler again, nested
  }
  sbProportionChange(this);
}

void TForm1::sbProportionChange(TObject*) {
  const int used = sbProportion->Position();
  sbProportion->Tag = calc::freeBlocks(Form1->Tag, used);
  pbProportion->SetPosition(used);
  CalculDuree();
}

void TForm1::bChangerDeTypeClick(TObject*) {
  const auto& shown = *calc::kDeviceTypeChoices.atItem(calc::nextDeviceTypeItem(eType->Tag));
  const calc::DeviceType& type = *shown.value;
  eType->Tag = shown.itemIndex;
  eType->SetText(type.name);
  eNbTrans->SetText(type.transients);
  eNbEcrans->SetText(type.screens);
  Form1->Tag = type.memoryBlocks;
  sbProportionChange(this);
}

// ---------------------------------------------------------------------------------------------
// Duration and end date

void TForm1::CalculDuree() {
  const std::uint32_t seconds =
      calc::recordingSeconds(sbProportion->Tag, csPINePeriode->Tag, csPINePeriode->Value());
  const auto language = lang::languageFromIndex(cbLangue->ItemIndex());
  // With no language selected both results are emptied: a duration left on screen would no
  // longer belong to the inputs.
  const std::string end = calc::endText(DateDebut, seconds, language).value_or("");
  eDuree->SetText(calc::durationText(seconds, language).value_or(""));
  eDateFin->SetText(end);
}

// ---------------------------------------------------------------------------------------------
// Start date

void TForm1::EDateDebutChange(TObject*) {
  // While the language box holds typed text, the pattern under the field is still the last
  // language's: the text is read in the order the user sees there.
  std::optional<lang::Language> order = lang::languageFromIndex(cbLangue->ItemIndex());
  if (!order) order = textsLanguage_;
  const dates::StartDateReading reading =
      dates::LireDateDebut(EDateDebut->Text(), order, dates::yearOf(dates::now()));
  switch (reading.outcome) {
    case dates::ReadOutcome::Incomplete:
      return;
    case dates::ReadOutcome::Accepted:
      DateDebut = reading.value;
      CalculDuree();
      return;
    case dates::ReadOutcome::Rejected:
      // Read again, nested: always accepted. While the write runs, a front end that hears it can
      // tell this put-back from the Today button's or a language's rewrite of the field.
      puttingStartBack_ = true;
      EDateDebut->SetText(DateParDefaut);
      puttingStartBack_ = false;
      return;
  }
}

void TForm1::bAujourdhuitClick(TObject*) {
  const auto today =
      dates::TexteDateDebut(dates::now(), lang::languageFromIndex(cbLangue->ItemIndex()));
  if (!today) return;
  EDateDebut->SetText(*today);
}

// ---------------------------------------------------------------------------------------------
// Language

void TForm1::cbLangueChange(TObject*) {
  const int index = cbLangue->ItemIndex();
  if (index != cbLangue->Tag) {
    cbLangue->Tag = index;
    if (const auto language = lang::languageFromIndex(index)) {
      // The start-up's first switch comes before any start date has been read.
      const bool startDateShown = textsLanguage_.has_value();
      textsLanguage_ = language;
      applyTexts(*language);
      replaceItems(cbCABLAGE, kWiringRow, lang::kWiringItemCount, index);
      replaceItems(cbVersion, kFirmwareRow, lang::kFirmwareItemCount, index);
      // The start date keeps its meaning: its field is rewritten in the new language's order,
      // and the nested change event reads it back to the same moment.
      if (startDateShown) {
        if (const auto start = dates::TexteDateDebut(DateDebut, *language)) {
          EDateDebut->SetText(*start);
        }
      }
    }
  }
  CalculDuree();
}

void TForm1::applyTexts(lang::Language language) {
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.text) writeText(spec, lang::translation(*spec.text, language));
    if (spec.hint) controls_[form::rowOf(spec)]->SetHint(lang::translation(*spec.hint, language));
  }
  const int column = static_cast<int>(language);
  for (int item = 0; item < lang::kWiringItemCount; ++item) {
    (*Textes)[kWiringRow + item][column] = lang::wiringItem(item, language);
  }
  for (int item = 0; item < lang::kFirmwareItemCount; ++item) {
    (*Textes)[kFirmwareRow + item][column] = lang::firmwareItem(item, language);
  }
}

void TForm1::replaceItems(TComboBox* box, int firstRow, int count, int language) {
  box->Tag = box->ItemIndex();
  for (int item = 0; item < count; ++item) box->SetItem(item, (*Textes)[firstRow + item][language]);
  box->SetItemIndex(box->Tag);
  box->SetText(box->Tag >= 0 ? box->Item(box->Tag) : std::string());
}
