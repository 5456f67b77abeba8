// The window's Qt widgets over their models, driven by real key and mouse events on the offscreen
// platform: what the user does reaches the model's entry points, what the model shows reaches the
// widget, and the program's own writes never come back as the user's. The rules themselves are
// tested without any toolkit in test_form.cpp.
#include "qt/combobox.h"
#include "qt_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A shown, active window holding the widgets under test, so that focus and clicks behave.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // A widget of type Widget showing `model`, attached to it.
  template <class Widget, class Model>
  Widget* add(Model* model, int left, int top, int width, int height) {
    auto* widget = new Widget(model, window.get());
    widget->setGeometry(left, top, width, height);
    widget->show();
    widget->attach();
    return widget;
  }
  std::unique_ptr<QWidget> window;
  std::vector<std::string> log;
};

std::string str(const QString& text) { return text.toStdString(); }

// ---------------------------------------------------------------------------------------------
// Edit, check box, button

TEST_F(ControlsTest, EditTypingReachesTheModelAtEveryKeystrokeButNotWhenReadOnly) {
  TEdit model("e");
  auto* edit = add<qt::Edit>(&model, 0, 0, 100, 21);
  model.OnChange = [&](TObject*) { log.push_back(model.Text()); };
  edit->setFocus();
  QTest::keyClicks(edit, "12");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "12", "1"}));

  log.clear();
  edit->setReadOnly(true);
  QTest::keyClicks(edit, "9");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(model.Text(), "1");
}

TEST_F(ControlsTest, AProgramWriteIsShownAndRunsChangeOnce) {
  TEdit model("e");
  auto* edit = add<qt::Edit>(&model, 0, 0, 100, 21);
  model.OnChange = [&](TObject*) { log.push_back(str(edit->text())); };
  model.SetText("abc");
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(log, std::vector<std::string>{"abc"}) << "Qt's textChanged is not the user's edit";
}

TEST_F(ControlsTest, CheckBoxClickAndSpaceToggleBeforeTheModelHearsOfIt) {
  TCheckBox model("b");
  model.SetCaption("URMS");
  auto* box = add<qt::CheckBox>(&model, 0, 0, 81, 17);
  EXPECT_EQ(box->text(), "URMS");
  model.OnClick = [&](TObject*) { log.push_back(model.Checked() ? "ticked" : "clear"); };
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(log, (std::vector<std::string>{"ticked", "clear"}));
  model.SetChecked(true);  // the layout's state: shown, nothing raised
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(log.size(), 2u);
}

// A screen reader's toggle action toggles the box without a click: the model hears of it as well.
TEST_F(ControlsTest, CheckBoxToggledByAScreenReaderReachesTheModel) {
  TCheckBox model("b");
  auto* box = add<qt::CheckBox>(&model, 0, 0, 81, 17);
  model.OnClick = [&](TObject*) { log.push_back(model.Checked() ? "ticked" : "clear"); };
  QAccessibleActionInterface* actions =
      QAccessible::queryAccessibleInterface(box)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(model.Checked());
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(log, (std::vector<std::string>{"ticked", "clear"}));
}

// What typing and pasting leave in an editable field: no control or invisible format character,
// the cursor after the last character kept. The program's own writes are shown as they are.
TEST_F(ControlsTest, EditableFieldDropsControlCharactersTypedOrPasted) {
  TEdit model("e");
  auto* edit = add<qt::Edit>(&model, 0, 0, 140, 21);
  edit->setEditable(true);
  model.OnChange = [&](TObject*) { log.push_back(model.Text()); };
  edit->setFocus();
  QTest::keyClicks(edit, "01");
  QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);  // a tab typed into the field
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(0x01)), Qt::NoModifier);
  EXPECT_EQ(edit->text(), "01");
  // A tab, a right-to-left override, U+0001, a zero-width space and a line feed among a date.
  QApplication::clipboard()->setText(
      QString::fromUtf8("/01\t/\u202e05 \x01"
                        "00:00\u200b:00\n"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "01/01/05 00:00:00");
  EXPECT_EQ(edit->cursorPosition(), 17);
  EXPECT_EQ(model.Text(), "01/01/05 00:00:00");
  EXPECT_EQ(log.back(), "01/01/05 00:00:00");
  model.SetText("a\tb");  // the program's own text is shown as it is written
  EXPECT_EQ(edit->text(), "a\tb");
}

TEST_F(ControlsTest, ButtonPressedByMouseSpaceAndEnter) {
  TButton model("b");
  auto* button = add<qt::Button>(&model, 0, 0, 99, 25);
  int clicks = 0;
  model.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &model);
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

TEST_F(ControlsTest, AutoSizedLabelFollowsItsCaptionFromAFixedLeftEdge) {
  TLabel model("l");
  auto* label = add<qt::Label>(&model, 296, 56, 91, 13);
  label->autoSize = true;
  model.SetCaption("M");
  const int narrow = label->width();
  model.SetCaption("Enregistrements");
  EXPECT_EQ(label->text(), "Enregistrements");
  EXPECT_GT(label->width(), narrow);
  EXPECT_EQ(label->x(), 296);
}

TEST_F(ControlsTest, HintsShowOnlyWhereTheLayoutShowsThemAndEnabledStatesAlways) {
  TLabel shows("shows");
  TLabel silent("silent");
  auto* showing = add<qt::Label>(&shows, 0, 0, 50, 13);
  auto* quiet = add<qt::Label>(&silent, 0, 20, 50, 13);
  showing->setShowsHint(true);
  shows.SetHint("language");
  silent.SetHint("language");
  silent.SetEnabled(false);
  EXPECT_EQ(showing->toolTip(), "language");
  EXPECT_EQ(quiet->toolTip(), "");
  EXPECT_FALSE(quiet->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Spin edit

TEST_F(ControlsTest, SpinTypedTextArrivesOnEnterOrFocusLossClamped) {
  TCSpinEdit model("s");
  model.MinValue = 0;
  model.MaxValue = 50;
  model.SetText("10");
  auto* spin = add<qt::SpinEdit>(&model, 0, 0, 60, 22);
  TEdit otherModel("o");
  auto* other = add<qt::Edit>(&otherModel, 0, 40, 60, 22);
  EXPECT_EQ(spin->text(), "10");
  EXPECT_EQ(spin->minimum(), 0);
  EXPECT_EQ(spin->maximum(), 50);
  model.OnChange = [&](TObject*) { log.push_back(model.Text()); };
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "75");
  EXPECT_EQ(model.Text(), "75") << "every keystroke reaches the model";
  EXPECT_TRUE(log.empty()) << "typed text is not delivered keystroke by keystroke";
  QTest::keyClick(spin, Qt::Key_Return);  // delivers, then writes the clamped value
  EXPECT_EQ(log, (std::vector<std::string>{"75", "50"}));
  EXPECT_EQ(spin->text(), "50");

  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "-3");
  QTest::mouseClick(other, Qt::LeftButton);  // leaving the field delivers too
  EXPECT_FALSE(spin->hasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"75", "50", "-3", "0"}));
  EXPECT_EQ(spin->text(), "0");
  window.reset();  // the widgets go before their models, which live on this stack
}

TEST_F(ControlsTest, SpinArrowsKeysAndWheelStepTheModel) {
  TCSpinEdit model("s");
  model.MinValue = 1;
  model.MaxValue = 900;
  model.Increment = 2;
  model.SetText("5");
  auto* spin = add<qt::SpinEdit>(&model, 0, 0, 60, 22);
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxUp));
  EXPECT_EQ(spin->text(), "7");
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_Down);
  QTest::keyClick(spin, Qt::Key_PageUp);  // a page is one Increment too
  EXPECT_EQ(spin->text(), "7");
  turnWheel(window.get(), spin->geometry().center(), 1);
  EXPECT_EQ(spin->text(), "9");
  EXPECT_EQ(model.Text(), "9");
  QTest::mouseClick(spin, Qt::LeftButton, {}, arrowPoint(spin, QStyle::SC_SpinBoxDown));
  EXPECT_EQ(model.Text(), "7");
  window.reset();  // the widgets go before their models, which live on this stack
}

TEST_F(ControlsTest, SpinRefusesLettersOutsideTheIntegerForms) {
  TCSpinEdit model("s");
  auto* spin = add<qt::SpinEdit>(&model, 0, 0, 60, 22);
  spin->setFocus();
  QTest::keyClicks(spin, "1g-$fz");
  EXPECT_EQ(spin->text(), "1-$f");
  EXPECT_EQ(model.Text(), "1-$f");
  window.reset();  // the widgets go before their models, which live on this stack
}

// What a screen reader reads through the value interface: the value the field shows (its minimum
// while the text reads as none), the model's bounds and step; a value it sets is typed and
// delivered, as if the user had typed it and pressed Enter.
TEST_F(ControlsTest, SpinShowsItsValueAndBoundsToScreenReaders) {
  TCSpinEdit model("s");
  model.MinValue = 1;
  model.MaxValue = 900;
  model.SetText("20");
  auto* spin = add<qt::SpinEdit>(&model, 0, 0, 60, 22);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(spin);
  ASSERT_EQ(a->role(), QAccessible::SpinBox);
  QAccessibleValueInterface* value = a->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 20);
  EXPECT_EQ(value->minimumValue().toInt(), 1);
  EXPECT_EQ(value->maximumValue().toInt(), 900);
  EXPECT_EQ(value->minimumStepSize().toInt(), 1);
  EXPECT_EQ(a->text(QAccessible::Value), "20");
  struct Case {
    const char* typed;
    int read;  // what the screen reader reads while the text is not delivered
  };
  for (const Case c : {Case{"$3C", 60}, Case{"2000", 2000}, Case{"", 1}, Case{"-", 1}}) {
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    if (*c.typed == '\0') QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, c.typed);
    EXPECT_EQ(value->currentValue().toInt(), c.read) << c.typed;
  }
  EXPECT_EQ(model.Text(), "-") << "reading the value delivers nothing";
  model.OnChange = [&](TObject*) { log.push_back(model.Text()); };
  value->setCurrentValue(5000);
  EXPECT_EQ(log, (std::vector<std::string>{"5000", "900"})) << "typed, delivered, clamped";
  EXPECT_EQ(value->currentValue().toInt(), 900);
  EXPECT_EQ(spin->text(), "900");
  window.reset();  // the widgets go before their models, which live on this stack
}

// ---------------------------------------------------------------------------------------------
// Combo box

TEST_F(ControlsTest, ComboShowsTheModelsItemsSelectionAndTextAsTheModelHasThem) {
  TComboBox model("c");
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  model.SetItem(0, "a");
  model.SetItem(1, "b");
  model.SetItem(2, "c");
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->lineEdit()->text(), "") << "Qt's first current item does not fill the field";
  model.SetItemIndex(1);
  EXPECT_EQ(combo->lineEdit()->text(), "b");
  EXPECT_EQ(combo->selectedItem(), 1);
  model.SetItem(1, "B");  // the selected item: no item selected, the field keeps its text
  EXPECT_EQ(combo->itemText(1), "B");
  EXPECT_EQ(combo->lineEdit()->text(), "b");
  EXPECT_EQ(combo->selectedItem(), -1);
  model.SetItemIndex(2);
  model.SetText("written by the program, wider than the field");
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "the field shows the text's beginning";

  // A widget attached later shows the same.
  auto* late = add<qt::ComboBox>(&model, 0, 40, 145, 21);
  EXPECT_EQ(late->count(), 3);
  EXPECT_EQ(late->itemText(1), "B");
  EXPECT_EQ(late->selectedItem(), 2);
  EXPECT_EQ(late->lineEdit()->text(), "written by the program, wider than the field");
}

TEST_F(ControlsTest, ComboPickingAnItemReachesTheModelWithItsIndexAndText) {
  TComboBox model("c");
  for (int i = 0; i < 3; ++i) model.SetItem(i, "item " + std::to_string(i));
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  model.OnChange = [&](TObject*) {
    log.push_back(std::to_string(model.ItemIndex()) + ":" + model.Text());
  };
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible());
  const QRect item2 = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item2.center());
  EXPECT_EQ(log, (std::vector<std::string>{"2:item 2"}));
  EXPECT_EQ(item2.height(), 13);
}

TEST_F(ControlsTest, ComboTypingSelectsNoItemAndIsNeitherInsertedNorCompleted) {
  TComboBox model("c");
  model.SetItem(0, "English");
  model.SetItem(1, "Deutsch");
  model.SetItemIndex(0);
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  model.OnChange = [&](TObject*) {
    log.push_back(std::to_string(model.ItemIndex()) + ":" + model.Text());
  };
  combo->lineEdit()->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "De");
  EXPECT_EQ(log, (std::vector<std::string>{"-1:D", "-1:De"}));
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->count(), 2) << "typed text is never inserted as an item";
  EXPECT_EQ(combo->lineEdit()->text(), "De") << "no completion of typed text";
  EXPECT_EQ(model.ItemCount(), 2);
}

TEST_F(ControlsTest, ComboShowsItsListAndItemsToScreenReaders) {
  TComboBox model("c");
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  combo->setAccessibleName("language");
  for (const char* item : {"Français", "English", "Deutsch"})
    model.SetItem(model.ItemCount(), item);
  const std::vector<std::string> names = {"Français", "English", "Deutsch"};
  AccessibleItems items = walkAccessibleList(combo);
  EXPECT_EQ(items.names, names);
  EXPECT_EQ(items.selectedCount, 0);

  model.SetItemIndex(2);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
  EXPECT_EQ(box->text(QAccessible::Name), "language");
  EXPECT_EQ(box->text(QAccessible::Value), "Deutsch");
  items = walkAccessibleList(combo);
  EXPECT_EQ(items.selected, 2);  // "Deutsch, 3 of 3"
  EXPECT_EQ(items.selectedCount, 1);
  EXPECT_EQ(items.focusedCount, 0) << "a closed list has not the focus";

  // Picking with the mouse, typing and renaming the selected item keep the tree in step.
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(0, 0)).center());
  EXPECT_EQ(walkAccessibleList(combo).selected, 0);
  combo->lineEdit()->setFocus();
  QTest::keyClicks(combo->lineEdit(), "x");
  EXPECT_EQ(walkAccessibleList(combo).selectedCount, 0);
  model.SetItemIndex(1);
  model.SetItem(1, "Englisch");
  items = walkAccessibleList(combo);
  EXPECT_EQ(items.names[1], "Englisch");
  EXPECT_EQ(items.selectedCount, 0);
}

// The open list as a screen reader follows it: the highlighted item is the one focused and
// selected, however often the reader walks the tree from the box; closing the list marks the
// selected item again, the one picked by Enter or the one kept by Escape, and no item claims the
// focus any more: the box's field has it.
TEST_F(ControlsTest, ComboOpenListMarksTheHighlightedItemAsTheArrowKeysMoveIt) {
  TComboBox model("c");
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  for (const char* item :
       {"Single-phase", "Two-phase", "Three-phase 3 wire", "Three-phase 4 wire"}) {
    model.SetItem(model.ItemCount(), item);
  }
  model.SetItemIndex(3);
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
    int highlighted = model.ItemIndex();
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
    EXPECT_EQ(model.ItemIndex(), walk.itemIndexAfter);
    EXPECT_EQ(model.Text(), model.Item(walk.itemIndexAfter));
    EXPECT_EQ(combo->lineEdit()->text(), combo->itemText(walk.itemIndexAfter));
    const AccessibleItems items = walkAccessibleList(combo);
    EXPECT_EQ(items.selected, walk.itemIndexAfter);
    EXPECT_EQ(items.selectedCount, 1);
    EXPECT_EQ(items.focusedCount, 0);
    EXPECT_TRUE(combo->lineEdit()->hasFocus());
  }
}

// What the pointer resting on the box's field shows.
QString hoverText(QComboBox* combo) {
  QToolTip::hideText();
  QLineEdit* field = combo->lineEdit();
  QHelpEvent hover(QEvent::ToolTip, field->rect().center(),
                   field->mapToGlobal(field->rect().center()));
  QApplication::instance()->notify(field, &hover);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ControlsTest, ComboTooltipIsItsHintOrElseItsWholeText) {
  TComboBox model("c");
  auto* combo = add<qt::ComboBox>(&model, 0, 0, 145, 21);
  combo->setShowsHint(true);
  model.SetItem(0, "Versionen 1.4 oder frühere und noch etwas mehr");
  EXPECT_EQ(hoverText(combo), "") << "no text, no tooltip";
  model.SetItemIndex(0);
  EXPECT_EQ(hoverText(combo), "Versionen 1.4 oder frühere und noch etwas mehr");
  const int stretch = combo->lineEdit()->font().stretch();
  EXPECT_GE(stretch, 75) << "condensed at most to three quarters";
  EXPECT_LT(stretch, 100) << "a text this long is condensed";
  model.SetHint("language");
  EXPECT_EQ(hoverText(combo), "language");
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

TEST_F(ControlsTest, ScrollBarKeysAndArrowReachTheModelButItsOwnWritesDoNot) {
  TScrollBar model("b");
  auto* bar = add<qt::ScrollBar>(&model, 0, 0, 233, 16);
  model.OnChange = [&](TObject*) { log.push_back(std::to_string(model.Position())); };
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);     // small step, onwards
  QTest::keyClick(bar, Qt::Key_PageDown);  // large step
  QTest::keyClick(bar, Qt::Key_Left);
  QTest::keyClick(bar, Qt::Key_End);
  QTest::keyClick(bar, Qt::Key_Right);  // at the end: no change, no event
  model.SetPosition(40);                // shown, and its one change event is the program's
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(226, 8));  // the right arrow
  EXPECT_EQ(log, (std::vector<std::string>{"1", "11", "10", "100", "40", "41"}));
  EXPECT_EQ(bar->value(), 41);
  EXPECT_EQ(bar->pageStep(), 10);
}

// A progress bar lying over a scroll bar's track catches nothing: a click on the track pages, a
// drag of the thumb moves, a wheel turn steps, as on the scroll bar alone.
TEST_F(ControlsTest, ProgressBarOverAScrollBarLetsClicksDragsAndTheWheelThrough) {
  TScrollBar barModel("b");
  TProgressBar progressModel("p");
  auto* bar = add<qt::ScrollBar>(&barModel, 8, 100, 233, 16);
  auto* progress = add<qt::ProgressBar>(&progressModel, 24, 100, 201, 16);
  progress->markFocusOf(bar);
  progress->raise();
  barModel.OnChange = [&](TObject*) { log.push_back(std::to_string(barModel.Position())); };
  const QPoint onTrack(8 + 180, 100 + 8);
  ASSERT_EQ(window->childAt(onTrack), bar) << "the pointer reaches the scroll bar";
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onTrack);
  EXPECT_EQ(barModel.Position(), 10) << "a click on the track pages towards it";
  // The thumb, dragged 50 pixels on by a real press, moves and release.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->value();
  option.sliderValue = bar->value();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  const QRect thumb =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  const QPoint grip = bar->mapTo(window.get(), thumb.center());
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, grip);
  QTest::mouseMove(window->windowHandle(), grip + QPoint(25, 0));
  QTest::mouseMove(window->windowHandle(), grip + QPoint(50, 0));
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, grip + QPoint(50, 0));
  const int dragged = barModel.Position();
  EXPECT_GT(dragged, 20) << "the thumb follows the pointer";
  turnWheel(window.get(), onTrack, -1);  // towards the user: on
  EXPECT_GT(barModel.Position(), dragged);
  EXPECT_EQ(progress->value(), 0) << "the bar shows what its own model holds";
  EXPECT_EQ(log.front(), "10");
}

// While the scroll bar beneath has the keyboard focus, the bar over it draws the focus mark.
TEST_F(ControlsTest, ProgressBarMarksTheFocusOfTheScrollBarBeneath) {
  TScrollBar barModel("b");
  TProgressBar progressModel("p");
  TEdit otherModel("o");
  auto* other = add<qt::Edit>(&otherModel, 0, 0, 60, 21);
  auto* bar = add<qt::ScrollBar>(&barModel, 8, 100, 233, 16);
  bar->setFocusPolicy(Qt::StrongFocus);
  auto* progress = add<qt::ProgressBar>(&progressModel, 24, 100, 201, 16);
  progress->markFocusOf(bar);
  progress->raise();
  other->setFocus();
  const QImage unfocused = progress->grab().toImage();
  QTest::keyClick(other, Qt::Key_Tab);  // the keyboard moves the focus
  ASSERT_TRUE(bar->hasFocus());
  QApplication::processEvents();
  EXPECT_NE(progress->grab().toImage(), unfocused) << "the focus mark shows";
  QTest::keyClick(bar, Qt::Key_Backtab);
  ASSERT_TRUE(other->hasFocus());
  QApplication::processEvents();
  EXPECT_EQ(progress->grab().toImage(), unfocused) << "and goes with the focus";
}

TEST_F(ControlsTest, ProgressBarShowsThePosition) {
  TProgressBar model("p");
  auto* bar = add<qt::ProgressBar>(&model, 0, 0, 201, 16);
  model.SetPosition(64);
  EXPECT_EQ(bar->value(), 64);
  EXPECT_FALSE(bar->isTextVisible());
  EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
}

// ---------------------------------------------------------------------------------------------

TEST_F(ControlsTest, DetachedWidgetsReachNoModel) {
  TCSpinEdit spinModel("s");
  spinModel.MaxValue = 50;
  TEdit otherModel("o");
  TCheckBox boxModel("b");
  auto* spin = add<qt::SpinEdit>(&spinModel, 0, 0, 60, 22);
  auto* other = add<qt::Edit>(&otherModel, 0, 40, 60, 22);
  auto* box = add<qt::CheckBox>(&boxModel, 0, 80, 81, 17);
  int runs = 0;
  spinModel.OnChange = [&](TObject*) { ++runs; };
  boxModel.OnClick = [&](TObject*) { ++runs; };
  spin->setFocus();
  QTest::keyClicks(spin, "99");
  for (qt::WidgetPeer* peer : std::initializer_list<qt::WidgetPeer*>{spin, other, box}) {
    peer->detach();
  }
  QTest::mouseClick(other, Qt::LeftButton);  // leaving the field
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  spinModel.SetText("7");  // no longer shown
  EXPECT_EQ(spin->text(), "99");
  EXPECT_EQ(runs, 1) << "only the program's own write";
  EXPECT_FALSE(boxModel.Checked());
  window.reset();  // the widgets go before their models, which live on this stack
}

}  // namespace
