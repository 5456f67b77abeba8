// The control layer's event rules, driven by real key and mouse events on the offscreen platform.
#include "controls/controls.h"
#include "qt_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A shown, active window holding the controls under test, so that focus and clicks behave.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  template <class T>
  T* add(int left, int top, int width, int height) {
    T* control = new T(window.get());
    control->setGeometry(left, top, width, height);
    control->show();
    return control;
  }
  std::unique_ptr<QWidget> window;
  std::vector<std::string> log;
};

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

// ---------------------------------------------------------------------------------------------
// Edit

TEST_F(ControlsTest, EditProgramWriteRunsChangeNestedAndOnlyWhenTextDiffers) {
  auto* edit = add<TEdit>(0, 0, 100, 21);
  edit->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, edit);
    log.push_back("change:" + edit->Text().toStdString());
  };
  edit->SetText("abc");
  log.push_back("returned");
  edit->SetText("abc");  // same text: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"change:abc", "returned"}));
}

TEST_F(ControlsTest, EditTypingRunsChangeAtEveryKeystrokeButNotWhenReadOnly) {
  auto* edit = add<TEdit>(0, 0, 100, 21);
  edit->OnChange = [&](TObject*) { log.push_back(edit->Text().toStdString()); };
  edit->setFocus();
  QTest::keyClicks(edit, "12");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "12", "1"}));

  log.clear();
  edit->setReadOnly(true);
  QTest::keyClicks(edit, "9");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(edit->Text(), "1");
}

TEST_F(ControlsTest, NestedWritesRunInsideTheWriteThatCausesThem) {
  auto* first = add<TEdit>(0, 0, 100, 21);
  auto* second = add<TEdit>(0, 30, 100, 21);
  first->OnChange = [&](TObject*) {
    log.push_back("first in");
    second->SetText(first->Text() + "!");
    log.push_back("first out");
  };
  second->OnChange = [&](TObject*) { log.push_back("second " + second->Text().toStdString()); };
  first->setFocus();
  QTest::keyClick(first, Qt::Key_A);
  EXPECT_EQ(log, (std::vector<std::string>{"first in", "second a!", "first out"}));
}

// ---------------------------------------------------------------------------------------------
// Spin edit

TEST_F(ControlsTest, SpinValueReadsTheIntegerRuleWithoutClamping) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"2000", 2000}, {"  42", 42},
      {"-7", -7},     {"+8", 8},
      {"$1F", 31},    {"x10", 16},
      {"0X1a", 26},   {"2147483647", 2147483647},
      {"0", 0},       {"-2147483648", -2147483647 - 1},
  };
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->MinValue = 1;
  spin->MaxValue = 900;
  int changes = 0;
  spin->OnChange = [&](TObject*) { ++changes; };
  for (const Case& c : cases) {
    spin->SetText(c.text);
    changes = 0;
    EXPECT_EQ(spin->Value(), c.expected) << c.text;
    EXPECT_EQ(changes, 0) << c.text;
    EXPECT_EQ(spin->Text(), c.text);
  }
}

TEST_F(ControlsTest, SpinUnreadableTextBecomesMinValueWithOneNestedChange) {
  const char* unreadable[] = {"", "-", "+", "12a", "1 2", "0x", "2147483648", "3 "};
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->MinValue = 1;
  spin->MaxValue = 900;
  for (const char* text : unreadable) {
    spin->SetText(QString::fromLatin1("5"));
    spin->SetText(QString::fromLatin1(text));
    std::vector<QString> seen;
    bool reading = false;
    spin->OnChange = [&](TObject*) {
      EXPECT_TRUE(reading) << text;  // runs inside the read
      seen.push_back(spin->Text());
    };
    reading = true;
    EXPECT_EQ(spin->Value(), 1) << text;
    reading = false;
    EXPECT_EQ(seen, std::vector<QString>{"1"}) << text;
    EXPECT_EQ(spin->Text(), "1") << text;
    spin->OnChange = nullptr;
  }
}

TEST_F(ControlsTest, SpinValueWriteClampsUnlessTheBoundsAreEqual) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->MinValue = 0;
  spin->MaxValue = 50;
  spin->SetValue(75);
  EXPECT_EQ(spin->Text(), "50");
  spin->SetValue(-3);
  EXPECT_EQ(spin->Text(), "0");
  spin->MinValue = spin->MaxValue = 7;
  spin->SetValue(1234);
  EXPECT_EQ(spin->Text(), "1234");
}

TEST_F(ControlsTest, SpinArrowKeysAndButtonsStepAndStopAtTheBoundsSilently) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->MinValue = 1;
  spin->MaxValue = 3;
  spin->SetText("2");
  spin->OnChange = [&](TObject*) { log.push_back(spin->Text().toStdString()); };
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_Up);
  QTest::keyClick(spin, Qt::Key_Up);  // 4 clamps to 3: same text, nothing raised
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxDown));
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxDown));
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxDown));
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "1", "2"}));
}

TEST_F(ControlsTest, SpinTypedTextArrivesWhenEditingEndsAndFocusOutClamps) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  auto* other = add<TEdit>(0, 40, 60, 22);
  spin->MinValue = 0;
  spin->MaxValue = 50;
  spin->SetText("10");
  spin->OnChange = [&](TObject*) { log.push_back(spin->Text().toStdString()); };
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "75");
  EXPECT_TRUE(log.empty()) << "typed text is not delivered keystroke by keystroke";
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(log, (std::vector<std::string>{"75"}));
  QTest::keyClick(spin, Qt::Key_Return);  // nothing new typed
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(spin->Value(), 75);  // not clamped while the field has the focus

  QTest::mouseClick(other, Qt::LeftButton);  // leaving the field writes the clamped value
  EXPECT_FALSE(spin->hasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"75", "50"}));
  EXPECT_EQ(spin->Text(), "50");
}

TEST_F(ControlsTest, SpinValueIsTheDeliveredTextUntilTypedTextIsDelivered) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->MinValue = 0;
  spin->MaxValue = 50;
  spin->SetText("10");
  spin->OnChange = [&](TObject*) { log.push_back(std::to_string(spin->Value())); };
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "7");
  EXPECT_EQ(spin->Text(), "7");
  EXPECT_EQ(spin->Value(), 10) << "what another handler reads while the field is being edited";
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(spin->Value(), 7);

  // An arrow steps from the number shown; landing on the typed text still delivers it.
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "50");
  EXPECT_EQ(spin->Value(), 7);
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxUp));  // 51: 50
  EXPECT_EQ(spin->Value(), 50);
  EXPECT_EQ(log, (std::vector<std::string>{"7", "50"}));
}

TEST_F(ControlsTest, SpinRefusesLettersOutsideTheIntegerForms) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  spin->SetText("");
  spin->setFocus();
  QTest::keyClicks(spin, "1g-");
  EXPECT_EQ(spin->Text(), "1-");
}

// ---------------------------------------------------------------------------------------------
// Combo box

TEST_F(ControlsTest, ComboItemsAreReplacedInPlaceOrAppendedAndKeepTheOtherSelection) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  combo->SetItem(0, "a");  // append to an empty list
  combo->SetItem(1, "b");
  combo->SetItem(2, "c");
  EXPECT_THROW(combo->SetItem(4, "e"), std::out_of_range);
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "b");
  combo->SetItem(2, "C");  // another item: the selection stays
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "b");
  combo->SetItem(1, "B");  // the selected item: no item is selected, the field keeps its text
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "b");
  EXPECT_EQ(combo->ItemCount(), 3);
  EXPECT_EQ(combo->Item(0), "a");
  EXPECT_EQ(combo->Item(1), "B");
  EXPECT_EQ(combo->Item(2), "C");
  combo->SetItemIndex(2);
  combo->SetText("written by the program, wider than the field");
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "the field shows the text's beginning";
  EXPECT_EQ(changes, 0) << "program writes into a combo box raise nothing";
}

TEST_F(ControlsTest, ComboPickingAnItemRaisesChangeWithItsIndexAndText) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  for (int i = 0; i < 3; ++i) combo->SetItem(i, QString("item %1").arg(i));
  combo->OnChange = [&](TObject*) {
    log.push_back(std::to_string(combo->ItemIndex()) + ":" + combo->Text().toStdString());
  };
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible());
  const QRect item2 = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item2.center());
  EXPECT_EQ(log, (std::vector<std::string>{"2:item 2"}));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(item2.height(), 13);
}

TEST_F(ControlsTest, ComboTypingSelectsNoItemAndRaisesChangeAtEveryEdit) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  combo->SetItem(0, "English");
  combo->SetItem(1, "Deutsch");
  combo->SetItemIndex(0);
  combo->OnChange = [&](TObject*) {
    log.push_back(std::to_string(combo->ItemIndex()) + ":" + combo->Text().toStdString());
  };
  combo->lineEdit()->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "De");
  EXPECT_EQ(log, (std::vector<std::string>{"-1:D", "-1:De"}));
  EXPECT_EQ(combo->ItemCount(), 2) << "typed text is never inserted as an item";
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->ItemCount(), 2);
  EXPECT_EQ(combo->Text(), "De") << "no completion of typed text";
}

TEST_F(ControlsTest, ComboShowsItsListAndItemsToScreenReaders) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  combo->setAccessibleName("language");
  for (const char* item : {"Français", "English", "Deutsch"}) {
    combo->SetItem(combo->ItemCount(), QString::fromUtf8(item));
  }
  const std::vector<std::string> names = {"Français", "English", "Deutsch"};
  AccessibleItems items = walkAccessibleList(combo);
  EXPECT_EQ(items.names, names);
  EXPECT_EQ(items.selectedCount, 0);

  combo->SetItemIndex(2);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
  EXPECT_EQ(box->text(QAccessible::Name), "language");
  EXPECT_EQ(box->text(QAccessible::Value), "Deutsch");
  items = walkAccessibleList(combo);
  EXPECT_EQ(items.selected, 2);  // "Deutsch, 3 of 3"
  EXPECT_EQ(items.selectedCount, 1);

  // Picking with the mouse, typing and renaming the selected item keep the tree in step.
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(0, 0)).center());
  EXPECT_EQ(walkAccessibleList(combo).selected, 0);
  combo->lineEdit()->setFocus();
  QTest::keyClicks(combo->lineEdit(), "x");
  EXPECT_EQ(walkAccessibleList(combo).selectedCount, 0);
  combo->SetItemIndex(1);
  combo->SetItem(1, "Englisch");
  items = walkAccessibleList(combo);
  EXPECT_EQ(items.names[1], "Englisch");
  EXPECT_EQ(items.selectedCount, 0);
}

// The open list as a screen reader follows it: the highlighted item is the one focused and
// selected, however often the reader walks the tree from the box; closing the list marks the
// selected item again, the one picked by Enter or the one kept by Escape.
TEST_F(ControlsTest, ComboOpenListMarksTheHighlightedItemAsTheArrowKeysMoveIt) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  for (const char* item :
       {"Single-phase", "Two-phase", "Three-phase 3 wire", "Three-phase 4 wire"}) {
    combo->SetItem(combo->ItemCount(), QString::fromUtf8(item));
  }
  combo->SetItemIndex(3);
  combo->lineEdit()->setFocus();
  struct Walk {
    std::vector<Qt::Key> keys;
    Qt::Key close;
    int itemIndexAfter;
  };
  const std::vector<Walk> walks = {
      {{Qt::Key_Up, Qt::Key_Up}, Qt::Key_Escape, 3},
      {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, Qt::Key_Return, 1},
      {{Qt::Key_Down, Qt::Key_Down}, Qt::Key_Escape, 1},
  };
  for (const Walk& walk : walks) {
    int highlighted = combo->ItemIndex();
    QTest::keyClick(combo->lineEdit(), Qt::Key_F4);
    ASSERT_TRUE(combo->view()->isVisible()) << "F4 opens the list";
    for (const Qt::Key key : walk.keys) {
      QTest::keyClick(combo->view(), key);
      highlighted = std::clamp(highlighted + (key == Qt::Key_Down ? 1 : -1), 0, 3);
      for (int reading = 0; reading < 2; ++reading) {
        const AccessibleItems items = walkAccessibleList(combo);
        EXPECT_EQ(items.selected, highlighted) << "reading " << reading;
        EXPECT_EQ(items.selectedCount, 1);
        EXPECT_EQ(items.focused, highlighted) << "reading " << reading;
        EXPECT_EQ(items.focusedCount, 1);
      }
    }
    QTest::keyClick(combo->view(), walk.close);
    ASSERT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->ItemIndex(), walk.itemIndexAfter);
    EXPECT_EQ(combo->Text(), combo->Item(walk.itemIndexAfter));
    const AccessibleItems items = walkAccessibleList(combo);
    EXPECT_EQ(items.selected, walk.itemIndexAfter);
    EXPECT_EQ(items.selectedCount, 1);
    EXPECT_EQ(items.focused, walk.itemIndexAfter);
  }
}

// What the pointer resting on the box's field shows.
QString hoverText(TComboBox* combo) {
  QToolTip::hideText();
  QLineEdit* field = combo->lineEdit();
  QHelpEvent hover(QEvent::ToolTip, field->rect().center(),
                   field->mapToGlobal(field->rect().center()));
  QApplication::instance()->notify(field, &hover);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ControlsTest, ComboTooltipIsItsHintOrElseItsWholeText) {
  auto* combo = add<TComboBox>(0, 0, 145, 21);
  combo->SetItem(0, "Versionen 1.4 oder frühere und noch etwas mehr");
  EXPECT_EQ(hoverText(combo), "") << "no text, no tooltip";
  combo->SetItemIndex(0);
  EXPECT_EQ(hoverText(combo), "Versionen 1.4 oder frühere und noch etwas mehr");
  EXPECT_EQ(combo->Hint(), "") << "the text is shown, not made the box's hint";
  combo->SetHint("language");
  EXPECT_EQ(hoverText(combo), "language");
}

// ---------------------------------------------------------------------------------------------
// Check box, button, scroll bar, progress bar

TEST_F(ControlsTest, CheckBoxClickTogglesBeforeRaisingClick) {
  auto* box = add<TCheckBox>(0, 0, 81, 17);
  box->SetCaption("URMS");
  box->OnClick = [&](TObject*) { log.push_back(box->Checked() ? "ticked" : "clear"); };
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(log, (std::vector<std::string>{"ticked", "clear"}));
}

TEST_F(ControlsTest, ButtonClickByMouseSpaceAndEnter) {
  auto* button = add<TButton>(0, 0, 99, 25);
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  QTest::mouseClick(button, Qt::LeftButton);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Space);
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(clicks, 4);
  QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);  // not a press of the button
  EXPECT_EQ(clicks, 4);
}

TEST_F(ControlsTest, ScrollBarRaisesChangeOnlyWhenThePositionChanges) {
  auto* bar = add<TScrollBar>(0, 0, 233, 16);
  bar->OnChange = [&](TObject*) { log.push_back(std::to_string(bar->Position())); };
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);     // small step
  QTest::keyClick(bar, Qt::Key_PageDown);  // large step
  QTest::keyClick(bar, Qt::Key_End);
  QTest::keyClick(bar, Qt::Key_Right);  // at the end: no change, no event
  bar->SetPosition(100);                // program write of the same position: nothing
  bar->SetPosition(250);                // clamped to 100: nothing
  bar->SetPosition(40);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "11", "100", "40"}));
  EXPECT_EQ(bar->pageStep(), 10);
}

TEST_F(ControlsTest, ScrollBarArrowButtonMovesByOne) {
  auto* bar = add<TScrollBar>(0, 0, 233, 16);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(226, 8));  // the right arrow
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, TagsAndHintsBelongToEveryControl) {
  auto* label = add<TLabel>(0, 0, 50, 13);
  label->Tag = -2;
  label->SetHint("language");
  EXPECT_EQ(label->Tag, -2);
  EXPECT_EQ(label->toolTip(), "language");
  TForm form;
  EXPECT_EQ(form.Tag, 0);
  form.SetCaption("K306");
  EXPECT_EQ(form.windowTitle(), "K306");
}

TEST_F(ControlsTest, AutoSizedLabelFollowsItsCaptionFromAFixedLeftEdge) {
  auto* label = add<TLabel>(296, 56, 91, 13);
  label->AutoSize = true;
  label->SetCaption("M");
  const int narrow = label->width();
  label->SetCaption("Enregistrements");
  EXPECT_GT(label->width(), narrow);
  EXPECT_EQ(label->x(), 296);
}

TEST_F(ControlsTest, DetachedControlsRunNoHandler) {
  auto* spin = add<TCSpinEdit>(0, 0, 60, 22);
  auto* other = add<TEdit>(0, 40, 60, 22);
  auto* box = add<TCheckBox>(0, 80, 81, 17);
  box->SetCaption("VA");
  spin->MaxValue = 50;
  int runs = 0;
  spin->OnChange = [&](TObject*) { ++runs; };
  box->OnClick = [&](TObject*) { ++runs; };
  spin->setFocus();
  QTest::keyClicks(spin, "99");
  controls::detachHandlers(window.get());
  QTest::mouseClick(other, Qt::LeftButton);  // leaving the field clamps 99 to 50, silently
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(spin->Text(), "50");
  EXPECT_EQ(runs, 0);
}

// ---------------------------------------------------------------------------------------------
// Errors inside handlers

TEST_F(ControlsTest, AnExceptionInAHandlerIsShownInTheErrorBoxAndTheProgramGoesOn) {
  auto* button = add<TButton>(0, 0, 99, 25);
  auto* edit = add<TEdit>(0, 40, 99, 21);
  edit->OnChange = [&](TObject*) { throw std::runtime_error("nested failure"); };
  int after = 0;
  button->OnClick = [&](TObject*) {
    log.push_back("before");
    edit->SetText("x");  // the nested handler throws through this write...
    ++after;             // ...so the rest of the outer handler does not run
  };
  QString caption, text;
  answerNextMessageBox(&caption, &text);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(caption, "calcul K306");
  EXPECT_EQ(text, "nested failure");
  EXPECT_EQ(after, 0);

  edit->OnChange = nullptr;  // the program goes on: the next click runs normally
  edit->SetText("");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "before"}));
}

TEST_F(ControlsTest, AnythingThrownIsShownToo) {
  auto* box = add<TCheckBox>(0, 0, 81, 17);
  box->SetCaption("W");
  box->OnClick = [](TObject*) { throw 42; };
  QString caption, text;
  answerNextMessageBox(&caption, &text);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(caption, "calcul K306");
  EXPECT_FALSE(text.isEmpty());
  EXPECT_TRUE(box->Checked());
}

}  // namespace
