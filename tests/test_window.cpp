// The calculator window end to end: it opens on the expected screen, and clicks, keys and picks
// on its controls change the duration and end date as a user sees them.
#include "app/UcalculK306.h"
#include "app/clock.h"
#include "qt_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono;

// A clock reading: year, month, day, hour, minute, second.
struct Instant {
  int year, month, day, hour, minute, second;
  local_seconds time() const {
    return local_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} +
           seconds{second};
  }
};

// 5 March 2007 09:04:03, the clock of most tests.
constexpr Instant kMars2007{2007, 3, 5, 9, 4, 3};

std::string S(const QString& text) { return text.toStdString(); }

class Fenetre : public ::testing::Test {
 protected:
  void SetUp() override { Ouvre(kMars2007); }
  void TearDown() override {
    delete fenetre;
    replaceClock(nullptr);
  }

  void Ouvre(Instant clock) {
    delete fenetre;
    RegleHorloge(clock);
    fenetre = new TForm1;
    fenetre->show();
    QApplication::setActiveWindow(fenetre);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
  }
  void RegleHorloge(Instant clock) {
    replaceClock([time = clock.time()] { return time; });
  }

  // Real input on the window's controls.
  void Clique(TCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8)); }
  void Clique(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Choisit(TComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  }
  // Replaces the whole text of a field by typing, one keystroke at a time.
  void Tape(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    for (const char32_t c : text.toUcs4()) {
      if (c < 0x80) {
        QTest::keyClick(field, static_cast<char>(c));
      } else {  // a key that types a character outside ASCII
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
      }
    }
  }
  void TapeDansSpin(TCSpinEdit* spin, const QString& text) {
    Tape(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
  }
  void Touche(QWidget* w, Qt::Key key, int times = 1) {
    w->setFocus();
    for (int i = 0; i < times; ++i) QTest::keyClick(w, key);
  }
  // Starts the recording on 1 January 2005 00:00:00 by typing it (the window is in English).
  void Debut2005() { Tape(fenetre->EDateDebut, "01/01/05 00:00:00"); }

  std::string Duree() const { return S(fenetre->eDuree->Text()); }
  std::string Fin() const { return S(fenetre->eDateFin->Text()); }
  int ValeursParEnregistrement() const { return fenetre->csPINePeriode->Tag; }

  TForm1* fenetre = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(Fenetre, OpensOnTheStartUpScreen) {
  TForm1& f = *fenetre;
  EXPECT_EQ(Form1, fenetre);
  EXPECT_EQ(S(f.cbLangue->Text()), "English");
  EXPECT_EQ(f.cbLangue->ItemIndex(), 1);
  EXPECT_EQ(S(f.cbVersion->Text()), "Versions 1.5 and later");
  ASSERT_EQ(f.cbVersion->ItemCount(), 2);
  EXPECT_EQ(S(f.cbVersion->Item(0)), "Versions 1.4 and lower");
  EXPECT_EQ(S(f.cbVersion->Item(1)), "Versions 1.5 and later");
  EXPECT_EQ(S(f.bChangerDeType->Caption()), "Change the type");
  EXPECT_EQ(S(f.eType->Text()), "K306");
  EXPECT_EQ(S(f.eNbTrans->Text()), "50");
  EXPECT_EQ(S(f.eNbEcrans->Text()), "12");
  EXPECT_EQ(S(f.eNbAlarmes->Text()), "4096");
  EXPECT_EQ(S(f.lTrans->Caption()), "Transient");
  EXPECT_EQ(S(f.lEcrans->Caption()), "Screens");
  EXPECT_EQ(S(f.lAlarmes->Caption()), "Alarms");
  EXPECT_EQ(S(f.lMonitor->Caption()), "Monitor");
  const std::vector<TCheckBox*> quantites = {f.cbFrequence, f.cbURMS, f.cbUTHD, f.cbUCF,  f.cbVRMS,
                                             f.cbVTHD,      f.cbAKF,  f.cbVUNB, f.cbVFLK, f.cbARMS,
                                             f.cbATHD,      f.cbACF,  f.cbAUNB, f.cbVKF,  f.cbW,
                                             f.cbVAR,       f.cbVA,   f.cbPF,   f.cbDPF,  f.cbTAN};
  for (TCheckBox* box : quantites) {
    EXPECT_EQ(box->Checked(), box == f.cbFrequence) << S(box->objectName());
    EXPECT_EQ(S(box->Caption()), S(box->objectName().mid(2)));
  }
  for (TCheckBox* box : {f.cbHarm1, f.cbHarm2, f.cbHarm1OddOnly, f.cbHarm2OddOnly}) {
    EXPECT_FALSE(box->Checked()) << S(box->objectName());
  }
  EXPECT_EQ(S(f.cbHarm1->Caption()), "Harm1");
  EXPECT_EQ(S(f.cbHarm2OddOnly->Caption()), "Odd only");
  EXPECT_EQ(S(f.csPINeHarm1low->Text()), "0");
  EXPECT_EQ(S(f.csPINeHarm1high->Text()), "50");
  EXPECT_EQ(S(f.csPINeHarm2low->Text()), "0");
  EXPECT_EQ(S(f.csPINeHarm2high->Text()), "50");
  EXPECT_EQ(S(f.cbCABLAGE->Text()), "Three-phase 4 wire");
  EXPECT_EQ(f.cbCABLAGE->ItemIndex(), 3);
  const std::vector<std::string> cablage = {"Single-phase", "Two-phase", "Three-phase 3 wire",
                                            "Three-phase 4 wire"};
  ASSERT_EQ(f.cbCABLAGE->ItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(S(f.cbCABLAGE->Item(i)), cablage[i]);
  EXPECT_EQ(S(f.lProportion->Caption()), "Full proportion");
  EXPECT_EQ(S(f.lProportion->Hint()), "Telvarine memory information");
  EXPECT_EQ(S(f.cbLangue->Hint()), "language");
  EXPECT_EQ(f.sbProportion->Position(), 0);
  EXPECT_EQ(f.pbProportion->Position(), 0);
  EXPECT_EQ(S(f.lPeriode->Caption()), "Period in seconds");
  EXPECT_EQ(S(f.csPINePeriode->Text()), "1");
  EXPECT_EQ(S(f.lDuree->Caption()), "service life");
  EXPECT_EQ(Duree(), "12Days+03:14:04");
  EXPECT_EQ(S(f.lDateDebut->Caption()), "Start date");
  EXPECT_EQ(S(f.EDateDebut->Text()), "03/05/07 09:04:03");
  EXPECT_EQ(S(f.lDateDebutFormat->Caption()), "mm/dd/yy hh:mn:ss");
  EXPECT_EQ(S(f.lDateFin->Caption()), "end date");
  EXPECT_EQ(Fin(), "03/17/07 12:18:07");  // + 12 days 3:14:04
  EXPECT_EQ(S(f.bAujourdhuit->Caption()), "Today ==>");

  // The state values.
  EXPECT_EQ(f.Tag, 32);
  EXPECT_EQ(f.sbProportion->Tag, 32);
  EXPECT_EQ(f.csPINePeriode->Tag, 1);
  EXPECT_EQ(f.eType->Tag, 0);
  EXPECT_EQ(f.cbLangue->Tag, 1);
  EXPECT_EQ(f.DateDebut, local_days{year{2007} / 3 / 5} + hours{9} + minutes{4} + seconds{3});
  EXPECT_EQ(f.eDuree->isReadOnly(), true);
  EXPECT_EQ(f.eDateFin->isReadOnly(), true);
  EXPECT_EQ(f.EDateDebut->isReadOnly(), false);
}

TEST_F(Fenetre, TitleStartsWithTheLayoutCaptionAndKeepsItsSeparators) {
  // This test program carries no version data of its own: the three lookups give nothing.
  EXPECT_EQ(S(fenetre->windowTitle()), "K306   version ");
  Clique(fenetre->bChangerDeType);
  Choisit(fenetre->cbLangue, 2);
  EXPECT_EQ(S(fenetre->windowTitle()), "K306   version ");
}

TEST_F(Fenetre, LayoutPlacesEveryControlWithItsNameAndSize) {
  struct Case {
    const char* name;
    int left, top, width, height;
  };
  const Case cases[] = {
      {"cbFrequence", 0, 72, 81, 17},
      {"cbAKF", 544, 72, 81, 17},
      {"cbVUNB", 0, 112, 81, 17},
      {"cbTAN", 453, 144, 81, 17},
      {"cbHarm1", 0, 192, 65, 17},
      {"cbHarm2", 0, 232, 65, 17},
      {"lPeriode", 272, 272, 129, 13},
      {"lDuree", 40, 312, 73, 13},
      {"lDateDebut", 144, 368, 105, 13},
      {"lDateFin", 272, 368, 105, 13},
      {"lProportion", 32, 256, 193, 13},
      {"Image1", 512, 368, 217, 169},
      {"lTrans", 424, 8, 74, 13},
      {"lEcrans", 520, 8, 74, 13},
      {"lAlarmes", 608, 8, 74, 13},
      {"lDateDebutFormat", 144, 416, 105, 13},
      {"csPINeHarm1low", 88, 176, 41, 22},
      {"csPINeHarm1high", 184, 176, 41, 22},
      {"cbHarm1OddOnly", 272, 184, 129, 25},
      {"cbCABLAGE", 544, 144, 145, 21},
      {"csPINeHarm2low", 88, 216, 41, 22},
      {"csPINeHarm2high", 184, 216, 41, 22},
      {"cbHarm2OddOnly", 272, 224, 129, 25},
      {"csPINePeriode", 304, 288, 41, 22},
      {"eDuree", 24, 328, 113, 21},
      {"EDateDebut", 144, 392, 97, 21},
      {"eDateFin", 272, 392, 97, 21},
      {"sbProportion", 8, 280, 233, 16},
      {"cbLangue", 8, 8, 145, 21},
      {"bChangerDeType", 192, 8, 137, 25},
      {"eType", 352, 8, 57, 28},
      {"eNbTrans", 448, 24, 25, 21},
      {"eNbEcrans", 544, 24, 25, 21},
      {"eNbAlarmes", 624, 24, 33, 21},
      {"pbProportion", 24, 280, 201, 16},
      {"bAujourdhuit", 32, 392, 99, 25},
      {"cbVersion", 8, 32, 145, 21},
  };
  EXPECT_EQ(fenetre->size(), QSize(727, 440));
  for (const Case& c : cases) {
    auto* w = fenetre->findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height)) << c.name;
  }
  // lMonitor keeps its left edge; its width follows "Monitor".
  EXPECT_EQ(fenetre->lMonitor->pos(), QPoint(296, 56));
  EXPECT_EQ(fenetre->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 54);
  EXPECT_EQ(fenetre->font().pixelSize(), 11);
  EXPECT_EQ(fenetre->eType->font().pixelSize(), 16);
  EXPECT_TRUE(fenetre->eType->font().bold());
  EXPECT_TRUE(fenetre->lMonitor->font().bold());
  // The progress bar lies above the scroll bar's track.
  EXPECT_EQ(fenetre->childAt(100, 288), fenetre->pbProportion);
  EXPECT_EQ(fenetre->Image1->pixmap().size(), QSize(213, 66));
}

// What a screen reader is told of the control that has the focus.
QString NomAccessible(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(Fenetre, TabWalksTheControlsInOrderAndEachHasASpokenName) {
  struct Case {
    const char* name;
    const char* spoken;
  };
  const Case ordre[] = {{"cbFrequence", "Frequence"},
                        {"cbURMS", "URMS"},
                        {"cbUTHD", "UTHD"},
                        {"cbUCF", "UCF"},
                        {"cbVRMS", "VRMS"},
                        {"cbVTHD", "VTHD"},
                        {"cbAKF", "AKF"},
                        {"cbVUNB", "VUNB"},
                        {"cbVFLK", "VFLK"},
                        {"cbARMS", "ARMS"},
                        {"cbATHD", "ATHD"},
                        {"cbACF", "ACF"},
                        {"cbAUNB", "AUNB"},
                        {"cbVKF", "VKF"},
                        {"cbW", "W"},
                        {"cbVAR", "VAR"},
                        {"cbVA", "VA"},
                        {"cbPF", "PF"},
                        {"cbDPF", "DPF"},
                        {"cbTAN", "TAN"},
                        {"cbHarm1", "Harm1"},
                        {"cbHarm2", "Harm2"},
                        {"csPINeHarm1low", "Harm1 lowest rank"},
                        {"csPINeHarm1high", "Harm1 highest rank"},
                        {"cbHarm1OddOnly", "Odd only"},
                        {"cbCABLAGE", "wiring"},
                        {"csPINeHarm2low", "Harm2 lowest rank"},
                        {"csPINeHarm2high", "Harm2 highest rank"},
                        {"cbHarm2OddOnly", "Odd only"},
                        {"csPINePeriode", "Period in seconds"},
                        {"eDuree", "service life"},
                        {"EDateDebut", "Start date"},
                        {"eDateFin", "end date"},
                        {"cbLangue", "language"},
                        {"bChangerDeType", "Change the type"},
                        {"eType", "device type"},
                        {"eNbTrans", "Transient"},
                        {"eNbEcrans", "Screens"},
                        {"eNbAlarmes", "Alarms"},
                        {"bAujourdhuit", "Today ==>"},
                        {"cbVersion", "firmware generation"},
                        {"cbFrequence", "Frequence"}};
  fenetre->cbFrequence->setFocus();
  for (std::size_t i = 1; i < std::size(ordre); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A combo box or spin edit passes the focus to its inner line edit.
    while (focus->parentWidget() != fenetre) focus = focus->parentWidget();
    EXPECT_EQ(S(focus->objectName()), ordre[i].name) << "after " << ordre[i - 1].name;
    EXPECT_EQ(S(NomAccessible(focus)), ordre[i].spoken) << ordre[i].name;
  }
  // A combo box still tells its value apart from its name.
  QAccessibleInterface* langue = QAccessible::queryAccessibleInterface(fenetre->cbLangue);
  EXPECT_EQ(S(langue->text(QAccessible::Value)), "English");
  EXPECT_EQ(langue->role(), QAccessible::ComboBox);
  // Controls outside the tab chain are named too.
  EXPECT_EQ(S(NomAccessible(fenetre->sbProportion)), "Full proportion");
  EXPECT_EQ(S(NomAccessible(fenetre->pbProportion)), "used memory");
  // Names taken from a label follow the language.
  Choisit(fenetre->cbLangue, 0);
  EXPECT_EQ(S(NomAccessible(fenetre->eDuree)), "Durée");
  EXPECT_EQ(S(NomAccessible(fenetre->csPINePeriode)), "Période en secondes");
}

TEST_F(Fenetre, DropDownListsShowTheirItemsToScreenReaders) {
  Choisit(fenetre->cbLangue, 2);
  struct Case {
    TComboBox* box;
    const char* name;
    std::vector<std::string> items;
    int selected;
  };
  const Case cases[] = {
      {fenetre->cbLangue, "language", {"Français", "English", "Deutsch"}, 2},
      {fenetre->cbCABLAGE,
       "wiring",
       {"Einphasig", "Zweiphasig", "Dreiphasig 3 Leiter", "Dreiphasig 4 Leiter"},
       3},
      {fenetre->cbVersion,
       "firmware generation",
       {"Versionen 1.4 oder frühere", "Versionen 1.5 und höhere"},
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(NomAccessible(c.box)), c.name);
    const AccessibleItems items = walkAccessibleList(c.box);
    EXPECT_EQ(items.names, c.items) << c.name;
    EXPECT_EQ(items.selected, c.selected) << c.name;
    EXPECT_EQ(items.selectedCount, 1) << c.name;
  }
}

// The whole text of each firmware item fits the 145-pixel box in every language, and the box's
// tooltip shows it.
TEST_F(Fenetre, EveryFirmwareTextFitsItsBoxWhole) {
  TComboBox* box = fenetre->cbVersion;
  for (int language = 0; language < 3; ++language) {
    Choisit(fenetre->cbLangue, language);
    for (int item = 0; item < 2; ++item) {
      Choisit(box, item);
      const QString text = box->Text();
      ASSERT_EQ(text, box->Item(item));
      QStyleOptionComboBox option;
      option.initFrom(box);
      option.editable = true;
      option.frame = box->hasFrame();
      option.subControls = QStyle::SC_All;
      const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, box);
      QLineEdit* edit = box->lineEdit();
      const int width = QFontMetrics(edit->font()).horizontalAdvance(text);
      EXPECT_EQ(edit->geometry(), field) << S(text);
      EXPECT_LE(width + 2 * 2, field.width()) << S(text);
      const int stretch = edit->font().stretch();  // condensed at most to three quarters
      EXPECT_TRUE(stretch == QFont::AnyStretch || stretch >= 75) << S(text) << " " << stretch;
      EXPECT_EQ(box->geometry(), QRect(8, 32, 145, 21));
      QHelpEvent hover(QEvent::ToolTip, edit->rect().center(),
                       edit->mapToGlobal(edit->rect().center()));
      QApplication::instance()->notify(edit, &hover);
      EXPECT_EQ(QToolTip::text(), text);
    }
  }
}

TEST_F(Fenetre, Form1NamesTheWindowFromItsAllocation) {
  delete fenetre;
  fenetre = nullptr;
  EXPECT_EQ(Form1, nullptr) << "destroying the window clears Form1";
  fenetre = new TForm1;
  EXPECT_EQ(Form1, fenetre);
  EXPECT_EQ(fenetre->Tag, 32);  // written through Form1 during start-up
}

// ---------------------------------------------------------------------------------------------
// Record size

TEST_F(Fenetre, TickingURMSGivesFourValuesPerRecord) {
  Clique(fenetre->cbURMS);
  EXPECT_EQ(ValeursParEnregistrement(), 4);
  EXPECT_EQ(Duree(), "3Days+00:48:07");
  Clique(fenetre->cbURMS);
  EXPECT_EQ(Duree(), "12Days+03:14:04");
}

TEST_F(Fenetre, WiringAndFirmwareChangeTheRecordSize) {
  for (TCheckBox* box : {fenetre->cbURMS, fenetre->cbARMS, fenetre->cbW}) Clique(box);
  EXPECT_EQ(ValeursParEnregistrement(), 14);
  Choisit(fenetre->cbVersion, 0);
  EXPECT_EQ(ValeursParEnregistrement(), 13);
  Choisit(fenetre->cbVersion, 1);
  Choisit(fenetre->cbCABLAGE, 2);
  EXPECT_EQ(ValeursParEnregistrement(), 13);
  Choisit(fenetre->cbCABLAGE, 0);
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 1 + 1 + 2);
  // Typed text selects no wiring: only the per-phase quantities drop out.
  Tape(fenetre->cbCABLAGE->lineEdit(), "x");
  EXPECT_EQ(fenetre->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(ValeursParEnregistrement(), 1);
}

TEST_F(Fenetre, HarmonicGroupsCountTheirRanksOnlyWhenEnabled) {
  Clique(fenetre->cbHarm1OddOnly);  // a clear group counts nothing, whatever its options
  EXPECT_EQ(ValeursParEnregistrement(), 1);
  Clique(fenetre->cbHarm1);
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 25);  // odd ranks from 0 to 50
  TapeDansSpin(fenetre->csPINeHarm1low, "1");
  TapeDansSpin(fenetre->csPINeHarm1high, "49");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 25);  // 1 to 49: 25 odd ranks
  Clique(fenetre->cbHarm1OddOnly);
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 49);
  Clique(fenetre->cbHarm2);
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 49 + 3 * 51);
  Clique(fenetre->cbHarm1);
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 51);
}

TEST_F(Fenetre, AllQuantitiesAndBothFullGroups) {
  TForm1& f = *fenetre;
  for (TCheckBox* box :
       {f.cbURMS, f.cbUTHD, f.cbUCF, f.cbVRMS, f.cbVTHD, f.cbAKF, f.cbVUNB, f.cbVFLK, f.cbARMS,
        f.cbATHD, f.cbACF, f.cbAUNB, f.cbVKF, f.cbW, f.cbVAR, f.cbVA, f.cbPF, f.cbDPF, f.cbTAN}) {
    Clique(box);
  }
  EXPECT_EQ(ValeursParEnregistrement(), 64);
  Clique(f.cbHarm1);
  Clique(f.cbHarm2);
  EXPECT_EQ(ValeursParEnregistrement(), 370);
  Clique(f.cbHarm2OddOnly);
  TapeDansSpin(f.csPINeHarm2low, "1");
  TapeDansSpin(f.csPINeHarm2high, "49");
  EXPECT_EQ(ValeursParEnregistrement(), 64 + 153 + 75);
}

TEST_F(Fenetre, RaisingALowBoundPastTheHighBoundMakesItYield) {
  Clique(fenetre->cbHarm1);
  TapeDansSpin(fenetre->csPINeHarm1high, "10");
  TapeDansSpin(fenetre->csPINeHarm1low, "10");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3);
  QTest::mouseClick(fenetre->csPINeHarm1low, Qt::LeftButton, {},
                    arrowPoint(fenetre->csPINeHarm1low, QStyle::SC_SpinBoxUp));
  EXPECT_EQ(S(fenetre->csPINeHarm1low->Text()), "10");
  EXPECT_EQ(S(fenetre->csPINeHarm1high->Text()), "10");
  TapeDansSpin(fenetre->csPINeHarm1low, "11");
  EXPECT_EQ(S(fenetre->csPINeHarm1low->Text()), "10");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3);
}

TEST_F(Fenetre, LoweringAHighBoundBelowTheLowBoundMakesItYield) {
  Clique(fenetre->cbHarm2);
  TapeDansSpin(fenetre->csPINeHarm2low, "20");
  TapeDansSpin(fenetre->csPINeHarm2high, "5");
  EXPECT_EQ(S(fenetre->csPINeHarm2high->Text()), "20");
  EXPECT_EQ(S(fenetre->csPINeHarm2low->Text()), "20");
  Touche(fenetre->csPINeHarm2high, Qt::Key_Down);
  EXPECT_EQ(S(fenetre->csPINeHarm2high->Text()), "20");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3);
}

TEST_F(Fenetre, AHighBoundTypedPast50CountsUntilTheFieldLosesTheFocus) {
  Clique(fenetre->cbHarm1);
  TapeDansSpin(fenetre->csPINeHarm1high, "60");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 61);
  QTest::mouseClick(fenetre->EDateDebut, Qt::LeftButton);  // leave the field
  EXPECT_EQ(S(fenetre->csPINeHarm1high->Text()), "50");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 51);
}

TEST_F(Fenetre, EmptiedBoundsReadAsZeroAndKeepTheOrder) {
  Clique(fenetre->cbHarm1);
  TapeDansSpin(fenetre->csPINeHarm1low, "7");
  TapeDansSpin(fenetre->csPINeHarm1high, "");
  EXPECT_EQ(S(fenetre->csPINeHarm1high->Text()), "7");  // read as 0, then raised to the low bound
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3);
  TapeDansSpin(fenetre->csPINeHarm1low, "");
  EXPECT_EQ(S(fenetre->csPINeHarm1low->Text()), "0");
  EXPECT_EQ(ValeursParEnregistrement(), 1 + 3 * 8);
}

TEST_F(Fenetre, BoundsTypedFarPastTheirRangeDoNotBreakTheResult) {
  Clique(fenetre->cbHarm1);
  TapeDansSpin(fenetre->csPINeHarm1high, "999999999");
  EXPECT_EQ(ValeursParEnregistrement(), 2147483647);
  EXPECT_EQ(Duree(), "0Days+00:00:00");
}

// ---------------------------------------------------------------------------------------------
// Text typed into a spin edit without Enter

// Until Enter or leaving the field delivers it, typed text has passed no handler of its field:
// whatever another control recomputes in the meantime uses the value delivered last. A wheel turned
// over the scroll bar leaves the focus where it is; so does one over a drop-down list of a window
// that is not the active one.
TEST_F(Fenetre, TextTypedButNotDeliveredReachesNoResult) {
  struct Case {
    const char* what;
    const char* field;
    const char* typed;
    bool windowActive;
    QPoint wheelAt;  // over the scroll bar's right arrow, or over the wiring box
    int notches;
    // The results right after the wheel, from the values delivered before the typing.
    const char* duration;
    int valuesPerRecord;
    // Enter then delivers the typed text: snapped (period) or kept as typed (bound).
    const char* shownAfterEnter;
    const char* durationAfterEnter;
    int valuesPerRecordAfterEnter;
  };
  const Case cases[] = {
      {"period, wheel over the scroll bar",
       "csPINePeriode",
       "6",
       true,
       {8 + 226, 280 + 8},
       -1,
       "11Days+18:07:57",
       1,
       "20",
       "235Days+02:39:00",
       1},
      {"period, wheel over the wiring box",
       "csPINePeriode",
       "6",
       false,
       {544 + 40, 144 + 10},
       1,
       "12Days+03:14:04",
       1,
       "20",
       "242Days+16:41:20",
       1},
      {"harmonic bound, wheel over the wiring box",
       "csPINeHarm1high",
       "60",
       false,
       {544 + 40, 144 + 10},
       1,
       "0Days+01:53:04",
       1 + 3 * 51,
       "60",
       "0Days+01:34:55",
       1 + 3 * 61},
  };
  for (const Case& c : cases) {
    Ouvre(kMars2007);
    if (std::string_view(c.field).starts_with("csPINeHarm1")) Clique(fenetre->cbHarm1);
    auto* field = fenetre->findChild<TCSpinEdit*>(c.field);
    Tape(field, c.typed);
    QWidget other;
    if (!c.windowActive) {
      other.show();
      QApplication::setActiveWindow(&other);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    turnWheel(fenetre, c.wheelAt, c.notches);
    EXPECT_EQ(S(field->Text()), c.typed) << c.what << ": the field keeps what was typed";
    EXPECT_EQ(Duree(), c.duration) << c.what;
    EXPECT_EQ(ValeursParEnregistrement(), c.valuesPerRecord) << c.what;
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(S(field->Text()), c.shownAfterEnter) << c.what;
    EXPECT_EQ(Duree(), c.durationAfterEnter) << c.what;
    EXPECT_EQ(ValeursParEnregistrement(), c.valuesPerRecordAfterEnter) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Period

TEST_F(Fenetre, ArrowsWalkThroughTheAllowedPeriodsAndStopAtBothEnds) {
  Debut2005();
  const std::vector<std::string> montee = {"5", "20", "60", "120", "300", "600", "900"};
  TCSpinEdit* periode = fenetre->csPINePeriode;
  for (const std::string& attendu : montee) {
    QTest::mouseClick(periode, Qt::LeftButton, {}, arrowPoint(periode, QStyle::SC_SpinBoxUp));
    EXPECT_EQ(S(periode->Text()), attendu);
  }
  EXPECT_EQ(Duree(), "10921Days+07:00:00");
  EXPECT_EQ(Fin(), "11/26/34 07:00:00");
  fenetre->eDuree->SetText("unchanged");  // an eighth step must recompute nothing
  QTest::mouseClick(periode, Qt::LeftButton, {}, arrowPoint(periode, QStyle::SC_SpinBoxUp));
  EXPECT_EQ(S(periode->Text()), "900");
  EXPECT_EQ(Duree(), "unchanged");

  const std::vector<std::string> descente = {"600", "300", "120", "60", "20", "5", "1"};
  for (const std::string& attendu : descente) {
    Touche(periode, Qt::Key_Down);
    EXPECT_EQ(S(periode->Text()), attendu);
  }
  EXPECT_EQ(Duree(), "12Days+03:14:04");
  fenetre->eDuree->SetText("unchanged");
  Touche(periode, Qt::Key_Down);
  EXPECT_EQ(S(periode->Text()), "1");
  EXPECT_EQ(Duree(), "unchanged");
}

TEST_F(Fenetre, TypedPeriodsSnapToAnAllowedOne) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"5", "5"},     {"2", "5"},     {"6", "20"},   {"3", "1"},
                        {"300", "300"}, {"599", "300"}, {"2000", "1"}, {"", "1"},
                        {"-", "1"},     {"$3C", "$3C"}};  // 60, allowed: kept as typed
  for (const Case& c : cases) {
    TapeDansSpin(fenetre->csPINePeriode, c.typed);
    EXPECT_EQ(S(fenetre->csPINePeriode->Text()), c.shown) << c.typed;
  }
  TapeDansSpin(fenetre->csPINePeriode, "60");
  Clique(fenetre->cbURMS);  // 4 values: 8166 + 31 x 8191 records of a minute
  EXPECT_EQ(Duree(), "182Days+00:07:00");
}

// ---------------------------------------------------------------------------------------------
// Device type and used memory

TEST_F(Fenetre, TheTypeButtonAlternatesBetweenTheTwoDevices) {
  const QString titre = fenetre->windowTitle();
  Clique(fenetre->bChangerDeType);
  EXPECT_EQ(S(fenetre->eType->Text()), "K304");
  EXPECT_EQ(S(fenetre->eNbTrans->Text()), "0");
  EXPECT_EQ(S(fenetre->eNbEcrans->Text()), "8");
  EXPECT_EQ(S(fenetre->eNbAlarmes->Text()), "4096");
  EXPECT_EQ(fenetre->Tag, 15);
  EXPECT_EQ(fenetre->sbProportion->Tag, 15);
  EXPECT_EQ(Duree(), "5Days+16:30:05");
  Clique(fenetre->bChangerDeType);
  EXPECT_EQ(S(fenetre->eType->Text()), "K306");
  EXPECT_EQ(Duree(), "12Days+03:14:04");
  EXPECT_EQ(fenetre->windowTitle(), titre);
}

TEST_F(Fenetre, EnterPressesTheFocusedButton) {
  Touche(fenetre->bChangerDeType, Qt::Key_Return);
  EXPECT_EQ(S(fenetre->eType->Text()), "K304");
  EXPECT_EQ(Duree(), "5Days+16:30:05");
  RegleHorloge({2010, 6, 1, 12, 0, 0});
  Touche(fenetre->bAujourdhuit, Qt::Key_Enter);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "06/01/10 12:00:00");
}

TEST_F(Fenetre, UsedMemoryShrinksTheFreeBlocks) {
  TScrollBar* bar = fenetre->sbProportion;
  Touche(bar, Qt::Key_PageDown, 5);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(fenetre->pbProportion->Position(), 50);
  EXPECT_EQ(bar->Tag, 16);
  Clique(fenetre->bChangerDeType);
  EXPECT_EQ(bar->Tag, 7);
  Clique(fenetre->bChangerDeType);
  EXPECT_EQ(bar->Tag, 16);

  Debut2005();
  Touche(bar, Qt::Key_End);
  EXPECT_EQ(bar->Tag, 0);
  EXPECT_EQ(Duree(), "0Days+00:00:00");
  EXPECT_EQ(Fin(), "01/01/05 00:00:00");
  Touche(bar, Qt::Key_Left, 4);  // 96: one free block
  EXPECT_EQ(bar->Tag, 1);
  EXPECT_EQ(Duree(), "0Days+09:04:27");
}

TEST_F(Fenetre, TheScrollBarArrowMovesTheUsedShareByOne) {
  QTest::mouseClick(fenetre->sbProportion, Qt::LeftButton, {}, QPoint(226, 8));
  EXPECT_EQ(fenetre->sbProportion->Position(), 1);
  EXPECT_EQ(fenetre->pbProportion->Position(), 1);
  EXPECT_EQ(fenetre->sbProportion->Tag, 31);
}

// ---------------------------------------------------------------------------------------------
// Start date

TEST_F(Fenetre, TypingAStartDateMovesTheEndDate) {
  Tape(fenetre->EDateDebut, "12/31/05 23:59:5");
  EXPECT_EQ(Fin(), "03/17/07 12:18:07") << "16 characters: nothing happens yet";
  QTest::keyClick(fenetre->EDateDebut, Qt::Key_9);
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(Fin(), "01/13/06 03:14:03");
}

TEST_F(Fenetre, AnUnreadableStartDateFallsBackToTheDefault) {
  const char* rejetes[] = {"13/01/05 00:00:00", "02/30/05 10:00:00", "ab/12/05 10:00:00"};
  for (const char* texte : rejetes) {
    Tape(fenetre->EDateDebut, texte);
    EXPECT_EQ(S(fenetre->EDateDebut->Text()), "01/01/05 00:00:00") << texte;
    EXPECT_EQ(Fin(), "01/13/05 03:14:04") << texte;
  }
  Tape(fenetre->EDateDebut, "01/02/05 00:00:00");
  QTest::keyClick(fenetre->EDateDebut, Qt::Key_0);  // an 18th character
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "01/01/05 00:00:00");
}

TEST_F(Fenetre, StartDateCharactersCountAsTheUserSeesThem) {
  Choisit(fenetre->cbLangue, 0);
  // Separators outside Latin-1, one of them two UTF-16 units long: still 17 characters.
  Tape(fenetre->EDateDebut, QString::fromUtf8("31→12😀05 23:59·59"));
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(Fin(), "13/01/06 03:14:03");
  // An accented letter in a field: read, rejected, and the field falls back to the default.
  Tape(fenetre->EDateDebut, QString::fromUtf8("31/12/05 23:59:5é"));
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "01/01/05 00:00:00");
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2005} / 1 / 1});
}

TEST_F(Fenetre, TheTodayButtonWritesTheClockInTheLanguagesOrder) {
  RegleHorloge({2099, 12, 31, 23, 59, 59});
  Clique(fenetre->bAujourdhuit);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "12/31/99 23:59:59");
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2100} / 1 / 1} - seconds{1});

  Choisit(fenetre->cbLangue, 0);
  RegleHorloge({2100, 1, 1, 0, 0, 0});
  Clique(fenetre->bAujourdhuit);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "01/01/00 00:00:00");
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2100} / 1 / 1});

  RegleHorloge({1999, 12, 31, 23, 0, 0});
  Clique(fenetre->bAujourdhuit);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "31/12/99 23:00:00");
  EXPECT_EQ(fenetre->DateDebut, local_days{year{1999} / 12 / 31} + hours{23});
}

TEST_F(Fenetre, ASecondPressWithinTheSameSecondRunsNothing) {
  Clique(fenetre->bAujourdhuit);  // same clock as at start-up: same text
  fenetre->eDateFin->SetText("unchanged");
  Clique(fenetre->bAujourdhuit);
  EXPECT_EQ(Fin(), "unchanged");
}

TEST_F(Fenetre, TheTodayButtonDoesNothingWithoutALanguage) {
  Tape(fenetre->cbLangue->lineEdit(), "?");
  RegleHorloge({2010, 6, 1, 12, 0, 0});
  Clique(fenetre->bAujourdhuit);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "03/05/07 09:04:03");
}

// ---------------------------------------------------------------------------------------------
// Language

TEST_F(Fenetre, SwitchingToGermanKeepsTheSelectionsAndTranslates) {
  Choisit(fenetre->cbCABLAGE, 2);
  const int valeurs = ValeursParEnregistrement();
  Choisit(fenetre->cbLangue, 2);
  EXPECT_EQ(S(fenetre->cbCABLAGE->Text()), "Dreiphasig 3 Leiter");
  EXPECT_EQ(fenetre->cbCABLAGE->ItemIndex(), 2);
  EXPECT_EQ(S(fenetre->cbVersion->Text()), "Versionen 1.5 und höhere");
  EXPECT_EQ(ValeursParEnregistrement(), valeurs);
  EXPECT_EQ(S(fenetre->bChangerDeType->Caption()), "Änderung des Gerätetyps");
  EXPECT_EQ(S(fenetre->lProportion->Hint()), "Telvarine memory information?");
  EXPECT_EQ(S(fenetre->lDateDebutFormat->Caption()), "tt/mm/aa hh:mn:ss");
  EXPECT_EQ(Duree(), "12Tages+03:14:04");
  EXPECT_EQ(Fin(), "17/03/07 12:18:07");
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "03/05/07 09:04:03") << "the field is not rewritten";
}

TEST_F(Fenetre, SwitchingToFrenchWithTheFirstFirmwareAndNoWiring) {
  Choisit(fenetre->cbVersion, 0);
  Tape(fenetre->cbCABLAGE->lineEdit(), "zz");
  Choisit(fenetre->cbLangue, 0);
  EXPECT_EQ(S(fenetre->cbVersion->Text()), "Versions 1.4 et inférieur");
  EXPECT_EQ(fenetre->cbVersion->ItemIndex(), 0);
  EXPECT_EQ(S(fenetre->cbCABLAGE->Text()), "");
  EXPECT_EQ(fenetre->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(S(fenetre->cbCABLAGE->Item(3)), "Triphasé 4 fils");
  EXPECT_EQ(S(fenetre->lProportion->Caption()), "Proportion dèjà occupée");
  EXPECT_EQ(S(fenetre->lDateDebutFormat->Caption()), "jj/mm/aa hh:mn:ss");
  EXPECT_EQ(Duree(), "12Jours +03:14:04");
}

TEST_F(Fenetre, AStartDateKeepsItsValueAcrossASwitchAndIsReadInTheNewOrderLater) {
  Tape(fenetre->EDateDebut, "12/31/05 23:59:59");
  Choisit(fenetre->cbLangue, 0);
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "12/31/05 23:59:59");
  EXPECT_EQ(fenetre->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(Fin(), "13/01/06 03:14:03");
  fenetre->EDateDebut->setFocus();
  fenetre->EDateDebut->end(false);
  QTest::keyClick(fenetre->EDateDebut, Qt::Key_Backspace);
  QTest::keyClick(fenetre->EDateDebut, Qt::Key_9);  // month 31, day first: rejected
  EXPECT_EQ(S(fenetre->EDateDebut->Text()), "01/01/05 00:00:00");
}

TEST_F(Fenetre, TypingIntoTheLanguageBoxEmptiesTheResultsUntilTheNextPick) {
  Tape(fenetre->cbLangue->lineEdit(), "Deu");
  EXPECT_EQ(fenetre->cbLangue->ItemIndex(), -1);
  EXPECT_EQ(fenetre->cbLangue->Tag, -1);
  EXPECT_EQ(S(fenetre->bAujourdhuit->Caption()), "Today ==>") << "nothing is translated";
  EXPECT_EQ(Duree(), "");
  EXPECT_EQ(Fin(), "");
  Clique(fenetre->cbURMS);  // a change in that state shows no stale duration either
  EXPECT_EQ(Duree(), "");
  Choisit(fenetre->cbLangue, 1);  // English again, though English is shown
  EXPECT_EQ(fenetre->cbLangue->Tag, 1);
  EXPECT_EQ(Duree(), "3Days+00:48:07");
  EXPECT_EQ(Fin(), "03/08/07 09:52:10");
}

TEST_F(Fenetre, PickingTheLanguageAlreadyAppliedRewritesNothing) {
  fenetre->lMonitor->SetCaption("sentinel");
  Choisit(fenetre->cbLangue, 1);
  EXPECT_EQ(S(fenetre->lMonitor->Caption()), "sentinel");
  EXPECT_EQ(Duree(), "12Days+03:14:04");
}

}  // namespace
