// The calculator's Qt window end to end: it is built from the control table and shows the form's
// state, and real clicks, keys, wheel turns and picks on its widgets reach the form and change
// what the user sees. The form's rules are tested without any toolkit in test_form.cpp.
#include "calc/capacity.h"
#include "dates/clock.h"
#include "form/table.h"
#include "lang/language.h"
#include "qt/mainwindow.h"
#include "qt_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "clock_reading.h"
#include "opening_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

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
    window = new MainWindow;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void setClock(Instant clock) {
    dates::replaceClock([time = clock.time()] { return time; });
  }
  TForm1& form() const { return window->form(); }
  QWidget* widget(std::string_view name) const { return window->widget(name); }
  QLineEdit* field(std::string_view name) const { return window->widget<QLineEdit>(name); }
  QAbstractSpinBox* spin(std::string_view name) const {
    return window->widget<QAbstractSpinBox>(name);
  }
  QComboBox* combo(std::string_view name) const { return window->widget<QComboBox>(name); }

  // Real input on the window's widgets.
  void click(std::string_view name) {
    QWidget* w = widget(name);
    if (qobject_cast<QCheckBox*>(w)) {
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 8));
    } else {
      QTest::mouseClick(w, Qt::LeftButton);
    }
  }
  void pick(std::string_view name, int index) {
    QComboBox* box = combo(name);
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  }
  // Replaces the whole text of a field by typing, one keystroke at a time.
  void typeText(QWidget* target, const QString& text) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(target, Qt::Key_Delete);
    for (const char32_t c : text.toUcs4()) {
      if (c < 0x80) {
        QTest::keyClick(target, static_cast<char>(c));
      } else {  // a key that types a character outside ASCII
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
      }
    }
  }
  void typeText(std::string_view name, const QString& text) { typeText(widget(name), text); }
  void typeIntoSpin(std::string_view name, const QString& text) {
    typeText(name, text);
    QTest::keyClick(widget(name), Qt::Key_Return);
  }
  void press(std::string_view name, Qt::Key key, int times = 1) {
    QWidget* w = widget(name);
    w->setFocus();
    for (int i = 0; i < times; ++i) QTest::keyClick(w, key);
  }
  void clickArrow(std::string_view name, QStyle::SubControl which) {
    QTest::mouseClick(spin(name), Qt::LeftButton, {}, arrowPoint(spin(name), which));
  }

  std::string shown(std::string_view name) const {
    QWidget* w = widget(name);
    if (auto* f = qobject_cast<QLineEdit*>(w)) return str(f->text());
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return str(s->text());
    if (auto* c = qobject_cast<QComboBox*>(w)) return str(c->lineEdit()->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return str(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return str(l->text());
    return "?";
  }
  std::string duration() const { return shown("eDuree"); }
  std::string endDate() const { return shown("eDateFin"); }
  int valuesPerRecord() const { return form().csPINePeriode->Tag; }
  // The two results on screen are the form's: what the form computes from its inputs is tested
  // once, in the form's own tests; here the input reaching it and its results showing.
  void expectTheFormsResults(const std::string& what = {}) const {
    EXPECT_EQ(duration(), form().eDuree->Text()) << what;
    EXPECT_EQ(endDate(), form().eDateFin->Text()) << what;
  }

  MainWindow* window = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Opening

// Every widget shows its model's state as the start-up sequence left it.
TEST_F(WindowTest, OpensShowingTheFormsStartUpState) {
  EXPECT_EQ(Form1, &form());
  EXPECT_EQ(str(window->windowTitle()), form().Caption());
  for (TControl* control : form().controls()) {
    const std::string& name = control->Name();
    QWidget* w = widget(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(str(w->objectName()), name);
    if (auto* c = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(shown(name), c->Caption()) << name;
    }
    if (auto* c = dynamic_cast<TButton*>(control)) {
      EXPECT_EQ(shown(name), c->Caption()) << name;
    }
    if (auto* c = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(shown(name), c->Text()) << name;
    }
    if (auto* c = dynamic_cast<TCSpinEdit*>(control)) {
      EXPECT_EQ(shown(name), c->Text()) << name;
    }
    if (auto* c = dynamic_cast<TCheckBox*>(control)) {
      EXPECT_EQ(shown(name), c->Caption()) << name;
      EXPECT_EQ(qobject_cast<QCheckBox*>(w)->isChecked(), c->Checked()) << name;
    }
    if (auto* c = dynamic_cast<TComboBox*>(control)) {
      auto* box = dynamic_cast<qt::ComboBox*>(w);
      EXPECT_EQ(shown(name), c->Text()) << name;
      EXPECT_EQ(box->selectedItem(), c->ItemIndex()) << name;
      EXPECT_EQ(box->currentIndex(), c->ItemIndex()) << name;
      ASSERT_EQ(box->count(), c->ItemCount()) << name;
      for (int i = 0; i < c->ItemCount(); ++i) EXPECT_EQ(str(box->itemText(i)), c->Item(i));
    }
    if (auto* c = dynamic_cast<TScrollBar*>(control)) {
      EXPECT_EQ(qobject_cast<QScrollBar*>(w)->value(), c->Position());
    }
  }
  expectTheFormsResults();
  EXPECT_FALSE(duration().empty());
  EXPECT_EQ(shown("EDateDebut"), opening::kStartAtTestClock);
  EXPECT_EQ(shown("cbCABLAGE"), "Three-phase 4 wire");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(widget("cbFrequence"))->isChecked());
  EXPECT_EQ(str(widget("lProportion")->toolTip()), "Telvarine memory information");
  EXPECT_EQ(str(widget("cbLangue")->toolTip()), "language");
}

TEST_F(WindowTest, TitleIsTheFormsCaptionAndKeepsItsSeparators) {
  // This test program carries no version data of its own: the three lookups give nothing.
  EXPECT_EQ(str(window->windowTitle()), "K306   version ");
  click("bChangerDeType");
  pick("cbLangue", 2);
  EXPECT_EQ(str(window->windowTitle()), "K306   version ");
}

// Every widget where the table puts it, with the table's look.
TEST_F(WindowTest, TheTablePlacesEveryWidgetWithItsLook) {
  EXPECT_EQ(window->size(), QSize(form::kClientWidth, form::kClientHeight));
  EXPECT_EQ(window->size(), QSize(727, 440));
  const QList<QWidget*> children =
      window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), static_cast<qsizetype>(form::kControls.size()));
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    const form::ControlSpec& spec = form::kControls[i];
    const std::string name(spec.name);
    QWidget* w = children[static_cast<qsizetype>(i)];  // created in the table's order
    EXPECT_EQ(str(w->objectName()), name);
    const QRect rect(spec.rect.left, spec.rect.top, spec.rect.width, spec.rect.height);
    if (spec.look & form::kAutoSize) {
      EXPECT_EQ(w->pos(), rect.topLeft()) << name;  // its width follows its caption
    } else {
      EXPECT_EQ(w->geometry(), rect) << name;
    }
    const int pixels = (spec.look & form::kLargeBold) ? 16 : 11;
    EXPECT_EQ(w->font().pixelSize(), pixels) << name;
    EXPECT_EQ(w->font().bold(), (spec.look & (form::kBold | form::kLargeBold)) != 0) << name;
    const bool silver = w->palette().color(QPalette::Base) == QColor(192, 192, 192);
    EXPECT_EQ(silver, (spec.look & form::kSilver) != 0) << name;
    if (auto* f = qobject_cast<QLineEdit*>(w)) {
      EXPECT_EQ(f->isReadOnly(), (spec.look & form::kReadOnly) != 0) << name;
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && spec.kind == form::Kind::Label) {
      EXPECT_EQ(l->alignment() == (Qt::AlignHCenter | Qt::AlignTop),
                (spec.look & form::kCentred) != 0)
          << name;
    }
  }
  EXPECT_EQ(widget("sbProportion")->focusPolicy(), Qt::StrongFocus);  // Tab reaches it
  EXPECT_EQ(widget("pbProportion")->focusPolicy(), Qt::NoFocus);
  EXPECT_GT(widget("lMonitor")->width(), 0);
  // The progress bar lies above the scroll bar's track (created later, so drawn over it), and
  // lets the pointer through to it.
  const QObjectList& stack = window->children();
  EXPECT_GT(stack.indexOf(widget("pbProportion")), stack.indexOf(widget("sbProportion")));
  EXPECT_TRUE(widget("sbProportion")->geometry().contains(widget("pbProportion")->geometry()));
  EXPECT_EQ(window->childAt(100, 288), widget("sbProportion"));
  EXPECT_EQ(window->widget<QLabel>("Image1")->pixmap().size(), QSize(213, 66));
  EXPECT_FALSE(window->windowIcon().isNull());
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
                        {"cbHarm1OddOnly", "Harm1 odd only"},
                        {"cbCABLAGE", "wiring"},
                        {"csPINeHarm2low", "Harm2 lowest rank"},
                        {"csPINeHarm2high", "Harm2 highest rank"},
                        {"cbHarm2OddOnly", "Harm2 odd only"},
                        {"csPINePeriode", "Period in seconds"},
                        {"eDuree", "service life"},
                        {"EDateDebut", "Start date"},
                        {"eDateFin", "end date"},
                        {"sbProportion", "Full proportion"},
                        {"cbLangue", "language"},
                        {"bChangerDeType", "Change the type"},
                        {"eType", "device type"},
                        {"eNbTrans", "Transient"},
                        {"eNbEcrans", "Screens"},
                        {"eNbAlarmes", "Alarms"},
                        {"bAujourdhuit", "Today ==>"},
                        {"cbVersion", "firmware generation"},
                        {"cbFrequence", "Frequence"}};
  widget("cbFrequence")->setFocus();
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
  QAccessibleInterface* languageBox = QAccessible::queryAccessibleInterface(widget("cbLangue"));
  EXPECT_EQ(str(languageBox->text(QAccessible::Value)), "English");
  EXPECT_EQ(languageBox->role(), QAccessible::ComboBox);
  // The progress bar, outside the tab chain, is named too.
  EXPECT_EQ(str(accessibleName(widget("pbProportion"))), "used memory");
  // Names taken from a label follow the language.
  pick("cbLangue", 0);
  EXPECT_EQ(str(accessibleName(widget("eDuree"))), "Durée");
  EXPECT_EQ(str(accessibleName(widget("csPINePeriode"))), "Période en secondes");
}

// Every control is named for a screen reader in the language the window shows: the label beside
// it, its own name or its caption, as the table gives them for that language.
TEST_F(WindowTest, EveryControlIsNamedInTheWindowsLanguage) {
  for (const int language : {0, 2, 1}) {
    pick("cbLangue", language);
    const auto shown = static_cast<lang::Language>(language);
    ASSERT_EQ(form().textsLanguage(), shown);
    for (const form::ControlSpec& spec : form::kControls) {
      EXPECT_EQ(str(accessibleName(widget(spec.name))), form::accessibleName(spec, shown))
          << spec.name << " in " << lang::dataOf(shown).code;
    }
  }
  // Text typed into the language box selects no language: the names stay.
  typeText(combo("cbLangue")->lineEdit(), "Deu");
  EXPECT_EQ(str(accessibleName(widget("eType"))), "device type");
}

// The texts of Qt's own, such as a field's context menu, are in the window's language.
TEST_F(WindowTest, QtsOwnTextsFollowTheLanguageBox) {
  struct Case {
    int language;
    const char* selectAll;
  };
  const Case cases[] = {{0, "Tout sélectionner"}, {2, "Alles auswählen"}, {1, "Select All"}};
  for (const Case& c : cases) {
    pick("cbLangue", c.language);
    QLineEdit* start = field("EDateDebut");
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, start->rect().center(),
                              start->mapToGlobal(start->rect().center()));
    QApplication::sendEvent(start, &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the menu key opens the field's menu";
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text().section('\t', 0, 0);
    menu->close();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.selectAll)))
        << c.language << ": " << str(texts.join(QStringLiteral(", ")));
  }
}

TEST_F(WindowTest, DropDownListsShowTheirItemsToScreenReaders) {
  pick("cbLangue", 2);
  struct Case {
    QComboBox* box;
    const char* name;
    std::vector<std::string> items;
    int selected;
  };
  const Case cases[] = {
      {combo("cbLangue"), "Sprache", {"Français", "English", "Deutsch"}, 2},
      {combo("cbCABLAGE"),
       "Verdrahtung",
       {"Einphasig", "Zweiphasig", "Dreiphasig 3 Leiter", "Dreiphasig 4 Leiter"},
       3},
      {combo("cbVersion"),
       "Firmware-Generation",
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
  QComboBox* box = combo("cbVersion");
  for (int language = 0; language < 3; ++language) {
    pick("cbLangue", language);
    for (int item = 0; item < 2; ++item) {
      pick("cbVersion", item);
      const QString text = box->lineEdit()->text();
      ASSERT_EQ(text, box->itemText(item));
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

// The Tab key visits the table's tab stops in the order of its rows, and comes round again.
TEST_F(WindowTest, TheTabKeyFollowsTheTablesTabOrder) {
  std::vector<std::string> table;
  for (const form::ControlSpec& spec : form::kControls) {
    if (form::isTabStop(spec)) table.emplace_back(spec.name);
  }
  widget(table.front())->setFocus();
  for (std::size_t i = 1; i <= table.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    while (focus->parentWidget() != window) focus = focus->parentWidget();
    EXPECT_EQ(str(focus->objectName()), table[i % table.size()]);
  }
}

// ---------------------------------------------------------------------------------------------
// Real input reaching the form

TEST_F(WindowTest, ClicksAndTheSpaceBarOnAQuantityBoxRecompute) {
  click("cbURMS");
  EXPECT_TRUE(form().cbURMS->Checked());
  EXPECT_EQ(valuesPerRecord(), 4);
  expectTheFormsResults("ticked");
  press("cbURMS", Qt::Key_Space);
  EXPECT_FALSE(form().cbURMS->Checked());
  EXPECT_EQ(valuesPerRecord(), 1);
  expectTheFormsResults("unticked");
}

// The case of the issue, typed on the keyboard: with the lowest rank of group 1 at 12, "40" typed
// into the highest rank passes through "4"; Tab leaves the field and delivers 40 whole.
TEST_F(WindowTest, FortyTypedIntoTheHighestRankAndTabGivesForty) {
  click("cbHarm1");
  typeIntoSpin("csPINeHarm1low", "12");
  typeText("csPINeHarm1high", "40");
  QTest::keyClick(widget("csPINeHarm1high"), Qt::Key_Tab);
  EXPECT_EQ(shown("csPINeHarm1high"), "40");
  EXPECT_EQ(shown("csPINeHarm1low"), "12");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 29);
  expectTheFormsResults();
}

TEST_F(WindowTest, ABoundTypedPast50IsClampedWhenEnterOrAClickEndsEditing) {
  click("cbHarm1");
  typeIntoSpin("csPINeHarm1high", "60");  // Enter
  EXPECT_EQ(shown("csPINeHarm1high"), "50");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 51);
  typeText("csPINeHarm1low", "-5");
  QTest::mouseClick(widget("EDateDebut"), Qt::LeftButton);  // leave the field
  EXPECT_EQ(shown("csPINeHarm1low"), "0");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 51);
}

// The bound the user moves past the other one yields; an arrow pushing it on changes nothing.
TEST_F(WindowTest, ArrowsAndArrowKeysOnTheBoundsStepTheForm) {
  click("cbHarm1");
  typeIntoSpin("csPINeHarm1high", "10");
  typeIntoSpin("csPINeHarm1low", "11");
  EXPECT_EQ(shown("csPINeHarm1low"), "10");
  clickArrow("csPINeHarm1low", QStyle::SC_SpinBoxUp);
  press("csPINeHarm1low", Qt::Key_Up);
  EXPECT_EQ(shown("csPINeHarm1low"), "10");
  EXPECT_EQ(valuesPerRecord(), 1 + 3);
  clickArrow("csPINeHarm1low", QStyle::SC_SpinBoxDown);
  press("csPINeHarm1low", Qt::Key_Down);
  EXPECT_EQ(shown("csPINeHarm1low"), "8");
  EXPECT_EQ(valuesPerRecord(), 1 + 3 * 3);
}

// Until Enter or leaving the field delivers it, typed text has passed no handler of its field.
// A wheel turned over the scroll bar leaves the focus where it is. Another window taking over
// delivers the typed text before a wheel turned over a drop-down list of the inactive window.
TEST_F(WindowTest, AWheelTurnedElsewhereWhileTypingUsesTheDeliveredValue) {
  struct Case {
    const char* what;
    const char* field;
    const char* typed;
    bool windowActive;
    QPoint wheelAt;  // over the scroll bar's right arrow, or over the wiring box
    int notches;
    int delivered;  // the field's value while the typed text is not delivered
    const char* shownAfterEnter;
    int deliveredAfterEnter;
  };
  const Case cases[] = {
      {"period, wheel over the scroll bar",
       "csPINePeriode",
       "6",
       true,
       {8 + 226, 280 + 8},
       -1,
       1,
       "20",
       20},
      {"period, wheel over the wiring box",
       "csPINePeriode",
       "6",
       false,
       {544 + 40, 144 + 10},
       1,
       1,
       "20",
       20},
      {"harmonic bound, wheel over the wiring box",
       "csPINeHarm1high",
       "60",
       false,
       {544 + 40, 144 + 10},
       1,
       50,
       "50",
       50},
  };
  for (const Case& c : cases) {
    openWindow(kMarch2007);
    if (std::string_view(c.field).starts_with("csPINeHarm1")) click("cbHarm1");
    auto* model = dynamic_cast<TCSpinEdit*>(form().control(c.field));
    typeText(c.field, c.typed);
    QWidget other;
    if (!c.windowActive) {
      other.show();
      QApplication::setActiveWindow(&other);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    const int positionBefore = form().sbProportion->Position();
    const int wiringBefore = form().cbCABLAGE->ItemIndex();
    turnWheel(window, c.wheelAt, c.notches);
    EXPECT_TRUE(form().sbProportion->Position() != positionBefore ||
                form().cbCABLAGE->ItemIndex() != wiringBefore)
        << c.what << ": the wheel reached the other control";
    if (c.windowActive) {
      EXPECT_EQ(shown(c.field), c.typed) << c.what << ": the field keeps what was typed";
      EXPECT_EQ(model->Value(), c.delivered) << c.what;
    } else {
      // Another window taking over ended editing, as leaving the field does.
      EXPECT_EQ(shown(c.field), c.shownAfterEnter) << c.what;
      EXPECT_EQ(model->Value(), c.deliveredAfterEnter) << c.what;
    }
    expectTheFormsResults(c.what);
    QTest::keyClick(widget(c.field), Qt::Key_Return);
    EXPECT_EQ(shown(c.field), c.shownAfterEnter) << c.what;
    EXPECT_EQ(model->Value(), c.deliveredAfterEnter) << c.what;
    expectTheFormsResults(c.what);
  }
}

TEST_F(WindowTest, PeriodArrowsAndTypingSnapToAllowedPeriods) {
  clickArrow("csPINePeriode", QStyle::SC_SpinBoxUp);
  EXPECT_EQ(shown("csPINePeriode"), "5");
  press("csPINePeriode", Qt::Key_Up);
  EXPECT_EQ(shown("csPINePeriode"), "20");
  typeIntoSpin("csPINePeriode", "599");
  EXPECT_EQ(shown("csPINePeriode"), "300");
  typeIntoSpin("csPINePeriode", "$3C");  // 60, allowed: kept as typed
  EXPECT_EQ(shown("csPINePeriode"), "$3C");
  EXPECT_EQ(form().csPINePeriode->Value(), 60);
  click("cbURMS");
  expectTheFormsResults();
}

TEST_F(WindowTest, EnterPressesTheFocusedButton) {
  press("bChangerDeType", Qt::Key_Return);
  EXPECT_EQ(shown("eType"), "K304");
  EXPECT_EQ(shown("eNbTrans"), "0");
  EXPECT_EQ(shown("eNbEcrans"), "8");
  EXPECT_EQ(form().Tag, 15);
  expectTheFormsResults();
  setClock({2010, 6, 1, 12, 0, 0});
  press("bAujourdhuit", Qt::Key_Enter);
  EXPECT_EQ(shown("EDateDebut"), "06/01/10 12:00:00");
  click("bChangerDeType");
  EXPECT_EQ(shown("eType"), "K306");
}

TEST_F(WindowTest, ScrollBarKeysAndArrowMoveTheUsedMemory) {
  press("sbProportion", Qt::Key_PageDown, 5);
  EXPECT_EQ(form().sbProportion->Position(), 50);
  EXPECT_EQ(window->widget<QProgressBar>("pbProportion")->value(), 50);
  EXPECT_EQ(form().sbProportion->Tag, 16);
  typeText("EDateDebut", "01/01/05 00:00:00");
  press("sbProportion", Qt::Key_End);
  EXPECT_EQ(form().sbProportion->Position(), 100);
  expectTheFormsResults("end");
  press("sbProportion", Qt::Key_Left, 4);  // 96: one free block
  EXPECT_EQ(form().sbProportion->Tag, 1);
  expectTheFormsResults("left");
  press("sbProportion", Qt::Key_Home);
  QTest::mouseClick(widget("sbProportion"), Qt::LeftButton, {}, QPoint(226, 8));  // right arrow
  EXPECT_EQ(form().sbProportion->Position(), 1);
  EXPECT_EQ(window->widget<QProgressBar>("pbProportion")->value(), 1);
  EXPECT_EQ(form().sbProportion->Tag, 31);
}

// The used memory's track lies under the progress bar: a click there pages the scroll bar and a
// wheel turn over the bar steps it, and the form hears of both.
TEST_F(WindowTest, TheUsedMemoryTrackAnswersTheMouseThroughTheProgressBar) {
  const QPoint overTheBar = widget("pbProportion")->geometry().center() + QPoint(60, 0);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, overTheBar);
  EXPECT_EQ(form().sbProportion->Position(), 10);
  EXPECT_EQ(window->widget<QProgressBar>("pbProportion")->value(), 10);
  EXPECT_EQ(form().sbProportion->Tag, 28);
  expectTheFormsResults("click");
  turnWheel(window, overTheBar, -1);
  EXPECT_GT(form().sbProportion->Position(), 10);
  expectTheFormsResults("wheel");
}

// Every control stays in view: the window cannot be made smaller than the layout.
TEST_F(WindowTest, TheWindowIsNeverSmallerThanItsLayout) {
  EXPECT_EQ(window->minimumSize(), QSize(form::kClientWidth, form::kClientHeight));
  window->resize(400, 300);
  EXPECT_EQ(window->size(), QSize(form::kClientWidth, form::kClientHeight));
  for (const form::ControlSpec& spec : form::kControls) {
    const QRect shown = widget(spec.name)->geometry().intersected(window->rect());
    EXPECT_FALSE(shown.isEmpty()) << spec.name;
  }
}

TEST_F(WindowTest, TypingAStartDateMovesTheEndDate) {
  typeText("EDateDebut", "12/31/05 23:59:5");
  EXPECT_EQ(form().DateDebut, kMarch2007.time()) << "16 characters: nothing happens yet";
  QTest::keyClick(widget("EDateDebut"), Qt::Key_9);
  EXPECT_EQ(form().DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  expectTheFormsResults("17 characters");
  // An 18th character: rejected, and the field shows the default.
  QTest::keyClick(widget("EDateDebut"), Qt::Key_0);
  EXPECT_EQ(shown("EDateDebut"), "01/01/05 00:00:00");
  EXPECT_EQ(form().DateDebut, local_days{year{2005} / 1 / 1});
  expectTheFormsResults("18 characters");
}

TEST_F(WindowTest, StartDateCharactersOutsideAsciiReachTheFormWhole) {
  pick("cbLangue", 0);
  // Separators outside Latin-1, one of them two UTF-16 units long: still 17 characters.
  typeText("EDateDebut", QString::fromUtf8("31→12😀05 23:59·59"));
  EXPECT_EQ(form().DateDebut, local_days{year{2006} / 1 / 1} - seconds{1});
  expectTheFormsResults();
  typeText("EDateDebut", QString::fromUtf8("31/12/05 23:59:5é"));
  EXPECT_EQ(shown("EDateDebut"), "01/01/05 00:00:00");
}

TEST_F(WindowTest, PickingGermanTranslatesTheWidgetsAndRewritesTheStartField) {
  pick("cbCABLAGE", 2);
  pick("cbLangue", 2);
  EXPECT_EQ(shown("cbCABLAGE"), "Dreiphasig 3 Leiter");
  EXPECT_EQ(combo("cbCABLAGE")->itemText(3), "Dreiphasig 4 Leiter");
  EXPECT_EQ(form().cbCABLAGE->ItemIndex(), 2);
  EXPECT_EQ(shown("cbVersion"), "Versionen 1.5 und höhere");
  EXPECT_EQ(shown("cbLangue"), "Deutsch");
  EXPECT_EQ(shown("bChangerDeType"), "Änderung des Gerätetyps");
  EXPECT_EQ(shown("lDateDebutFormat"), "tt/mm/aa hh:mn:ss");
  EXPECT_EQ(str(widget("lProportion")->toolTip()), "Telvarine memory information?");
  expectTheFormsResults();
  EXPECT_EQ(shown("EDateDebut"), "05/03/07 09:04:03");
  // A digit edited afterwards is read day first.
  QLineEdit* start = field("EDateDebut");
  start->setFocus();
  start->end(false);
  QTest::keyClick(start, Qt::Key_Backspace);
  QTest::keyClick(start, Qt::Key_9);
  EXPECT_EQ(shown("EDateDebut"), "05/03/07 09:04:09");
  EXPECT_EQ(form().DateDebut, kMarch2007.time() + seconds{6});
}

TEST_F(WindowTest, TypingIntoTheLanguageBoxEmptiesTheResultsUntilTheNextPick) {
  typeText(combo("cbLangue")->lineEdit(), "Deu");
  EXPECT_EQ(form().cbLangue->ItemIndex(), -1);
  EXPECT_EQ(duration(), "");
  EXPECT_EQ(endDate(), "");
  pick("cbLangue", 1);
  EXPECT_EQ(form().cbLangue->ItemIndex(), 1);
  expectTheFormsResults();
  EXPECT_FALSE(duration().empty());
}

// ---------------------------------------------------------------------------------------------
// The window's own writes and errors

// Qt's notifications of the program's own writes are not the user's: a handler runs once per
// program write, from the model.
TEST_F(WindowTest, ProgramWritesComeBackAsNoUserEvent) {
  const TNotifyEvent barHandler = form().sbProportion->OnChange;
  int barRuns = 0;
  form().sbProportion->OnChange = [&](TObject* sender) {
    ++barRuns;
    barHandler(sender);
  };
  form().sbProportion->SetPosition(30);
  EXPECT_EQ(barRuns, 1);
  EXPECT_EQ(window->widget<QScrollBar>("sbProportion")->value(), 30);
  EXPECT_EQ(window->widget<QProgressBar>("pbProportion")->value(), 30);
  int comboRuns = 0;
  form().cbCABLAGE->OnChange = [&](TObject*) { ++comboRuns; };
  pick("cbLangue", 0);  // rewrites the wiring box's items, selection and text
  EXPECT_EQ(comboRuns, 0);
  EXPECT_EQ(shown("cbCABLAGE"), "Triphasé 4 fils");
}

// Answers the next modal message box: records its caption and text, then closes it.
void answerNextMessageBox(QString* caption, QString* text) {
  QTimer::singleShot(0, [caption, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *caption = box->windowTitle();
    *text = box->text();
    box->accept();
  });
}

TEST_F(WindowTest, AnErrorInAHandlerIsShownInTheErrorBoxAndTheWindowGoesOn) {
  const TNotifyEvent handler = form().cbW->OnClick;
  form().cbW->OnClick = [](TObject*) { throw std::runtime_error("failure in cbWClick"); };
  QString caption, text;
  answerNextMessageBox(&caption, &text);
  click("cbW");
  EXPECT_EQ(caption, "calcul K306");
  EXPECT_EQ(text, "failure in cbWClick");
  form().cbW->OnClick = [](TObject*) { throw 42; };
  answerNextMessageBox(&caption, &text);
  click("cbW");
  EXPECT_EQ(text, "Unexpected error.");
  form().cbW->OnClick = handler;
  click("cbURMS");
  EXPECT_EQ(valuesPerRecord(), 4) << "the window goes on";
  expectTheFormsResults();
}

TEST_F(WindowTest, ClosingTheWindowWhileAFieldIsBeingEditedRunsNoHandler) {
  typeText("csPINeHarm1high", "99");
  delete window;  // the focus leaves the field while the widgets are destroyed
  window = nullptr;
  EXPECT_EQ(Form1, nullptr);
  openWindow(kMarch2007);
  EXPECT_EQ(shown("csPINeHarm1high"), "50");
  expectTheFormsResults();
}

}  // namespace
