// The calculator window end to end: it opens on the expected screen, and clicks, keys and picks
// on its controls change the duration and end date as a user sees them.
#include "app/UcalculK306.h"
#include "dates/clock.h"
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
#include <utility>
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
constexpr Instant kMarch2007{2007, 3, 5, 9, 4, 3};

std::string str(const QString& text) { return text.toStdString(); }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { openWindow(kMarch2007); }
  void TearDown() override {
    delete window;
    dates::replaceClock(nullptr);
  }

  void openWindow(Instant clock) {
    delete window;
    setClock(clock);
    window = new TForm1;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void setClock(Instant clock) {
    dates::replaceClock([time = clock.time()] { return time; });
  }

  // Real input on the window's controls.
  void click(TCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8)); }
  void click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void pick(TComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  }
  // Replaces the whole text of a field by typing, one keystroke at a time.
  void typeText(QWidget* field, const QString& text) {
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
  void typeIntoSpin(TCSpinEdit* spin, const QString& text) {
    typeText(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
  }
  void press(QWidget* w, Qt::Key key, int times = 1) {
    w->setFocus();
    for (int i = 0; i < times; ++i) QTest::keyClick(w, key);
  }
  // Starts the recording on 1 January 2005 00:00:00 by typing it (the window is in English).
  void startOn1January2005() { typeText(window->EDateDebut, "01/01/05 00:00:00"); }

  std::string duration() const { return str(window->eDuree->Text()); }
  std::string endDate() const { return str(window->eDateFin->Text()); }
  int valuesPerRecord() const { return window->csPINePeriode->Tag; }

  TForm1* window = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(WindowTest, OpensOnTheStartUpScreen) {
  TForm1& f = *window;
  EXPECT_EQ(Form1, window);
  EXPECT_EQ(str(f.cbLangue->Text()), "English");
  EXPECT_EQ(f.cbLangue->ItemIndex(), 1);
  EXPECT_EQ(str(f.cbVersion->Text()), "Versions 1.5 and later");
  ASSERT_EQ(f.cbVersion->ItemCount(), 2);
  EXPECT_EQ(str(f.cbVersion->Item(0)), "Versions 1.4 and lower");
  EXPECT_EQ(str(f.cbVersion->Item(1)), "Versions 1.5 and later");
  EXPECT_EQ(str(f.bChangerDeType->Caption()), "Change the type");
  EXPECT_EQ(str(f.eType->Text()), "K306");
  EXPECT_EQ(str(f.eNbTrans->Text()), "50");
  EXPECT_EQ(str(f.eNbEcrans->Text()), "12");
  EXPECT_EQ(str(f.eNbAlarmes->Text()), "4096");
  EXPECT_EQ(str(f.lTrans->Caption()), "Transient");
  EXPECT_EQ(str(f.lEcrans->Caption()), "Screens");
  EXPECT_EQ(str(f.lAlarmes->Caption()), "Alarms");
  EXPECT_EQ(str(f.lMonitor->Caption()), "Monitor");
  const std::pair<TCheckBox*, const char*> quantityBoxes[] = {{f.cbFrequence, "Frequence"},
                                                              {f.cbURMS, "URMS"},
                                                              {f.cbUTHD, "UTHD"},
                                                              {f.cbUCF, "UCF"},
                                                              {f.cbVRMS, "VRMS"},
                                                              {f.cbVTHD, "VTHD"},
                                                              {f.cbAKF, "AKF"},
                                                              {f.cbVUNB, "VUNB"},
                                                              {f.cbVFLK, "VFLK"},
                                                              {f.cbARMS, "ARMS"},
                                                              {f.cbATHD, "ATHD"},
                                                              {f.cbACF, "ACF"},
                                                              {f.cbAUNB, "AUNB"},
                                                              {f.cbVKF, "VKF"},
                                                              {f.cbW, "W"},
                                                              {f.cbVAR, "VAR"},
                                                              {f.cbVA, "VA"},
                                                              {f.cbPF, "PF"},
                                                              {f.cbDPF, "DPF"},
                                                              {f.cbTAN, "TAN"}};
  for (const auto& [box, caption] : quantityBoxes) {
    EXPECT_EQ(box->Checked(), box == f.cbFrequence) << caption;
    EXPECT_EQ(str(box->Caption()), caption);
  }
  for (TCheckBox* box : {f.cbHarm1, f.cbHarm2, f.cbHarm1OddOnly, f.cbHarm2OddOnly}) {
    EXPECT_FALSE(box->Checked()) << str(box->objectName());
  }
  EXPECT_EQ(str(f.cbHarm1->Caption()), "Harm1");
  EXPECT_EQ(str(f.cbHarm2OddOnly->Caption()), "Odd only");
  EXPECT_EQ(str(f.csPINeHarm1low->Text()), "0");
  EXPECT_EQ(str(f.csPINeHarm1high->Text()), "50");
  EXPECT_EQ(str(f.csPINeHarm2low->Text()), "0");
  EXPECT_EQ(str(f.csPINeHarm2high->Text()), "50");
  EXPECT_EQ(str(f.cbCABLAGE->Text()), "Three-phase 4 wire");
  EXPECT_EQ(f.cbCABLAGE->ItemIndex(), 3);
  const std::vector<std::string> wiringItems = {"Single-phase", "Two-phase", "Three-phase 3 wire",
                                                "Three-phase 4 wire"};
  ASSERT_EQ(f.cbCABLAGE->ItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(str(f.cbCABLAGE->Item(i)), wiringItems[i]);
  EXPECT_EQ(str(f.lProportion->Caption()), "Full proportion");
  EXPECT_EQ(str(f.lProportion->Hint()), "Telvarine memory information");
  EXPECT_EQ(str(f.cbLangue->Hint()), "language");
  EXPECT_EQ(f.sbProportion->Position(), 0);
  EXPECT_EQ(f.pbProportion->Position(), 0);
  EXPECT_EQ(str(f.lPeriode->Caption()), "Period in seconds");
  EXPECT_EQ(str(f.csPINePeriode->Text()), "1");
  EXPECT_EQ(str(f.lDuree->Caption()), "service life");
  EXPECT_EQ(duration(), "12Days+03:14:04");
  EXPECT_EQ(str(f.lDateDebut->Caption()), "Start date");
  EXPECT_EQ(str(f.EDateDebut->Text()), "03/05/07 09:04:03");
  EXPECT_EQ(str(f.lDateDebutFormat->Caption()), "mm/dd/yy hh:mn:ss");
  EXPECT_EQ(str(f.lDateFin->Caption()), "end date");
  EXPECT_EQ(endDate(), "03/17/07 12:18:07");  // + 12 days 3:14:04
  EXPECT_EQ(str(f.bAujourdhuit->Caption()), "Today ==>");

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

TEST_F(WindowTest, TitleStartsWithTheLayoutCaptionAndKeepsItsSeparators) {
  // This test program carries no version data of its own: the three lookups give nothing.
  EXPECT_EQ(str(window->windowTitle()), "K306   version ");
  click(window->bChangerDeType);
  pick(window->cbLangue, 2);
  EXPECT_EQ(str(window->windowTitle()), "K306   version ");
}

TEST_F(WindowTest, LayoutPlacesEveryControlWithItsNameAndSize) {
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
  EXPECT_EQ(window->size(), QSize(727, 440));
  for (const Case& c : cases) {
    auto* w = window->findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height)) << c.name;
  }
  // lMonitor keeps its left edge; its width follows "Monitor".
  EXPECT_EQ(window->lMonitor->pos(), QPoint(296, 56));
  EXPECT_EQ(window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 54);
  EXPECT_EQ(window->font().pixelSize(), 11);
  EXPECT_EQ(window->eType->font().pixelSize(), 16);
  EXPECT_TRUE(window->eType->font().bold());
  EXPECT_TRUE(window->lMonitor->font().bold());
  // The progress bar lies above the scroll bar's track.
  EXPECT_EQ(window->childAt(100, 288), window->pbProportion);
  EXPECT_EQ(window->Image1->pixmap().size(), QSize(213, 66));
}

// What a screen reader is told of the control that has the focus.
QString accessibleName(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(WindowTest, TabWalksTheControlsInOrderAndEachHasASpokenName) {
  struct Case {
    const char* name;
    const char* spoken;
  };
  const Case order[] = {{"cbFrequence", "Frequence"},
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
  window->cbFrequence->setFocus();
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A combo box or spin edit passes the focus to its inner line edit.
    while (focus->parentWidget() != window) focus = focus->parentWidget();
    EXPECT_EQ(str(focus->objectName()), order[i].name) << "after " << order[i - 1].name;
    EXPECT_EQ(str(accessibleName(focus)), order[i].spoken) << order[i].name;
  }
  // A combo box still tells its value apart from its name.
  QAccessibleInterface* languageBox = QAccessible::queryAccessibleInterface(window->cbLangue);
  EXPECT_EQ(str(languageBox->text(QAccessible::Value)), "English");
  EXPECT_EQ(languageBox->role(), QAccessible::ComboBox);
  // Controls outside the tab chain are named too.
  EXPECT_EQ(str(accessibleName(window->sbProportion)), "Full proportion");
  EXPECT_EQ(str(accessibleName(window->pbProportion)), "used memory");
  // Names taken from a label follow the language.
  pick(window->cbLangue, 0);
  EXPECT_EQ(str(accessibleName(window->eDuree)), "Durée");
  EXPECT_EQ(str(accessibleName(window->csPINePeriode)), "Période en secondes");
}

TEST_F(WindowTest, DropDownListsShowTheirItemsToScreenReaders) {
  pick(window->cbLangue, 2);
  struct Case {
    TComboBox* box;
    const char* name;
    std::vector<std::string> items;
    int selected;
  };
  const Case cases[] = {
      {window->cbLangue, "language", {"Français", "English", "Deutsch"}, 2},
      {window->cbCABLAGE,
       "wiring",
       {"Einphasig", "Zweiphasig", "Dreiphasig 3 Leiter", "Dreiphasig 4 Leiter"},
       3},
      {window->cbVersion,
       "firmware generation",
       {"Versionen 1.4 oder frühere", "Versionen 1.5 und höhere"},
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(str(accessibleName(c.box)), c.name);
    const AccessibleItems items = walkAccessibleList(c.box);
    EXPECT_EQ(items.names, c.items) << c.name;
    EXPECT_EQ(items.selected, c.selected) << c.name;
    EXPECT_EQ(items.selectedCount, 1) << c.name;
  }
}

// The whole text of each firmware item fits the 145-pixel box in every language, and the box's
// tooltip shows it.
TEST_F(WindowTest, EveryFirmwareTextFitsItsBoxWhole) {
  TComboBox* box = window->cbVersion;
  for (int language = 0; language < 3; ++language) {
    pick(window->cbLangue, language);
    for (int item = 0; item < 2; ++item) {
      pick(box, item);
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
      EXPECT_EQ(edit->geometry(), field) << str(text);
      EXPECT_LE(width + 2 * 2, field.width()) << str(text);
      const int stretch = edit->font().stretch();  // condensed at most to three quarters
      EXPECT_TRUE(stretch == QFont::AnyStretch || stretch >= 75) << str(text) << " " << stretch;
      EXPECT_EQ(box->geometry(), QRect(8, 32, 145, 21));
      QHelpEvent hover(QEvent::ToolTip, edit->rect().center(),
                       edit->mapToGlobal(edit->rect().center()));
      QApplication::instance()->notify(edit, &hover);
      EXPECT_EQ(QToolTip::text(), text);
    }
  }
}

TEST_F(WindowTest, Form1NamesTheWindowFromItsAllocation) {
  delete window;
  window = nullptr;
  EXPECT_EQ(Form1, nullptr) << "destroying the window clears Form1";
  window = new TForm1;
  EXPECT_EQ(Form1, window);
  EXPECT_EQ(window->Tag, 32);  // written through Form1 during start-up
}

// ---------------------------------------------------------------------------------------------
// Record size

TEST_F(WindowTest, TickingURMSGivesFourValuesPerRecord) {
  click(window->cbURMS);
  EXPECT_EQ(valuesPerRecord(), 4);
  EXPECT_EQ(duration(), "3Days+00:48:07");
  click(window->cbURMS);
  EXPECT_EQ(duration(), "12Days+03:14:04");
}

TEST_F(WindowTest, WiringAndFirmwareChangeTheRecordSize) {
  for (TCheckBox* box : {window->cbURMS, window->cbARMS, window->cbW}) click(box);
  EXPECT_EQ(valuesPerRecord(), 14);
  pick(window->cbVersion, 0);
  EXPECT_EQ(valuesPerRecord(), 13);
  pick(window->cbVersion, 1);
  pick(window->cbCABLAGE, 2);
  EXPECT_EQ(valuesPerRecord(), 13);
  pick(window->cbCABLAGE, 0);
  EXPECT_EQ(valuesPerRecord(), 1 + 1 + 1 + 2);
  // Typed text selects no wiring: only the per-phase quantities drop out.
  typeText(window->cbCABLAGE->lineEdit(), "x");
  EXPECT_EQ(window->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(valuesPerRecord(), 1);
}

TEST_F(WindowTest, HarmonicGroupsCountTheirRanksOnlyWhenEnabled) {
  click(window->cbHarm1OddOnly);  // a clear group counts nothing, whatever its options
  EXPECT_EQ(valuesPerRecord(), 1);
  click(window->cbHarm1);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 25);  // odd ranks from 0 to 50
  typeIntoSpin(window->csPINeHarm1low, "1");
  typeIntoSpin(window->csPINeHarm1high, "49");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 25);  // 1 to 49: 25 odd ranks
  click(window->cbHarm1OddOnly);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 49);
  click(window->cbHarm2);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 49 + 3 * 51);
  click(window->cbHarm1);
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 51);
}

TEST_F(WindowTest, AllQuantitiesAndBothFullGroups) {
  TForm1& f = *window;
  for (TCheckBox* box :
       {f.cbURMS, f.cbUTHD, f.cbUCF, f.cbVRMS, f.cbVTHD, f.cbAKF, f.cbVUNB, f.cbVFLK, f.cbARMS,
        f.cbATHD, f.cbACF, f.cbAUNB, f.cbVKF, f.cbW, f.cbVAR, f.cbVA, f.cbPF, f.cbDPF, f.cbTAN}) {
    click(box);
  }
  EXPECT_EQ(valuesPerRecord(), 64);
  click(f.cbHarm1);
  click(f.cbHarm2);
  EXPECT_EQ(valuesPerRecord(), 370);
  click(f.cbHarm2OddOnly);
  typeIntoSpin(f.csPINeHarm2low, "1");
  typeIntoSpin(f.csPINeHarm2high, "49");
  EXPECT_EQ(valuesPerRecord(), 64 + 153 + 75);
}

// The bound the user moves past the other one yields; an arrow pushing it on changes nothing.
TEST_F(WindowTest, ABoundMovedPastTheOtherYields) {
  struct Case {
    const char* what;
    TCheckBox* TForm1::*group;
    TCSpinEdit* TForm1::*kept;
    const char* keptValue;
    TCSpinEdit* TForm1::*moved;
    const char* typed;
    QStyle::SubControl onwards;  // the arrow that would push the moved bound further
    Qt::Key onwardsKey;
    const char* bothShow;
  };
  const Case cases[] = {
      {"low bound raised past the high bound", &TForm1::cbHarm1, &TForm1::csPINeHarm1high, "10",
       &TForm1::csPINeHarm1low, "11", QStyle::SC_SpinBoxUp, Qt::Key_Up, "10"},
      {"high bound lowered below the low bound", &TForm1::cbHarm2, &TForm1::csPINeHarm2low, "20",
       &TForm1::csPINeHarm2high, "5", QStyle::SC_SpinBoxDown, Qt::Key_Down, "20"},
  };
  for (const Case& c : cases) {
    openWindow(kMarch2007);
    TCSpinEdit* kept = window->*c.kept;
    TCSpinEdit* moved = window->*c.moved;
    click(window->*c.group);
    typeIntoSpin(kept, c.keptValue);
    typeIntoSpin(moved, c.typed);
    EXPECT_EQ(str(moved->Text()), c.bothShow) << c.what;
    EXPECT_EQ(str(kept->Text()), c.bothShow) << c.what;
    EXPECT_EQ(valuesPerRecord(), 1 + 3) << c.what;
    QTest::mouseClick(moved, Qt::LeftButton, {}, arrowPoint(moved, c.onwards));
    press(moved, c.onwardsKey);
    EXPECT_EQ(str(moved->Text()), c.bothShow) << c.what;
    EXPECT_EQ(str(kept->Text()), c.bothShow) << c.what;
    EXPECT_EQ(valuesPerRecord(), 1 + 3) << c.what;
  }
}

TEST_F(WindowTest, AHighBoundTypedPast50CountsUntilTheFieldLosesTheFocus) {
  click(window->cbHarm1);
  typeIntoSpin(window->csPINeHarm1high, "60");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 61);
  QTest::mouseClick(window->EDateDebut, Qt::LeftButton);  // leave the field
  EXPECT_EQ(str(window->csPINeHarm1high->Text()), "50");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 51);
}

TEST_F(WindowTest, EmptiedBoundsReadAsZeroAndKeepTheOrder) {
  click(window->cbHarm1);
  typeIntoSpin(window->csPINeHarm1low, "7");
  typeIntoSpin(window->csPINeHarm1high, "");
  EXPECT_EQ(str(window->csPINeHarm1high->Text()), "7");  // read as 0, then raised to the low bound
  EXPECT_EQ(valuesPerRecord(), 1 + 3);
  typeIntoSpin(window->csPINeHarm1low, "");
  EXPECT_EQ(str(window->csPINeHarm1low->Text()), "0");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 8);
}

TEST_F(WindowTest, BoundsTypedFarPastTheirRangeDoNotBreakTheResult) {
  click(window->cbHarm1);
  typeIntoSpin(window->csPINeHarm1high, "999999999");
  EXPECT_EQ(valuesPerRecord(), 2147483647);
  EXPECT_EQ(duration(), "0Days+00:00:00");
}

// ---------------------------------------------------------------------------------------------
// Text typed into a spin edit without Enter

// Until Enter or leaving the field delivers it, typed text has passed no handler of its field:
// whatever another control recomputes in the meantime uses the value delivered last. A wheel turned
// over the scroll bar leaves the focus where it is; so does one over a drop-down list of a window
// that is not the active one.
TEST_F(WindowTest, TextTypedButNotDeliveredReachesNoResult) {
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
    openWindow(kMarch2007);
    if (std::string_view(c.field).starts_with("csPINeHarm1")) click(window->cbHarm1);
    auto* field = window->findChild<TCSpinEdit*>(c.field);
    typeText(field, c.typed);
    QWidget other;
    if (!c.windowActive) {
      other.show();
      QApplication::setActiveWindow(&other);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    turnWheel(window, c.wheelAt, c.notches);
    EXPECT_EQ(str(field->Text()), c.typed) << c.what << ": the field keeps what was typed";
    EXPECT_EQ(duration(), c.duration) << c.what;
    EXPECT_EQ(valuesPerRecord(), c.valuesPerRecord) << c.what;
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(str(field->Text()), c.shownAfterEnter) << c.what;
    EXPECT_EQ(duration(), c.durationAfterEnter) << c.what;
    EXPECT_EQ(valuesPerRecord(), c.valuesPerRecordAfterEnter) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Period

TEST_F(WindowTest, ArrowsWalkThroughTheAllowedPeriodsAndStopAtBothEnds) {
  startOn1January2005();
  const std::vector<std::string> upwards = {"5", "20", "60", "120", "300", "600", "900"};
  TCSpinEdit* period = window->csPINePeriode;
  for (const std::string& expected : upwards) {
    QTest::mouseClick(period, Qt::LeftButton, {}, arrowPoint(period, QStyle::SC_SpinBoxUp));
    EXPECT_EQ(str(period->Text()), expected);
  }
  EXPECT_EQ(duration(), "10921Days+07:00:00");
  EXPECT_EQ(endDate(), "11/26/34 07:00:00");
  window->eDuree->SetText("unchanged");  // an eighth step must recompute nothing
  QTest::mouseClick(period, Qt::LeftButton, {}, arrowPoint(period, QStyle::SC_SpinBoxUp));
  EXPECT_EQ(str(period->Text()), "900");
  EXPECT_EQ(duration(), "unchanged");

  const std::vector<std::string> downwards = {"600", "300", "120", "60", "20", "5", "1"};
  for (const std::string& expected : downwards) {
    press(period, Qt::Key_Down);
    EXPECT_EQ(str(period->Text()), expected);
  }
  EXPECT_EQ(duration(), "12Days+03:14:04");
  window->eDuree->SetText("unchanged");
  press(period, Qt::Key_Down);
  EXPECT_EQ(str(period->Text()), "1");
  EXPECT_EQ(duration(), "unchanged");
}

TEST_F(WindowTest, TypedPeriodsSnapToAnAllowedOne) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"5", "5"},     {"2", "5"},     {"6", "20"},   {"3", "1"},
                        {"300", "300"}, {"599", "300"}, {"2000", "1"}, {"", "1"},
                        {"-", "1"},     {"$3C", "$3C"}};  // 60, allowed: kept as typed
  for (const Case& c : cases) {
    typeIntoSpin(window->csPINePeriode, c.typed);
    EXPECT_EQ(str(window->csPINePeriode->Text()), c.shown) << c.typed;
  }
  typeIntoSpin(window->csPINePeriode, "60");
  click(window->cbURMS);  // 4 values: 8166 + 31 x 8191 records of a minute
  EXPECT_EQ(duration(), "182Days+00:07:00");
}

// ---------------------------------------------------------------------------------------------
// Device type and used memory

TEST_F(WindowTest, TheTypeButtonAlternatesBetweenTheTwoDevices) {
  const QString title = window->windowTitle();
  click(window->bChangerDeType);
  EXPECT_EQ(str(window->eType->Text()), "K304");
  EXPECT_EQ(str(window->eNbTrans->Text()), "0");
  EXPECT_EQ(str(window->eNbEcrans->Text()), "8");
  EXPECT_EQ(str(window->eNbAlarmes->Text()), "4096");
  EXPECT_EQ(window->Tag, 15);
  EXPECT_EQ(window->sbProportion->Tag, 15);
  EXPECT_EQ(duration(), "5Days+16:30:05");
  click(window->bChangerDeType);
  EXPECT_EQ(str(window->eType->Text()), "K306");
  EXPECT_EQ(duration(), "12Days+03:14:04");
  EXPECT_EQ(window->windowTitle(), title);
}

TEST_F(WindowTest, EnterPressesTheFocusedButton) {
  press(window->bChangerDeType, Qt::Key_Return);
  EXPECT_EQ(str(window->eType->Text()), "K304");
  EXPECT_EQ(duration(), "5Days+16:30:05");
  setClock({2010, 6, 1, 12, 0, 0});
  press(window->bAujourdhuit, Qt::Key_Enter);
  EXPECT_EQ(str(window->EDateDebut->Text()), "06/01/10 12:00:00");
}

TEST_F(WindowTest, UsedMemoryShrinksTheFreeBlocks) {
  TScrollBar* bar = window->sbProportion;
  press(bar, Qt::Key_PageDown, 5);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(window->pbProportion->Position(), 50);
  EXPECT_EQ(bar->Tag, 16);
  click(window->bChangerDeType);
  EXPECT_EQ(bar->Tag, 7);
  click(window->bChangerDeType);
  EXPECT_EQ(bar->Tag, 16);

  startOn1January2005();
  press(bar, Qt::Key_End);
  EXPECT_EQ(bar->Tag, 0);
  EXPECT_EQ(duration(), "0Days+00:00:00");
  EXPECT_EQ(endDate(), "01/01/05 00:00:00");
  press(bar, Qt::Key_Left, 4);  // 96: one free block
  EXPECT_EQ(bar->Tag, 1);
  EXPECT_EQ(duration(), "0Days+09:04:27");
}

TEST_F(WindowTest, TheScrollBarArrowMovesTheUsedShareByOne) {
  QTest::mouseClick(window->sbProportion, Qt::LeftButton, {}, QPoint(226, 8));
  EXPECT_EQ(window->sbProportion->Position(), 1);
  EXPECT_EQ(window->pbProportion->Position(), 1);
  EXPECT_EQ(window->sbProportion->Tag, 31);
}

// ---------------------------------------------------------------------------------------------
// Start date

TEST_F(WindowTest, TypingAStartDateMovesTheEndDate) {
  typeText(window->EDateDebut, "12/31/05 23:59:5");
  EXPECT_EQ(endDate(), "03/17/07 12:18:07") << "16 characters: nothing happens yet";
  QTest::keyClick(window->EDateDebut, Qt::Key_9);
  EXPECT_EQ(window->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(endDate(), "01/13/06 03:14:03");
}

TEST_F(WindowTest, AnUnreadableStartDateFallsBackToTheDefault) {
  const char* rejected[] = {"13/01/05 00:00:00", "02/30/05 10:00:00", "ab/12/05 10:00:00"};
  for (const char* text : rejected) {
    typeText(window->EDateDebut, text);
    EXPECT_EQ(str(window->EDateDebut->Text()), "01/01/05 00:00:00") << text;
    EXPECT_EQ(endDate(), "01/13/05 03:14:04") << text;
  }
  typeText(window->EDateDebut, "01/02/05 00:00:00");
  QTest::keyClick(window->EDateDebut, Qt::Key_0);  // an 18th character
  EXPECT_EQ(str(window->EDateDebut->Text()), "01/01/05 00:00:00");
}

TEST_F(WindowTest, StartDateCharactersCountAsTheUserSeesThem) {
  pick(window->cbLangue, 0);
  // Separators outside Latin-1, one of them two UTF-16 units long: still 17 characters.
  typeText(window->EDateDebut, QString::fromUtf8("31→12😀05 23:59·59"));
  EXPECT_EQ(window->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(endDate(), "13/01/06 03:14:03");
  // An accented letter in a field: read, rejected, and the field falls back to the default.
  typeText(window->EDateDebut, QString::fromUtf8("31/12/05 23:59:5é"));
  EXPECT_EQ(str(window->EDateDebut->Text()), "01/01/05 00:00:00");
  EXPECT_EQ(window->DateDebut, local_days{year{2005} / 1 / 1});
}

TEST_F(WindowTest, TheTodayButtonWritesTheClockInTheLanguagesOrder) {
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
  };
  for (const Case& c : cases) {
    pick(window->cbLangue, c.language);
    setClock(c.clock);
    click(window->bAujourdhuit);
    EXPECT_EQ(str(window->EDateDebut->Text()), c.shown);
    EXPECT_EQ(window->DateDebut, c.start) << c.shown;
  }
}

TEST_F(WindowTest, ASecondPressWithinTheSameSecondRunsNothing) {
  click(window->bAujourdhuit);  // same clock as at start-up: same text
  window->eDateFin->SetText("unchanged");
  click(window->bAujourdhuit);
  EXPECT_EQ(endDate(), "unchanged");
}

TEST_F(WindowTest, TheTodayButtonDoesNothingWithoutALanguage) {
  typeText(window->cbLangue->lineEdit(), "?");
  setClock({2010, 6, 1, 12, 0, 0});
  click(window->bAujourdhuit);
  EXPECT_EQ(str(window->EDateDebut->Text()), "03/05/07 09:04:03");
}

// ---------------------------------------------------------------------------------------------
// Language

TEST_F(WindowTest, SwitchingToGermanKeepsTheSelectionsAndTranslates) {
  pick(window->cbCABLAGE, 2);
  const int values = valuesPerRecord();
  pick(window->cbLangue, 2);
  EXPECT_EQ(str(window->cbCABLAGE->Text()), "Dreiphasig 3 Leiter");
  EXPECT_EQ(window->cbCABLAGE->ItemIndex(), 2);
  EXPECT_EQ(str(window->cbVersion->Text()), "Versionen 1.5 und höhere");
  EXPECT_EQ(valuesPerRecord(), values);
  EXPECT_EQ(str(window->bChangerDeType->Caption()), "Änderung des Gerätetyps");
  EXPECT_EQ(str(window->lProportion->Hint()), "Telvarine memory information?");
  EXPECT_EQ(str(window->lDateDebutFormat->Caption()), "tt/mm/aa hh:mn:ss");
  EXPECT_EQ(duration(), "12Tages+03:14:04");
  EXPECT_EQ(endDate(), "17/03/07 12:18:07");
  EXPECT_EQ(str(window->EDateDebut->Text()), "03/05/07 09:04:03") << "the field is not rewritten";
}

TEST_F(WindowTest, SwitchingToFrenchWithTheFirstFirmwareAndNoWiring) {
  pick(window->cbVersion, 0);
  typeText(window->cbCABLAGE->lineEdit(), "zz");
  pick(window->cbLangue, 0);
  EXPECT_EQ(str(window->cbVersion->Text()), "Versions 1.4 et inférieur");
  EXPECT_EQ(window->cbVersion->ItemIndex(), 0);
  EXPECT_EQ(str(window->cbCABLAGE->Text()), "");
  EXPECT_EQ(window->cbCABLAGE->ItemIndex(), -1);
  EXPECT_EQ(str(window->cbCABLAGE->Item(3)), "Triphasé 4 fils");
  EXPECT_EQ(str(window->lProportion->Caption()), "Proportion dèjà occupée");
  EXPECT_EQ(str(window->lDateDebutFormat->Caption()), "jj/mm/aa hh:mn:ss");
  EXPECT_EQ(duration(), "12Jours +03:14:04");
}

TEST_F(WindowTest, AStartDateKeepsItsValueAcrossASwitchAndIsReadInTheNewOrderLater) {
  typeText(window->EDateDebut, "12/31/05 23:59:59");
  pick(window->cbLangue, 0);
  EXPECT_EQ(str(window->EDateDebut->Text()), "12/31/05 23:59:59");
  EXPECT_EQ(window->DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  EXPECT_EQ(endDate(), "13/01/06 03:14:03");
  window->EDateDebut->setFocus();
  window->EDateDebut->end(false);
  QTest::keyClick(window->EDateDebut, Qt::Key_Backspace);
  QTest::keyClick(window->EDateDebut, Qt::Key_9);  // month 31, day first: rejected
  EXPECT_EQ(str(window->EDateDebut->Text()), "01/01/05 00:00:00");
}

TEST_F(WindowTest, TypingIntoTheLanguageBoxEmptiesTheResultsUntilTheNextPick) {
  typeText(window->cbLangue->lineEdit(), "Deu");
  EXPECT_EQ(window->cbLangue->ItemIndex(), -1);
  EXPECT_EQ(window->cbLangue->Tag, -1);
  EXPECT_EQ(str(window->bAujourdhuit->Caption()), "Today ==>") << "nothing is translated";
  EXPECT_EQ(duration(), "");
  EXPECT_EQ(endDate(), "");
  click(window->cbURMS);  // a change in that state shows no stale duration either
  EXPECT_EQ(duration(), "");
  pick(window->cbLangue, 1);  // English again, though English is shown
  EXPECT_EQ(window->cbLangue->Tag, 1);
  EXPECT_EQ(duration(), "3Days+00:48:07");
  EXPECT_EQ(endDate(), "03/08/07 09:52:10");
}

TEST_F(WindowTest, PickingTheLanguageAlreadyAppliedRewritesNothing) {
  window->lMonitor->SetCaption("sentinel");
  pick(window->cbLangue, 1);
  EXPECT_EQ(str(window->lMonitor->Caption()), "sentinel");
  EXPECT_EQ(duration(), "12Days+03:14:04");
}

}  // namespace
