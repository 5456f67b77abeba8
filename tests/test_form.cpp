// The window's rules without any toolkit: Form1 driven through its models' entry points, as a
// front end reports what the user did, and watched through a recording peer per control, as a
// front end shows them (the models' own rules are in test_controls.cpp). Plain C++ and GoogleTest
// only: the same source runs on Linux, on Windows and in WebAssembly.
#include "calc/capacity.h"
#include "calc/plan.h"
#include "dates/clock.h"
#include "form/UcalculK306.h"
#include "form/table.h"
#include "lang/texts.h"

#include "clock_reading.h"
#include "opening_results.h"
#include "recording_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

// The UTF-8 text as typed one character at a time: every prefix that ends on a whole code point.
std::vector<std::string> keystrokes(const std::string& text) {
  std::vector<std::string> prefixes;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const bool whole = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (whole) prefixes.push_back(text.substr(0, i));
  }
  return prefixes;
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { openForm(kMarch2007); }
  void TearDown() override {
    form.reset();
    dates::replaceClock(nullptr);
    form::replaceErrorHandler(nullptr);
  }

  // A new Form1 on `clock`, with a recording peer attached to it and to each of its controls.
  void openForm(Instant clock) {
    form.reset();
    setClock(clock);
    form.reset(new TForm1);
    peers.clear();
    log.clear();
    form->attach(&peer("Form1"));
    for (TControl* control : form->controls()) control->attach(&peer(control->Name()));
    log.clear();
  }
  void setClock(Instant clock) {
    dates::replaceClock([time = clock.time()] { return time; });
  }
  RecordingPeer& peer(const std::string& name) {
    return peers.try_emplace(name, name, &log).first->second;
  }

  // What the user does, as a front end reports it: its widget already shows the user's action
  // (the recording peer is updated as that widget), then the model hears of it.
  void click(TCheckBox* box) {
    peer(box->Name()).checked = !box->Checked();
    box->toggled(!box->Checked());
  }
  void press(TButton* button) { button->pressed(); }
  void pick(TComboBox* box, int index) {
    RecordingPeer& shown = peer(box->Name());
    shown.text = box->Item(index);
    shown.selection = index;
    box->picked(index);
  }
  // Replaces the whole text of a field by typing it (nothing typed: the text deleted).
  template <class Field>
  void typeText(Field* field, const std::string& text) {
    if (text.empty()) userEdit(field, "");
    for (const std::string& typed : keystrokes(text)) userEdit(field, typed);
  }
  template <class Field>
  void userEdit(Field* field, const std::string& typed) {
    peer(field->Name()).text = typed;
    field->edited(typed);
  }
  void typeIntoSpin(TCSpinEdit* spin, const std::string& text) {
    typeText(spin, text);
    spin->editingEnded();
  }
  void startOn1January2005() { typeText(form->EDateDebut, "01/01/05 00:00:00"); }

  std::string duration() const { return form->eDuree->Text(); }
  std::string endDate() const { return form->eDateFin->Text(); }
  int valuesPerRecord() const { return form->csPINePeriode->Tag; }
  TCheckBox* box(const std::string& name) { return dynamic_cast<TCheckBox*>(form->control(name)); }

  std::unique_ptr<TForm1> form;
  std::map<std::string, RecordingPeer> peers;
  std::vector<std::string> log;
};

// The duration the engine gives in English for the opening window's memory (32 free blocks, one
// record a second) and `values` values per record.
std::string englishDuration(std::int32_t values) {
  return calc::durationText(calc::recordingSeconds(32, values, 1), lang::Language::English)
      .value_or("none");
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(FormTest, OpensOnTheStartUpScreen) {
  TForm1& f = *form;
  EXPECT_EQ(Form1, form.get());
  EXPECT_EQ(f.cbLangue->Text(), "English");
  EXPECT_EQ(f.cbLangue->ItemIndex(), 1);
  EXPECT_EQ(f.cbLangue->Items(), (std::vector<std::string>{"Français", "English", "Deutsch"}));
  EXPECT_EQ(f.cbVersion->Text(), "Versions 1.5 and later");
  EXPECT_EQ(f.cbVersion->Items(),
            (std::vector<std::string>{"Versions 1.4 and lower", "Versions 1.5 and later"}));
  EXPECT_EQ(f.cbVersion->ItemIndex(), 1);
  EXPECT_EQ(f.cbCABLAGE->Text(), "Three-phase 4 wire");
  EXPECT_EQ(f.cbCABLAGE->ItemIndex(), 3);
  EXPECT_EQ(f.cbCABLAGE->Items(),
            (std::vector<std::string>{"Single-phase", "Two-phase", "Three-phase 3 wire",
                                      "Three-phase 4 wire"}));
  struct Caption {
    const char* name;
    const char* shown;
  };
  const Caption captions[] = {{"bChangerDeType", "Change the type"},
                              {"lTrans", "Transient"},
                              {"lEcrans", "Screens"},
                              {"lAlarmes", "Alarms"},
                              {"lMonitor", "Monitor"},
                              {"cbHarm1", "Harm1"},
                              {"cbHarm2", "Harm2"},
                              {"cbHarm1OddOnly", "Odd only"},
                              {"cbHarm2OddOnly", "Odd only"},
                              {"lProportion", "Full proportion"},
                              {"lPeriode", "Period in seconds"},
                              {"lDuree", "service life"},
                              {"lDateDebut", "Start date"},
                              {"lDateDebutFormat", "mm/dd/yy hh:mn:ss"},
                              {"lDateFin", "end date"},
                              {"bAujourdhuit", "Today ==>"},
                              {"EDateDebut", opening::kStartAtTestClock},
                              {"eDateFin", opening::kEndAtTestClock}};
  for (const Caption& c : captions) EXPECT_EQ(peer(c.name).text, c.shown) << c.name;
  for (const opening::Field& field : opening::kFields) {
    EXPECT_EQ(peer(field.name).text, field.text) << field.name;
  }
  const char* quantities[] = {"Frequence", "URMS", "UTHD", "UCF",  "VRMS", "VTHD", "AKF",
                              "VUNB",      "VFLK", "ARMS", "ATHD", "ACF",  "AUNB", "VKF",
                              "W",         "VAR",  "VA",   "PF",   "DPF",  "TAN"};
  for (const std::string caption : quantities) {
    TCheckBox* quantity = box("cb" + caption);
    ASSERT_NE(quantity, nullptr) << caption;
    EXPECT_EQ(quantity->Caption(), caption);
    EXPECT_EQ(quantity->Checked(), caption == "Frequence") << caption;
  }
  for (TCheckBox* b : {f.cbHarm1, f.cbHarm2, f.cbHarm1OddOnly, f.cbHarm2OddOnly}) {
    EXPECT_FALSE(b->Checked()) << b->Name();
  }
  EXPECT_EQ(f.lProportion->Hint(), "Telvarine memory information");
  EXPECT_EQ(f.cbLangue->Hint(), "language");
  EXPECT_EQ(f.sbProportion->Position(), 0);
  EXPECT_EQ(f.pbProportion->Position(), 0);
  EXPECT_EQ(f.Caption(), "K306   version ") << "this test program carries no version data";

  // The state values.
  EXPECT_EQ(f.Tag, 32);
  EXPECT_EQ(f.sbProportion->Tag, 32);
  EXPECT_EQ(f.csPINePeriode->Tag, 1);
  EXPECT_EQ(f.eType->Tag, 0);
  EXPECT_EQ(f.cbLangue->Tag, 1);
  EXPECT_EQ(f.cbCABLAGE->Tag, 3);
  EXPECT_EQ(f.cbVersion->Tag, -1) << "its items were written before step 7 selected one";
  EXPECT_EQ(f.DateDebut, kMarch2007.time());
  ASSERT_NE(f.Textes, nullptr);
  EXPECT_EQ((*f.Textes)[TForm1::kWiringRow + 3][1], "Three-phase 4 wire");
  EXPECT_EQ((*f.Textes)[TForm1::kFirmwareRow][1], "Versions 1.4 and lower");
  EXPECT_EQ((*f.Textes)[TForm1::kWiringRow][0], "") << "French was never applied";
}

TEST_F(FormTest, EveryControlOfTheTableIsAModelOfItsKind) {
  ASSERT_EQ(form->controls().size(), form::kControls.size());
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    const form::ControlSpec& spec = form::kControls[i];
    TControl* control = form->controls()[i];
    ASSERT_NE(control, nullptr) << spec.name;
    EXPECT_EQ(control->Name(), spec.name);
    EXPECT_EQ(control->kind(), spec.kind) << spec.name;
    EXPECT_EQ(form->control(spec.name), control);
    EXPECT_EQ(form::findControl(spec.name), &spec);
  }
  EXPECT_EQ(form->control("Form1"), form.get());
  EXPECT_EQ(form->control("nothing"), nullptr);
  EXPECT_EQ(form::findControl("nothing"), nullptr);
}

// A peer attached after start-up is shown the whole state at once: what it shows is what the
// model holds, for every control.
TEST_F(FormTest, PeersAttachedAfterStartUpSeeTheWholeState) {
  EXPECT_EQ(peer("Form1").text, form->Caption());
  for (TControl* control : form->controls()) {
    const RecordingPeer& p = peer(control->Name());
    const std::string& name = control->Name();
    EXPECT_TRUE(p.enabled) << name;
    EXPECT_EQ(p.hint, control->Hint()) << name;
    if (auto* c = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(p.text, c->Caption()) << name;
    }
    if (auto* c = dynamic_cast<TButton*>(control)) {
      EXPECT_EQ(p.text, c->Caption()) << name;
    }
    if (auto* c = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(p.text, c->Text()) << name;
    }
    if (auto* c = dynamic_cast<TCSpinEdit*>(control)) {
      EXPECT_EQ(p.text, c->Text()) << name;
    }
    if (auto* c = dynamic_cast<TCheckBox*>(control)) {
      EXPECT_EQ(p.text, c->Caption()) << name;
      EXPECT_EQ(p.checked, c->Checked()) << name;
    }
    if (auto* c = dynamic_cast<TComboBox*>(control)) {
      EXPECT_EQ(p.text, c->Text()) << name;
      EXPECT_EQ(p.items, c->Items()) << name;
      EXPECT_EQ(p.selection, c->ItemIndex()) << name;
    }
    if (auto* c = dynamic_cast<TScrollBar*>(control)) {
      EXPECT_EQ(p.position, c->Position());
    }
    if (auto* c = dynamic_cast<TProgressBar*>(control)) {
      EXPECT_EQ(p.position, c->Position());
    }
  }
  // Detached, a control shows nothing more; attached again, everything once more.
  const int calls = peer("eDuree").calls;
  form->eDuree->attach(nullptr);
  form->eDuree->SetText("x");
  EXPECT_EQ(peer("eDuree").calls, calls);
  form->eDuree->attach(&peer("eDuree"));
  EXPECT_EQ(peer("eDuree").text, "x");
}

TEST_F(FormTest, StartUpReadsTheLayoutsStartDateAtStep10) {
  // On 1 January 2001 at midnight the Today button writes the layout's own text, "01/01/01
  // 00:00:00": no change event, so the start date is the one read from the layout at step 10.
  openForm({2001, 1, 1, 0, 0, 0});
  EXPECT_EQ(form->EDateDebut->Text(), "01/01/01 00:00:00");
  EXPECT_EQ(form->DateDebut, local_days{year{2001} / 1 / 1});
  EXPECT_EQ(endDate(), "01/13/01 03:14:04");
}

TEST_F(FormTest, Form1NamesTheFormFromItsAllocation) {
  form.reset();
  EXPECT_EQ(Form1, nullptr) << "destroying the form clears Form1";
  form.reset(new TForm1);
  EXPECT_EQ(Form1, form.get());
  EXPECT_EQ(form->Tag, 32);  // written through Form1 during start-up
}

// ---------------------------------------------------------------------------------------------
// Record size

TEST_F(FormTest, TickingURMSGivesFourValuesPerRecord) {
  const int calls = peer("cbURMS").calls;
  click(form->cbURMS);
  EXPECT_EQ(peer("cbURMS").calls, calls) << "the toggled box is not shown back to the user";
  EXPECT_EQ(valuesPerRecord(), 4);
  EXPECT_EQ(duration(), "3Days+00:48:07");
  EXPECT_EQ(endDate(), "03/08/07 09:52:10");
  EXPECT_EQ(peer("eDuree").text, "3Days+00:48:07");
  EXPECT_EQ(peer("eDateFin").text, "03/08/07 09:52:10");
  click(form->cbURMS);
  EXPECT_EQ(duration(), opening::kDurationEnglish);
}

TEST_F(FormTest, WiringAndFirmwareChangeTheRecordSize) {
  for (TCheckBox* b : {form->cbURMS, form->cbARMS, form->cbW}) click(b);
  EXPECT_EQ(valuesPerRecord(), 14);
  pick(form->cbVersion, 0);
  EXPECT_EQ(valuesPerRecord(), 13);
  pick(form->cbVersion, 1);
  pick(form->cbCABLAGE, 2);
  EXPECT_EQ(valuesPerRecord(), 13);
  pick(form->cbCABLAGE, 0);
  EXPECT_EQ(valuesPerRecord(), 1 + 1 + 1 + 2);
  // Typed text selects no wiring: only the per-phase quantities drop out.
  typeText(form->cbCABLAGE, "x");
  EXPECT_EQ(form->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(valuesPerRecord(), 1);
}

TEST_F(FormTest, HarmonicGroupsCountTheirRanksOnlyWhenEnabled) {
  click(form->cbHarm1OddOnly);  // a clear group counts nothing, whatever its options
  EXPECT_EQ(valuesPerRecord(), 1);
  click(form->cbHarm1);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 25);  // odd ranks from 0 to 50
  typeIntoSpin(form->csPINeHarm1low, "1");
  typeIntoSpin(form->csPINeHarm1high, "49");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 25);  // 1 to 49: 25 odd ranks
  click(form->cbHarm1OddOnly);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 49);
  click(form->cbHarm2);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 49 + 3 * 51);
  click(form->cbHarm1);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 51);
}

TEST_F(FormTest, AllQuantitiesAndBothFullGroups) {
  for (const char* name :
       {"cbURMS", "cbUTHD", "cbUCF", "cbVRMS", "cbVTHD", "cbAKF", "cbVUNB", "cbVFLK", "cbARMS",
        "cbATHD", "cbACF", "cbAUNB", "cbVKF", "cbW", "cbVAR", "cbVA", "cbPF", "cbDPF", "cbTAN"}) {
    click(box(name));
  }
  EXPECT_EQ(valuesPerRecord(), 64);
  click(form->cbHarm1);
  click(form->cbHarm2);
  EXPECT_EQ(valuesPerRecord(), 370);
  click(form->cbHarm2OddOnly);
  typeIntoSpin(form->csPINeHarm2low, "1");
  typeIntoSpin(form->csPINeHarm2high, "49");
  EXPECT_EQ(valuesPerRecord(), 64 + 153 + 75);
}

// The bound the user moves past the other one yields; an arrow pushing it on changes nothing.
TEST_F(FormTest, ABoundMovedPastTheOtherYields) {
  struct Case {
    const char* what;
    TCheckBox* TForm1::*group;
    TCSpinEdit* TForm1::*kept;
    const char* keptValue;
    TCSpinEdit* TForm1::*moved;
    const char* typed;
    int onwards;  // the step that would push the moved bound further
    const char* bothShow;
  };
  const Case cases[] = {
      {"low bound raised past the high bound", &TForm1::cbHarm1, &TForm1::csPINeHarm1high, "10",
       &TForm1::csPINeHarm1low, "11", 1, "10"},
      {"high bound lowered below the low bound", &TForm1::cbHarm2, &TForm1::csPINeHarm2low, "20",
       &TForm1::csPINeHarm2high, "5", -1, "20"},
  };
  for (const Case& c : cases) {
    openForm(kMarch2007);
    TCSpinEdit* kept = form.get()->*c.kept;
    TCSpinEdit* moved = form.get()->*c.moved;
    click(form.get()->*c.group);
    typeIntoSpin(kept, c.keptValue);
    typeIntoSpin(moved, c.typed);
    EXPECT_EQ(moved->Text(), c.bothShow) << c.what;
    EXPECT_EQ(peer(moved->Name()).text, c.bothShow) << c.what;
    EXPECT_EQ(kept->Text(), c.bothShow) << c.what;
    EXPECT_EQ(valuesPerRecord(), 1 + 3) << c.what;
    moved->stepped(c.onwards);
    EXPECT_EQ(moved->Text(), c.bothShow) << c.what;
    EXPECT_EQ(kept->Text(), c.bothShow) << c.what;
    EXPECT_EQ(valuesPerRecord(), 1 + 3) << c.what;
  }
}

// The case of the issue: with the lowest rank of group 1 at 12, the user types "40" into the
// highest rank, passing through "4". Nothing is delivered before editing ends, so the bound rule
// never sees 4: the rank stays 40 and the duration is that of ranks 12 to 40.
TEST_F(FormTest, TypingFortyIntoTheHighestRankPassesThroughFourUnharmed) {
  click(form->cbHarm1);
  typeIntoSpin(form->csPINeHarm1low, "12");
  const std::string before = duration();
  userEdit(form->csPINeHarm1high, "4");
  EXPECT_EQ(form->csPINeHarm1high->Value(), 50);
  EXPECT_EQ(duration(), before) << "nothing delivered while typing";
  userEdit(form->csPINeHarm1high, "40");
  form->csPINeHarm1high->editingEnded();
  EXPECT_EQ(form->csPINeHarm1high->Text(), "40");
  EXPECT_EQ(form->csPINeHarm1low->Text(), "12");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * (40 - 12 + 1));
  EXPECT_EQ(duration(), englishDuration(1 + 3 * 29));
  EXPECT_EQ(peer("eDuree").text, duration());
}

// When editing ends (Enter or leaving the field, alike), a rank typed outside 0 to 50 is written
// back clamped before any result is left on screen: no duration is ever shown for ranks the
// recorder cannot have.
TEST_F(FormTest, ARankTypedOutsideItsRangeIsClampedWhenEditingEnds) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    int valuesPerRecord;
  };
  const Case cases[] = {
      {"csPINeHarm1high", "60", "50", 1 + 3 * 51},
      {"csPINeHarm1low", "-5", "0", 1 + 3 * 51},
      {"csPINeHarm1high", "999999999", "50", 1 + 3 * 51},
      {"csPINeHarm1high", "7", "7", 1 + 3 * 8},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.field) + " typed " + c.typed;
    openForm(kMarch2007);
    click(form->cbHarm1);
    auto* field = dynamic_cast<TCSpinEdit*>(form->control(c.field));
    typeIntoSpin(field, c.typed);
    EXPECT_EQ(field->Text(), c.shown) << what;
    EXPECT_EQ(peer(c.field).text, c.shown) << what;
    EXPECT_EQ(valuesPerRecord(), c.valuesPerRecord) << what;
    EXPECT_EQ(duration(), englishDuration(c.valuesPerRecord)) << what;
  }
}

TEST_F(FormTest, EmptiedBoundsReadAsZeroAndKeepTheOrder) {
  click(form->cbHarm1);
  typeIntoSpin(form->csPINeHarm1low, "7");
  typeIntoSpin(form->csPINeHarm1high, "");
  EXPECT_EQ(form->csPINeHarm1high->Text(), "7");  // read as 0, then raised to the low bound
  EXPECT_EQ(valuesPerRecord(), 1 + 3);
  typeIntoSpin(form->csPINeHarm1low, "");
  EXPECT_EQ(form->csPINeHarm1low->Text(), "0");
  EXPECT_EQ(peer("csPINeHarm1low").text, "0");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 8);
}

// Until Enter or leaving the field delivers it, typed text has passed no handler of its field:
// whatever another control recomputes in the meantime uses the value delivered last.
TEST_F(FormTest, TextTypedButNotDeliveredReachesNoResult) {
  struct Case {
    const char* what;
    const char* field;
    const char* typed;
    bool moveBar;  // else: pick the three-phase 3 wire wiring
    // The results right after the other control's change, from the values delivered before.
    const char* duration;
    int valuesPerRecord;
    // Enter then delivers the typed text: snapped (period) or clamped (bound).
    const char* shownAfterEnter;
    const char* durationAfterEnter;
    int valuesPerRecordAfterEnter;
  };
  const Case cases[] = {
      {"period, used memory moved", "csPINePeriode", "6", true, "11Days+18:07:57", 1, "20",
       "235Days+02:39:00", 1},
      {"period, wiring picked", "csPINePeriode", "6", false, opening::kDurationEnglish, 1, "20",
       "242Days+16:41:20", 1},
      {"harmonic bound, wiring picked", "csPINeHarm1high", "60", false, "0Days+01:53:04",
       1 + 3 * 51, "50", "0Days+01:53:04", 1 + 3 * 51},
  };
  for (const Case& c : cases) {
    openForm(kMarch2007);
    if (std::string(c.field).starts_with("csPINeHarm1")) click(form->cbHarm1);
    auto* field = dynamic_cast<TCSpinEdit*>(form->control(c.field));
    typeText(field, c.typed);
    if (c.moveBar) {
      form->sbProportion->moved(1);
    } else {
      pick(form->cbCABLAGE, 2);
    }
    EXPECT_EQ(field->Text(), c.typed) << c.what << ": the field keeps what was typed";
    EXPECT_EQ(duration(), c.duration) << c.what;
    EXPECT_EQ(valuesPerRecord(), c.valuesPerRecord) << c.what;
    field->editingEnded();
    EXPECT_EQ(field->Text(), c.shownAfterEnter) << c.what;
    EXPECT_EQ(duration(), c.durationAfterEnter) << c.what;
    EXPECT_EQ(valuesPerRecord(), c.valuesPerRecordAfterEnter) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Period

TEST_F(FormTest, ArrowsWalkThroughTheAllowedPeriodsAndStopAtBothEnds) {
  startOn1January2005();
  TCSpinEdit* period = form->csPINePeriode;
  for (const std::string expected : {"5", "20", "60", "120", "300", "600", "900"}) {
    period->stepped(1);
    EXPECT_EQ(period->Text(), expected);
    EXPECT_EQ(peer("csPINePeriode").text, expected);
  }
  EXPECT_EQ(duration(), "10921Days+07:00:00");
  EXPECT_EQ(endDate(), "11/26/34 07:00:00");
  form->eDuree->SetText("unchanged");  // an eighth step must recompute nothing
  period->stepped(10);                 // a page is one step too
  EXPECT_EQ(period->Text(), "900");
  EXPECT_EQ(duration(), "unchanged");

  for (const std::string expected : {"600", "300", "120", "60", "20", "5", "1"}) {
    period->stepped(-1);
    EXPECT_EQ(period->Text(), expected);
  }
  EXPECT_EQ(duration(), opening::kDurationEnglish);
  form->eDuree->SetText("unchanged");
  period->stepped(-1);
  period->stepped(0);
  EXPECT_EQ(period->Text(), "1");
  EXPECT_EQ(duration(), "unchanged");
}

// An arrow first delivers what was typed, snapped as any delivered period is, then steps from
// there: Up never shortens the period and Down never lengthens it.
TEST_F(FormTest, ArrowsStepFromTheTypedPeriodOnceItIsDelivered) {
  struct Case {
    const char* typed;
    int steps;
    const char* shown;
  };
  const Case cases[] = {
      {"6", 1, "60"},    {"6", -1, "5"},    {"7", 1, "5"},      {"7", -1, "1"},
      {"2", 1, "20"},    {"21", 1, "120"},  {"61", 1, "300"},   {"", 1, "5"},
      {"900", 1, "900"}, {"2000", -1, "1"}, {"599", -1, "120"},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string("typed \"") + c.typed + (c.steps > 0 ? "\", then Up" : "\", then Down");
    openForm(kMarch2007);
    typeText(form->csPINePeriode, c.typed);
    form->csPINePeriode->stepped(c.steps);
    EXPECT_EQ(form->csPINePeriode->Text(), c.shown) << what;
    EXPECT_EQ(peer("csPINePeriode").text, c.shown) << what;
    EXPECT_EQ(form->csPINePeriode->Value(), std::stoi(c.shown)) << what;
    EXPECT_EQ(duration(), calc::durationText(calc::recordingSeconds(32, 1, std::stoi(c.shown)),
                                             lang::Language::English))
        << what;
  }
}

TEST_F(FormTest, TypedPeriodsSnapToAnAllowedOne) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"5", "5"},     {"2", "5"},     {"6", "20"},   {"3", "1"},
                        {"300", "300"}, {"599", "300"}, {"2000", "1"}, {"", "1"},
                        {"-", "1"},     {"$3C", "$3C"}};  // 60, allowed: kept as typed
  for (const Case& c : cases) {
    typeIntoSpin(form->csPINePeriode, c.typed);
    EXPECT_EQ(form->csPINePeriode->Text(), c.shown) << c.typed;
    EXPECT_EQ(peer("csPINePeriode").text, c.shown) << c.typed;
  }
  typeIntoSpin(form->csPINePeriode, "60");
  click(form->cbURMS);  // 4 values: 8166 + 31 x 8191 records of a minute
  EXPECT_EQ(duration(), "182Days+00:07:00");
}

// ---------------------------------------------------------------------------------------------
// Device type and used memory

TEST_F(FormTest, TheTypeButtonAlternatesBetweenTheTwoDevices) {
  const std::string title = form->Caption();
  press(form->bChangerDeType);
  EXPECT_EQ(peer("eType").text, "K304");
  EXPECT_EQ(peer("eNbTrans").text, "0");
  EXPECT_EQ(peer("eNbEcrans").text, "8");
  EXPECT_EQ(form->eNbAlarmes->Text(), "4096");
  EXPECT_EQ(form->Tag, 15);
  EXPECT_EQ(form->sbProportion->Tag, 15);
  EXPECT_EQ(duration(), "5Days+16:30:05");
  press(form->bChangerDeType);
  EXPECT_EQ(form->eType->Text(), "K306");
  EXPECT_EQ(duration(), opening::kDurationEnglish);
  EXPECT_EQ(form->Caption(), title);
}

TEST_F(FormTest, UsedMemoryShrinksTheFreeBlocks) {
  TScrollBar* bar = form->sbProportion;
  const int calls = peer("sbProportion").calls;
  bar->moved(50);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(form->pbProportion->Position(), 50);
  EXPECT_EQ(peer("pbProportion").position, 50);
  EXPECT_EQ(peer("sbProportion").calls, calls) << "the user's move is not shown back";
  EXPECT_EQ(bar->Tag, 16);
  press(form->bChangerDeType);
  EXPECT_EQ(bar->Tag, 7);
  press(form->bChangerDeType);
  EXPECT_EQ(bar->Tag, 16);

  startOn1January2005();
  bar->moved(250);  // past the end: put back at 100
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_EQ(peer("sbProportion").position, 100);
  EXPECT_EQ(bar->Tag, 0);
  EXPECT_EQ(duration(), "0Days+00:00:00");
  EXPECT_EQ(endDate(), "01/01/05 00:00:00");
  bar->moved(96);  // one free block
  EXPECT_EQ(bar->Tag, 1);
  EXPECT_EQ(duration(), "0Days+09:04:27");
}

// The plan the page's planning answers start from is what the controls hold, and gives the
// duration the window shows; reading it writes nothing.
TEST_F(FormTest, ThePlanIsWhatTheControlsHold) {
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* key;
  };
  const std::vector<Step> steps = {
      {"the start-up plan", [] {}, "K306_0_three4_1.5_00001_off_off_1"},
      {"URMS ticked", [&] { click(form->cbURMS); }, "K306_0_three4_1.5_00003_off_off_1"},
      {"Harm1 on, odd ranks 3 to 9",
       [&] {
         click(form->cbHarm1);
         click(form->cbHarm1OddOnly);
         typeIntoSpin(form->csPINeHarm1low, "3");
         typeIntoSpin(form->csPINeHarm1high, "9");
       },
       "K306_0_three4_1.5_00003_3-9-odd_off_1"},
      {"Harm2 off keeps the bounds delivered",
       [&] {
         typeIntoSpin(form->csPINeHarm2low, "12");
         typeText(form->csPINeHarm2high, "40");  // typed, not delivered
       },
       "K306_0_three4_1.5_00003_3-9-odd_off_1"},
      {"two-phase, versions 1.4",
       [&] {
         pick(form->cbCABLAGE, 1);
         pick(form->cbVersion, 0);
       },
       "K306_0_two_1.4_00003_3-9-odd_off_1"},
      {"K304, 30 % used, 60 s",
       [&] {
         press(form->bChangerDeType);
         form->sbProportion->moved(30);
         typeIntoSpin(form->csPINePeriode, "60");
       },
       "K304_30_two_1.4_00003_3-9-odd_off_60"},
  };
  for (const Step& step : steps) {
    step.act();
    const calc::Plan plan = form->plan();
    EXPECT_EQ(calc::planKey(plan), step.key) << step.what;
    EXPECT_EQ(calc::durationText(calc::recordingSecondsOf(plan), lang::Language::English),
              duration())
        << step.what;
  }
  const calc::Plan plan = form->plan();
  EXPECT_EQ(plan.selection.harm2.low, 12);
  EXPECT_EQ(plan.selection.harm2.high, 50);

  // Reading the plan writes nothing: the text typed into Harm2's highest rank stays as typed.
  log.clear();
  EXPECT_EQ(form->plan().period, 60);
  EXPECT_EQ(form->csPINeHarm2high->Text(), "40");
  EXPECT_TRUE(log.empty()) << log.front();
}

// ---------------------------------------------------------------------------------------------
// Start date

TEST_F(FormTest, TypingAStartDateMovesTheEndDate) {
  const int calls = peer("EDateDebut").calls;
  typeText(form->EDateDebut, "12/31/05 23:59:5");
  EXPECT_EQ(endDate(), opening::kEndAtTestClock) << "16 characters: nothing happens yet";
  EXPECT_EQ(peer("EDateDebut").calls, calls) << "the typed text is not shown back";
  userEdit(form->EDateDebut, "12/31/05 23:59:59");
  EXPECT_EQ(form->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(endDate(), "01/13/06 03:14:03");
}

TEST_F(FormTest, AnUnreadableStartDateFallsBackToTheDefault) {
  for (const char* text :
       {"13/01/05 00:00:00", "02/30/05 10:00:00", "ab/12/05 10:00:00", "01/02/05 00:00:000"}) {
    userEdit(form->EDateDebut, "12/31/06 00:00:00");
    userEdit(form->EDateDebut, text);
    EXPECT_EQ(form->EDateDebut->Text(), DateParDefaut) << text;
    EXPECT_EQ(peer("EDateDebut").text, "01/01/05 00:00:00") << text;
    EXPECT_EQ(form->DateDebut, local_days{year{2005} / 1 / 1}) << text;
    EXPECT_EQ(endDate(), opening::kEndFromDefaultStart) << text;
  }
}

// A front end tells a start put back to the default from the start's other rewrites by asking,
// inside the write, whether it is one.
TEST_F(FormTest, OnlyTheDefaultDatePutBackIsSaidToBeOne) {
  struct StartWrites : form::Peer {
    const TForm1* form = nullptr;
    std::vector<std::pair<std::string, bool>> seen;  // each text shown, and whether put back
    void showText(const std::string& text) override {
      seen.emplace_back(text, form->puttingStartBack());
    }
  } writes;
  writes.form = form.get();
  form->EDateDebut->attach(&writes);
  writes.seen.clear();
  userEdit(form->EDateDebut, "13/01/05 00:00:00");  // no month 13: the default date put back
  setClock({2010, 6, 1, 12, 0, 0});
  press(form->bAujourdhuit);  // the clock's date
  pick(form->cbLangue, 0);    // the same moment, day first
  form->EDateDebut->attach(&peer("EDateDebut"));
  const std::vector<std::pair<std::string, bool>> expected = {
      {"01/01/05 00:00:00", true}, {"06/01/10 12:00:00", false}, {"01/06/10 12:00:00", false}};
  EXPECT_EQ(writes.seen, expected);
  EXPECT_FALSE(form->puttingStartBack()) << "outside a write";
}

TEST_F(FormTest, StartDateCharactersCountAsTheUserSeesThem) {
  pick(form->cbLangue, 0);
  // Separators outside Latin-1, one of them outside the basic plane: still 17 characters.
  typeText(form->EDateDebut, "31→12😀05 23:59·59");
  EXPECT_EQ(form->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(endDate(), "13/01/06 03:14:03");
  // An accented letter in a field: read, rejected, and the field falls back to the default.
  typeText(form->EDateDebut, "31/12/05 23:59:5é");
  EXPECT_EQ(form->EDateDebut->Text(), "01/01/05 00:00:00");
  EXPECT_EQ(form->DateDebut, local_days{year{2005} / 1 / 1});
}

TEST_F(FormTest, TheTodayButtonWritesTheClockInTheLanguagesOrder) {
  struct Case {
    int language;  // picked before the press
    Instant clock;
    const char* shown;
    local_seconds start;
  };
  const Case cases[] = {
      {1, {2099, 12, 31, 23, 59, 59}, "12/31/99 23:59:59", local_days{year{2100} / 1 / 1} - 1s},
      {0, {2100, 1, 1, 0, 0, 0}, "01/01/00 00:00:00", local_days{year{2100} / 1 / 1}},
      {0, {1999, 12, 31, 23, 0, 0}, "31/12/99 23:00:00", local_days{year{1999} / 12 / 31} + 23h},
      {2, {2007, 3, 5, 9, 4, 3}, "05/03/07 09:04:03", kMarch2007.time()},
      {1, {2100, 2, 28, 7, 8, 9}, "02/28/00 07:08:09", local_days{year{2100} / 2 / 28} + 25689s},
  };
  for (const Case& c : cases) {
    pick(form->cbLangue, c.language);
    setClock(c.clock);
    press(form->bAujourdhuit);
    EXPECT_EQ(form->EDateDebut->Text(), c.shown);
    EXPECT_EQ(peer("EDateDebut").text, c.shown);
    EXPECT_EQ(form->DateDebut, c.start) << c.shown;
  }
}

TEST_F(FormTest, ASecondPressWithinTheSameSecondRunsNothing) {
  press(form->bAujourdhuit);  // same clock as at start-up: same text
  form->eDateFin->SetText("unchanged");
  press(form->bAujourdhuit);
  EXPECT_EQ(endDate(), "unchanged");
}

TEST_F(FormTest, TheTodayButtonDoesNothingWithoutALanguage) {
  typeText(form->cbLangue, "?");
  setClock({2010, 6, 1, 12, 0, 0});
  press(form->bAujourdhuit);
  EXPECT_EQ(form->EDateDebut->Text(), opening::kStartAtTestClock);
}

// ---------------------------------------------------------------------------------------------
// Language

TEST_F(FormTest, SwitchingToGermanKeepsTheSelectionsAndTranslates) {
  const int calls = peer("cbLangue").calls;
  pick(form->cbCABLAGE, 2);
  const int values = valuesPerRecord();
  pick(form->cbLangue, 2);
  EXPECT_EQ(form->cbCABLAGE->Text(), "Dreiphasig 3 Leiter");
  EXPECT_EQ(peer("cbCABLAGE").text, "Dreiphasig 3 Leiter");
  EXPECT_EQ(form->cbCABLAGE->ItemIndex(), 2);
  EXPECT_EQ(peer("cbCABLAGE").selection, 2);
  EXPECT_EQ(peer("cbCABLAGE").items,
            (std::vector<std::string>{"Einphasig", "Zweiphasig", "Dreiphasig 3 Leiter",
                                      "Dreiphasig 4 Leiter"}));
  EXPECT_EQ(form->cbVersion->Text(), "Versionen 1.5 und höhere");
  EXPECT_EQ(form->cbVersion->ItemIndex(), 1);
  EXPECT_EQ(valuesPerRecord(), values);
  EXPECT_EQ(peer("bChangerDeType").text, "Änderung des Gerätetyps");
  EXPECT_EQ(peer("lProportion").hint, "Telvarine memory information?");
  EXPECT_EQ(peer("lDateDebutFormat").text, "tt/mm/aa hh:mn:ss");
  EXPECT_EQ(duration(), opening::kDurationGerman);
  EXPECT_EQ(endDate(), opening::kEndAtTestClockDayFirst);
  EXPECT_EQ(peer("cbLangue").calls, calls) << "the picked language is not shown back";
  // Every translated text of the table is the language's.
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.text) {
      EXPECT_EQ(peer(std::string(spec.name)).text,
                lang::translation(*spec.text, lang::Language::German))
          << spec.name;
    }
  }
}

TEST_F(FormTest, SwitchingToFrenchWithTheFirstFirmwareAndNoWiring) {
  pick(form->cbVersion, 0);
  typeText(form->cbCABLAGE, "zz");
  pick(form->cbLangue, 0);
  EXPECT_EQ(form->cbVersion->Text(), "Versions 1.4 et inférieur");
  EXPECT_EQ(form->cbVersion->ItemIndex(), 0);
  EXPECT_EQ(form->cbCABLAGE->Text(), "");
  EXPECT_EQ(peer("cbCABLAGE").text, "");
  EXPECT_EQ(form->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(peer("cbCABLAGE").selection, -1);
  EXPECT_EQ(form->cbCABLAGE->Item(3), "Triphasé 4 fils");
  EXPECT_EQ(peer("lProportion").text, "Proportion dèjà occupée");
  EXPECT_EQ(peer("lDateDebutFormat").text, "jj/mm/aa hh:mn:ss");
  EXPECT_EQ(duration(), opening::kDurationFrench);
}

// A language switch rewrites the start field in the new language's order from DateDebut, which
// keeps its value; a digit edited afterwards is read in the new order.
TEST_F(FormTest, ASwitchRewritesTheStartFieldInTheNewOrder) {
  struct Case {
    int from;
    int to;
    const char* typed;      // the start typed in the first language
    const char* rewritten;  // the field after the switch
    const char* edited;     // the field with its last digit changed to 9
    const char* endAfterSwitch;
  };
  const Case cases[] = {
      {1, 2, "12/31/05 23:59:50", "31/12/05 23:59:50", "31/12/05 23:59:59", "13/01/06 03:13:54"},
      {1, 0, "03/04/06 10:00:00", "04/03/06 10:00:00", "04/03/06 10:00:09", "16/03/06 13:14:04"},
      {0, 1, "04/03/06 10:00:00", "03/04/06 10:00:00", "03/04/06 10:00:09", "03/16/06 13:14:04"},
      {2, 0, "04/03/06 10:00:00", "04/03/06 10:00:00", "04/03/06 10:00:09", "16/03/06 13:14:04"},
  };
  for (const Case& c : cases) {
    openForm(kMarch2007);
    pick(form->cbLangue, c.from);
    typeText(form->EDateDebut, c.typed);
    const local_seconds start = form->DateDebut;
    pick(form->cbLangue, c.to);
    EXPECT_EQ(form->EDateDebut->Text(), c.rewritten) << c.typed;
    EXPECT_EQ(peer("EDateDebut").text, c.rewritten) << c.typed;
    EXPECT_EQ(form->DateDebut, start) << c.typed;
    EXPECT_EQ(endDate(), c.endAfterSwitch) << c.typed;
    std::string edited = c.rewritten;
    edited.pop_back();
    userEdit(form->EDateDebut, edited);
    userEdit(form->EDateDebut, edited + "9");
    EXPECT_EQ(form->EDateDebut->Text(), c.edited) << c.typed;
    EXPECT_EQ(form->DateDebut, start - seconds{start.time_since_epoch().count() % 10} + 9s)
        << c.typed;
  }
}

TEST_F(FormTest, TypingIntoTheLanguageBoxEmptiesTheResultsUntilTheNextPick) {
  typeText(form->cbLangue, "Deu");
  EXPECT_EQ(form->cbLangue->ItemIndex(), -1);
  EXPECT_EQ(form->cbLangue->Tag, -1);
  EXPECT_EQ(form->bAujourdhuit->Caption(), "Today ==>") << "nothing is translated";
  EXPECT_EQ(duration(), "");
  EXPECT_EQ(endDate(), "");
  click(form->cbURMS);  // a change in that state shows no stale duration either
  EXPECT_EQ(duration(), "");
  pick(form->cbLangue, 1);  // English again, though English is shown
  EXPECT_EQ(form->cbLangue->Tag, 1);
  EXPECT_EQ(duration(), "3Days+00:48:07");
  EXPECT_EQ(endDate(), "03/08/07 09:52:10");
  EXPECT_EQ(form->EDateDebut->Text(), opening::kStartAtTestClock);
}

// While the language box holds typed text, the start field is read in the order of the pattern
// still shown under it, the last language picked, and a later pick keeps that moment.
TEST_F(FormTest, WithTypedTextInTheLanguageBoxTheStartIsReadInTheOrderShown) {
  struct Case {
    int picked;
    const char* typed;
    local_seconds read;
    const char* inEnglish;  // the field once English is picked again
  };
  const Case cases[] = {
      {1, "03/05/26 09:50:09", local_days{year{2026} / 3 / 5} + 9h + 50min + 9s,
       "03/05/26 09:50:09"},
      {1, "12/31/05 23:59:58", local_days{year{2005} / 12 / 31} + 23h + 59min + 58s,
       "12/31/05 23:59:58"},
      {0, "03/05/26 09:50:09", local_days{year{2026} / 5 / 3} + 9h + 50min + 9s,
       "05/03/26 09:50:09"},
      {2, "31/12/05 23:59:58", local_days{year{2005} / 12 / 31} + 23h + 59min + 58s,
       "12/31/05 23:59:58"},
  };
  for (const Case& c : cases) {
    openForm(kMarch2007);
    pick(form->cbLangue, c.picked);
    const std::string pattern = form->lDateDebutFormat->Caption();
    typeText(form->cbLangue, "Deu");
    ASSERT_EQ(form->cbLangue->ItemIndex(), -1);
    typeText(form->EDateDebut, c.typed);
    EXPECT_EQ(form->lDateDebutFormat->Caption(), pattern) << c.typed;
    EXPECT_EQ(form->EDateDebut->Text(), c.typed) << c.typed << ": accepted, not reset";
    EXPECT_EQ(form->DateDebut, c.read) << c.typed << " under " << pattern;
    pick(form->cbLangue, 1);
    EXPECT_EQ(form->EDateDebut->Text(), c.inEnglish) << c.typed << " under " << pattern;
    EXPECT_EQ(form->DateDebut, c.read) << c.typed;
  }
}

TEST_F(FormTest, PickingTheLanguageAlreadyAppliedRewritesNothing) {
  form->lMonitor->SetCaption("sentinel");
  pick(form->cbLangue, 1);
  EXPECT_EQ(form->lMonitor->Caption(), "sentinel");
  EXPECT_EQ(duration(), opening::kDurationEnglish);
}

TEST_F(FormTest, AnErrorInAHandlerOfTheFormLeavesItWorking) {
  std::vector<std::string> errors;
  form::replaceErrorHandler([&](const std::string& message) { errors.push_back(message); });
  const TNotifyEvent handler = form->cbW->OnClick;
  form->cbW->OnClick = [](TObject*) { throw std::runtime_error("failure in cbWClick"); };
  click(form->cbW);
  EXPECT_EQ(errors, std::vector<std::string>{"failure in cbWClick"});
  form->cbW->OnClick = handler;
  click(form->cbURMS);
  const int values = valuesPerRecord();
  // The same two clicks on a form where nothing failed.
  openForm(kMarch2007);
  click(form->cbW);
  click(form->cbURMS);
  EXPECT_EQ(values, valuesPerRecord()) << "the box stays ticked after the failed handler";
  EXPECT_GT(values, 4);
}

}  // namespace
