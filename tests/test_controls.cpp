// The control models' event rules on controls of their own, without any toolkit, and the one
// vocabulary of user actions that every front end hands them. Part of the form's tests program:
// the same source runs on Linux, on Windows and in WebAssembly.
#include "form/actions.h"
#include "form/controls.h"
#include "form/table.h"
#include "lang/language.h"

#include "recording_peer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void TearDown() override { form::replaceErrorHandler(nullptr); }
  // Handler traces in the order they run; some tests also hand it to a RecordingPeer so the peer's
  // writes and the handlers' lines interleave in one sequence.
  std::vector<std::string> log;
  // What the attached peers were told, one string per write, such as "s: text 50"; tests clear it
  // after attach so that the writes attach makes at the start do not count.
  std::vector<std::string> shown;
};

// SetText runs OnChange before it returns ("change:abc" is logged before "returned"), and writing
// the same text again raises nothing; the peer still ends up holding the text.
TEST_F(ControlsTest, EditProgramWriteRunsChangeNestedAndOnlyWhenTextDiffers) {
  TEdit edit("e");
  RecordingPeer peer("e", &shown);
  edit.attach(&peer);
  // The handler already reads the new text through edit.Text(), so the text is stored before
  // OnChange runs.
  edit.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &edit);
    log.push_back("change:" + edit.Text());
  };
  edit.SetText("abc");
  log.push_back("returned");
  edit.SetText("abc");  // same text: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"change:abc", "returned"}));
  EXPECT_EQ(peer.text, "abc");
}

// edited() is the user typing: OnChange runs once for each text that differs from the last one, so
// "1", "12", "1" are logged and the final repeated "1" adds nothing. What the user typed is never
// written back to the peer.
TEST_F(ControlsTest, EditUserEditsRunChangeWithoutBeingShownBack) {
  TEdit edit("e");
  RecordingPeer peer("e", &shown);
  edit.attach(&peer);
  shown.clear();
  edit.OnChange = [&](TObject*) { log.push_back(edit.Text()); };
  for (const char* typed : {"1", "12", "1", "1"}) edit.edited(typed);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "12", "1"}));
  EXPECT_TRUE(shown.empty());
}

// Both peers write into log, so the expected sequence shows the second field's peer write and its
// OnChange both happening between "first in" and "first out", inside the first handler.
TEST_F(ControlsTest, NestedWritesRunInsideTheWriteThatCausesThem) {
  TEdit first("first");
  TEdit second("second");
  RecordingPeer firstPeer("first", &log);
  RecordingPeer secondPeer("second", &log);
  first.attach(&firstPeer);
  second.attach(&secondPeer);
  // Drops what attach wrote to the peers, so only the writes caused by edited("a") are compared.
  log.clear();
  first.OnChange = [&](TObject*) {
    log.push_back("first in");
    second.SetText(first.Text() + "!");
    log.push_back("first out");
  };
  second.OnChange = [&](TObject*) { log.push_back("second " + second.Text()); };
  first.edited("a");
  EXPECT_EQ(log,
            (std::vector<std::string>{"first in", "second: text a!", "second a!", "first out"}));
}

// Value() parses the text with leading spaces, a sign, and "$", "x" or "0x"/"0X" hex prefixes,
// across the full int range. A text outside MinValue..MaxValue, such as 2000 with a maximum of
// 900, is read as it stands.
TEST_F(ControlsTest, SpinValueReadsTheIntegerRuleWithoutClamping) {
  struct Case {
    const char* text;
    int expected;
  };
  // The literal 2147483648 does not fit in an int, so the int minimum is spelled -2147483647 - 1.
  const Case cases[] = {
      {"2000", 2000}, {"  42", 42},
      {"-7", -7},     {"+8", 8},
      {"$1F", 31},    {"x10", 16},
      {"0X1a", 26},   {"2147483647", 2147483647},
      {"0", 0},       {"-2147483648", -2147483647 - 1},
  };
  TCSpinEdit spin("s");
  spin.MinValue = 1;
  spin.MaxValue = 900;
  int changes = 0;
  spin.OnChange = [&](TObject*) { ++changes; };
  for (const Case& c : cases) {
    spin.SetText(c.text);
    // changes is reset after SetText so the count covers only Value(). Reading a readable text
    // raises nothing and leaves the text exactly as written.
    changes = 0;
    EXPECT_EQ(spin.Value(), c.expected) << c.text;
    EXPECT_EQ(changes, 0) << c.text;
    EXPECT_EQ(spin.Text(), c.text);
  }
}

// For each unreadable text, Value() returns MinValue (1), writes "1" into the text and the peer,
// and runs OnChange exactly once while the read is still in progress.
TEST_F(ControlsTest, SpinUnreadableTextBecomesMinValueWithOneNestedChange) {
  TCSpinEdit spin("s");
  RecordingPeer peer("s", &shown);
  spin.attach(&peer);
  spin.MinValue = 1;
  spin.MaxValue = 900;
  for (const char* text : {"", "-", "+", "12a", "1 2", "0x", "2147483648", "3 "}) {
    // Each case starts from the readable text "5", so it does not depend on what the previous case
    // left behind.
    spin.SetText("5");
    spin.SetText(text);
    std::vector<std::string> seen;
    bool reading = false;
    // The handler is installed after both SetText calls, so only the write made by Value() is
    // recorded; the reading flag shows that the handler runs before Value() returns.
    spin.OnChange = [&](TObject*) {
      EXPECT_TRUE(reading) << text;  // runs inside the read
      seen.push_back(spin.Text());
    };
    reading = true;
    EXPECT_EQ(spin.Value(), 1) << text;
    reading = false;
    EXPECT_EQ(seen, std::vector<std::string>{"1"}) << text;
    EXPECT_EQ(spin.Text(), "1") << text;
    EXPECT_EQ(peer.text, "1") << text;
    // The handler captures seen and reading, which are locals of this iteration. It must be
    // removed before the next iteration's SetText calls, or they would run it with those locals
    // gone.
    spin.OnChange = nullptr;
  }
}

// What Value() would read, read without writing: an unreadable text counts as MinValue and stays;
// typed text not yet delivered does not count.
TEST_F(ControlsTest, SpinDeliveredValueReadsWithoutWriting) {
  TCSpinEdit spin("s");
  RecordingPeer peer("s", &shown);
  spin.attach(&peer);
  spin.MinValue = 1;
  spin.MaxValue = 900;
  int changes = 0;
  spin.OnChange = [&](TObject*) { ++changes; };
  const std::pair<const char*, int> cases[] = {{"60", 60}, {"$3C", 60}, {"2000", 2000},
                                               {"", 1},    {"12a", 1},  {"2147483648", 1}};
  for (const auto& [text, expected] : cases) {
    spin.SetText(text);
    changes = 0;
    // Records how many peer writes there were before the read, so the check below proves that
    // deliveredValue() writes nothing to the peer.
    const std::size_t writes = shown.size();
    EXPECT_EQ(spin.deliveredValue(), expected) << text;
    EXPECT_EQ(spin.Text(), text);
    EXPECT_EQ(changes, 0) << text;
    EXPECT_EQ(shown.size(), writes) << text;
  }
  spin.SetText("5");
  // The typed "7" changes Text(), but deliveredValue() keeps reading the delivered "5" until
  // editingEnded() delivers the typed text.
  spin.edited("7");
  EXPECT_EQ(spin.deliveredValue(), 5);
  spin.editingEnded();
  EXPECT_EQ(spin.deliveredValue(), 7);
}

// SetValue clamps into MinValue..MaxValue: 75 becomes 50 and -3 becomes 0. When the bounds are
// equal nothing is clamped, so 1234 is kept. A 64-bit value past the int range is written as
// 2147483647.
TEST_F(ControlsTest, SpinValueWriteClampsUnlessTheBoundsAreEqual) {
  TCSpinEdit spin("s");
  spin.MinValue = 0;
  spin.MaxValue = 50;
  spin.SetValue(75);
  EXPECT_EQ(spin.Text(), "50");
  spin.SetValue(-3);
  EXPECT_EQ(spin.Text(), "0");
  spin.MinValue = spin.MaxValue = 7;
  spin.SetValue(1234);
  EXPECT_EQ(spin.Text(), "1234");
  spin.SetValue(std::int64_t{1} << 40);
  EXPECT_EQ(spin.Text(), "2147483647");
}

// A step moves from the current value and stays within the bounds. From 2: +1 gives 3; the next +1
// would give 4 and stays 3, raising nothing; -1 gives 2, then 1; the next -1 would give 0 and
// stays 1; +1 gives 2.
TEST_F(ControlsTest, SpinStepsStopAtTheBoundsSilently) {
  TCSpinEdit spin("s");
  RecordingPeer peer("s", &shown);
  spin.attach(&peer);
  spin.MinValue = 1;
  spin.MaxValue = 3;
  spin.SetText("2");
  spin.OnChange = [&](TObject*) { log.push_back(spin.Text()); };
  for (const int steps : {1, 1, -1, -1, -1, 1}) spin.stepped(steps);  // 4 and 0 clamp: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "1", "2"}));
  EXPECT_EQ(peer.text, "2");
}

// Typing into a spin is held back until editingEnded(). Then OnChange runs with the typed "75",
// and the clamped "50" is written, which raises a second change.
TEST_F(ControlsTest, SpinTypedTextArrivesClampedWhenEditingEnds) {
  TCSpinEdit spin("s");
  RecordingPeer peer("s", &shown);
  spin.attach(&peer);
  spin.MinValue = 0;
  spin.MaxValue = 50;
  spin.SetText("10");
  spin.OnChange = [&](TObject*) { log.push_back(spin.Text()); };
  // Only writes made after typing are compared, so what attach and SetText("10") wrote is dropped.
  shown.clear();
  spin.edited("7");
  spin.edited("75");
  EXPECT_TRUE(log.empty()) << "typed text is not delivered keystroke by keystroke";
  spin.editingEnded();  // delivers, then writes the clamped value
  EXPECT_EQ(log, (std::vector<std::string>{"75", "50"}));
  EXPECT_EQ(spin.Text(), "50");
  EXPECT_EQ(peer.text, "50");
  EXPECT_EQ(shown, (std::vector<std::string>{"s: text 50"}))
      << "the typed text is the user's: only the clamped value is shown back";
  spin.editingEnded();  // nothing new typed
  EXPECT_EQ(log.size(), 2u);

  // 30 lies inside 0..50, so delivering it needs no clamping write and raises only one change.
  spin.edited("30");
  spin.editingEnded();
  EXPECT_EQ(log, (std::vector<std::string>{"75", "50", "30"}));
}

TEST_F(ControlsTest, SpinValueIsTheDeliveredTextUntilTypedTextIsDelivered) {
  TCSpinEdit spin("s");
  spin.MinValue = 0;
  spin.MaxValue = 50;
  spin.SetText("10");
  // The handler logs Value(), so the log shows what handlers read at the moment of delivery.
  spin.OnChange = [&](TObject*) { log.push_back(std::to_string(spin.Value())); };
  spin.edited("7");
  EXPECT_EQ(spin.Text(), "7");
  EXPECT_EQ(spin.Value(), 10) << "what another handler reads while the field is being edited";
  spin.editingEnded();
  EXPECT_EQ(spin.Value(), 7);

  // A step first delivers the typed text, then steps from it (51: 50, no second change).
  spin.edited("50");
  EXPECT_EQ(spin.Value(), 7);
  // The step first delivers the typed "50", which is a change and is logged. It then steps to 51,
  // clamped to 50; that equals the delivered value, so there is no second change.
  spin.stepped(1);  // 51: 50
  EXPECT_EQ(spin.Value(), 50);
  EXPECT_EQ(log, (std::vector<std::string>{"7", "50"}));
}

// SetItem with an index equal to the item count appends. An index past that, such as 4 on three
// items, or a negative one throws std::out_of_range. Rewriting the selected item clears the
// selection but keeps the field's text. No program write here raises OnChange.
TEST_F(ControlsTest, ComboProgramWritesRaiseNothing) {
  TComboBox combo("c");
  RecordingPeer peer("c", &shown);
  combo.attach(&peer);
  int changes = 0;
  combo.OnChange = [&](TObject*) { ++changes; };
  combo.SetItem(0, "a");  // append to an empty list
  combo.SetItem(1, "b");
  combo.SetItem(2, "c");
  EXPECT_THROW(combo.SetItem(4, "e"), std::out_of_range);
  EXPECT_THROW(combo.SetItem(-1, "e"), std::out_of_range);
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), "b");
  EXPECT_EQ(peer.selection, 1);
  combo.SetItem(2, "C");  // another item: the selection stays
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.Text(), "b");
  combo.SetItem(1, "B");  // the selected item: no item is selected, the field keeps its text
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(peer.selection, -1);
  EXPECT_EQ(combo.Text(), "b");
  EXPECT_EQ(peer.text, "b");
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"a", "B", "C"}));
  EXPECT_EQ(peer.items, combo.Items());
  // With three items, 7 selects nothing, and ItemIndex reads -1.
  combo.SetItemIndex(7);  // outside the list: none
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetItemIndex(2);
  combo.SetText("written by the program");
  EXPECT_EQ(peer.text, "written by the program");
  EXPECT_EQ(changes, 0) << "program writes into a combo box raise nothing";
}

// picked() and edited() are user actions, and each one raises OnChange after ItemIndex and Text
// are updated. Typing sets the index to -1, and picking 3 in a three-item list raises nothing.
TEST_F(ControlsTest, ComboPicksAndEditsRaiseChangeWithTheirIndexAndText) {
  TComboBox combo("c");
  RecordingPeer peer("c", &shown);
  combo.attach(&peer);
  for (int i = 0; i < 3; ++i) combo.SetItem(i, "item " + std::to_string(i));
  combo.SetItemIndex(0);
  // Drops the writes from attach, SetItem and SetItemIndex, so the final check covers only the
  // user actions.
  shown.clear();
  combo.OnChange = [&](TObject*) {
    log.push_back(std::to_string(combo.ItemIndex()) + ":" + combo.Text());
  };
  combo.picked(2);
  combo.edited("D");
  combo.edited("De");
  combo.picked(3);  // no such item: nothing
  combo.picked(0);
  EXPECT_EQ(log, (std::vector<std::string>{"2:item 2", "-1:D", "-1:De", "0:item 0"}));
  EXPECT_EQ(combo.ItemCount(), 3) << "typed text is never inserted as an item";
  EXPECT_TRUE(shown.empty()) << "what the user did is not shown back";
}

// toggled() stores Checked before OnClick runs, so the handler reads the new state. SetChecked
// from the program raises nothing.
TEST_F(ControlsTest, CheckBoxTogglesBeforeRaisingClick) {
  TCheckBox box("b");
  box.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &box);
    log.push_back(box.Checked() ? "ticked" : "clear");
  };
  box.toggled(true);
  box.toggled(false);
  box.SetChecked(true);  // the layout's state: nothing raised
  EXPECT_EQ(log, (std::vector<std::string>{"ticked", "clear"}));
}

TEST_F(ControlsTest, ScrollBarRaisesChangeOnlyWhenThePositionChanges) {
  TScrollBar bar("b");
  RecordingPeer peer("b", &shown);
  bar.attach(&peer);
  bar.OnChange = [&](TObject*) { log.push_back(std::to_string(bar.Position())); };
  // The repeated 100 raises nothing, and 300 ends at 100, the end of the bar's range here, which
  // is again no change. Unlike a combo box, program writes with SetPosition do raise OnChange when
  // the position moves (40, then -5 clamped to 0).
  for (const int position : {1, 11, 100, 100, 300}) bar.moved(position);
  bar.SetPosition(100);  // program write of the same position: nothing
  bar.SetPosition(250);  // clamped to 100: nothing
  bar.SetPosition(40);
  bar.SetPosition(-5);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "11", "100", "40", "0"}));
  EXPECT_EQ(peer.position, 0);
}

// Traced from the log: a step is 1 and a page is 10. 0+1 is 1; two pages give 21; -3 gives 18;
// twenty pages end at 100; -1 page gives 90; the huge negative page count ends at 0; and the final
// step, already at 0, raises nothing.
TEST_F(ControlsTest, ScrollBarStepsAndPagesMoveFromItsPositionWithinItsRange) {
  TScrollBar bar("sb");
  RecordingPeer peer("sb", &shown);
  bar.attach(&peer);
  bar.OnChange = [&](TObject*) { log.push_back(std::to_string(bar.Position())); };
  bar.stepped(1);
  bar.paged(2);
  bar.stepped(-3);
  bar.paged(20);   // 118: the end
  bar.stepped(1);  // already there: nothing
  bar.paged(-1);
  bar.paged(-2147483647);  // far past the start, without overflow
  bar.stepped(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "21", "18", "100", "90", "0"}));
  EXPECT_EQ(bar.Position(), 0);
}

// acceptsTyping is a static check on text that is still being typed. Empty text and hex letters
// such as "abc" pass, but "g", decimals, units, multibyte characters and a leading tab are
// refused, even though surrounding spaces are allowed.
TEST(SpinTyping, OneGrammarForEveryFrontEnd) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"", true},     {"60", true},        {"-5", true},        {" 12 ", true},
      {"+7", true},   {"$3C", true},       {"0x3C", true},      {"0XfF", true},
      {"abc", true},  {"1.5", false},      {"12,5", false},     {"60s", false},
      {"g", false},   {"\xc3\xa9", false}, {"\xd9\xa3", false},  // Arabic-Indic digit three
      {"\t1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TCSpinEdit::acceptsTyping(c.typed), c.accepted) << c.typed;
}

// What typing or pasting leaves in a field: every character the user sees, none that shows
// nothing or acts on the text around it.
TEST(EditTyping, ControlAndInvisibleFormatCharactersAreDropped) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Each case pairs raw input with the text kept. Visible multibyte characters, a combining mark
  // and a lone invalid byte pass through unchanged, so the filter drops characters by kind rather
  // than keeping only ASCII.
  const Case cases[] = {
      {"31/12/05 23:59:59", "31/12/05 23:59:59"},
      {"31\t12\n05\r23", "31120523"},  // tab, line feed, carriage return
      {"\x01\x1b[2J\x7f", "[2J"},      // C0 controls, escape, DEL
      {"31\xc2\x9b"
       "12",
       "3112"},  // C1 control U+009B
      {"\xe2\x80\xae"
       "50/21/13",
       "50/21/13"},                                      // right-to-left override U+202E
      {"31\xe2\x80\x8b/12\xe2\x81\xa6/05", "31/12/05"},  // zero-width space, bidi isolate
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9"
       "c",
       "abc"},  // line and paragraph separators
      {"31\xe2\x86\x92"
       "12\xf0\x9f\x98\x80"
       "05",
       "31\xe2\x86\x92"
       "12\xf0\x9f\x98\x80"
       "05"},
      {"e\xcc\x81t\xc3\xa9", "e\xcc\x81t\xc3\xa9"},  // a combining accent stays with its letter
      {"01\xff/02", "01\xff/02"},                    // a stray byte is not a control
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TEdit::typeable(c.typed), c.kept) << c.typed;
}

// ScopedErrorHandler installs a handler for its lifetime and restores the previous one when it is
// destroyed. runUserEvent catches the throw and passes its message to whichever handler is
// current, so "first" goes to inner and "second", thrown after inner's scope has ended, goes to
// outer.
TEST(ErrorHandler, AScopedHandlerPutsTheOneBeforeBack) {
  std::vector<std::string> outer;
  std::vector<std::string> inner;
  form::ScopedErrorHandler keepOuter([&](const std::string& m) { outer.push_back(m); });
  {
    form::ScopedErrorHandler keepInner([&](const std::string& m) { inner.push_back(m); });
    form::runUserEvent([] { throw std::runtime_error("first"); });
  }
  form::runUserEvent([] { throw std::runtime_error("second"); });
  EXPECT_EQ(inner, std::vector<std::string>{"first"});
  EXPECT_EQ(outer, std::vector<std::string>{"second"});
}

// ---------------------------------------------------------------------------------------------
// The vocabulary of user actions

TEST(Actions, NamesReadBackAndUnknownNamesAreNone) {
  for (const form::Action action :
       {form::Action::Toggle, form::Action::Edit, form::Action::Pick, form::Action::Step,
        form::Action::Page, form::Action::EndEditing, form::Action::Move, form::Action::Press}) {
    EXPECT_FALSE(form::actionName(action).empty());
    EXPECT_EQ(form::actionNamed(form::actionName(action)), action) << form::actionName(action);
  }
  EXPECT_EQ(form::actionNamed("Toggle"), std::nullopt);
  EXPECT_EQ(form::actionNamed(""), std::nullopt);
  EXPECT_EQ(form::actionNamed("end editing"), std::nullopt);
}

// Each action reaches the entry point of the kinds that have it, and no other kind takes it.
TEST(Actions, EachActionReachesItsKindsEntryPointOnly) {
  TCheckBox box("c");
  TButton button("b");
  TEdit edit("e");
  TCSpinEdit spin("s");
  TComboBox combo("cb");
  TScrollBar bar("sb");
  TLabel label("l");
  TProgressBar progress("pb");
  std::vector<std::string> heard;
  // hear builds a handler that records a fixed string. It captures heard by reference and what by
  // value, because the argument is a temporary that is gone before the handler runs.
  const auto hear = [&](const std::string& what) {
    return [&heard, what](TObject*) { heard.push_back(what); };
  };
  box.OnClick = hear("click c");
  button.OnClick = hear("click b");
  edit.OnChange = hear("change e");
  spin.OnChange = hear("change s");
  combo.OnChange = hear("change cb");
  bar.OnChange = hear("change sb");
  // With a maximum of 50, the typed "70" is clamped when editing ends.
  spin.MaxValue = 50;
  spin.SetText("10");
  combo.SetItem(0, "a");
  combo.SetItem(1, "b");
  // Drops the change that SetText("10") raised during setup.
  heard.clear();

  using form::Action;
  // deliver returns whether the control's kind takes the action; text goes in the third argument
  // and a count or index in the fourth.
  EXPECT_TRUE(form::deliver(box, Action::Toggle, {}, 1));
  EXPECT_TRUE(box.Checked());
  EXPECT_TRUE(form::deliver(button, Action::Press));
  EXPECT_TRUE(form::deliver(edit, Action::Edit, "x"));
  EXPECT_EQ(edit.Text(), "x");
  // Edit alone raises nothing. EndEditing delivers 70 and then writes 50, which is two changes;
  // Step -1 gives 49 and Page -1 gives 48, one change each, which makes four "change s" entries.
  EXPECT_TRUE(form::deliver(spin, Action::Edit, "70"));
  EXPECT_TRUE(form::deliver(spin, Action::EndEditing));
  EXPECT_EQ(spin.Text(), "50");
  EXPECT_TRUE(form::deliver(spin, Action::Step, {}, -1));
  EXPECT_TRUE(form::deliver(spin, Action::Page, {}, -1));  // one step a page
  EXPECT_EQ(spin.Text(), "48");
  EXPECT_TRUE(form::deliver(combo, Action::Pick, {}, 1));
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_TRUE(form::deliver(combo, Action::Edit, "z"));
  EXPECT_EQ(combo.ItemIndex(), -1);
  // Move to 30, then a step to 31, then a page of 10 back to 21.
  EXPECT_TRUE(form::deliver(bar, Action::Move, {}, 30));
  EXPECT_TRUE(form::deliver(bar, Action::Step, {}, 1));
  EXPECT_TRUE(form::deliver(bar, Action::Page, {}, -1));
  EXPECT_EQ(bar.Position(), 21);
  EXPECT_EQ(heard, (std::vector<std::string>{"click c", "click b", "change e", "change s",
                                             "change s", "change s", "change s", "change cb",
                                             "change cb", "change sb", "change sb", "change sb"}));

  heard.clear();
  // Each action that a kind does not take returns false and runs no handler. The label and the
  // progress bar take none of these actions, and the progress bar's Position stays 0.
  EXPECT_FALSE(form::deliver(box, Action::Press));
  EXPECT_FALSE(form::deliver(button, Action::Toggle, {}, 1));
  EXPECT_FALSE(form::deliver(edit, Action::Step, {}, 1));
  EXPECT_FALSE(form::deliver(spin, Action::Pick, {}, 1));
  EXPECT_FALSE(form::deliver(combo, Action::Step, {}, 1));
  EXPECT_FALSE(form::deliver(bar, Action::Edit, "5"));
  EXPECT_FALSE(form::deliver(label, Action::Edit, "5"));
  EXPECT_FALSE(form::deliver(progress, Action::Move, {}, 5));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(progress.Position(), 0);
}

// The Tab key visits the controls in the order the layout numbers them, the used-memory scroll bar
// at its own place (33) so that the keyboard reaches it; never the progress bar (40), the labels
// or the picture.
TEST(ControlTable, TabStopsInTheLayoutsOrder) {
  const std::vector<std::string_view> expected = {
      "cbFrequence",     "cbURMS",         "cbUTHD",
      "cbUCF",           "cbVRMS",         "cbVTHD",
      "cbAKF",           "cbVUNB",         "cbVFLK",
      "cbARMS",          "cbATHD",         "cbACF",
      "cbAUNB",          "cbVKF",          "cbW",
      "cbVAR",           "cbVA",           "cbPF",
      "cbDPF",           "cbTAN",          "cbHarm1",
      "cbHarm2",         "csPINeHarm1low", "csPINeHarm1high",
      "cbHarm1OddOnly",  "cbCABLAGE",      "csPINeHarm2low",
      "csPINeHarm2high", "cbHarm2OddOnly", "csPINePeriode",
      "eDuree",          "EDateDebut",     "eDateFin",
      "sbProportion",    "cbLangue",       "bChangerDeType",
      "eType",           "eNbTrans",       "eNbEcrans",
      "eNbAlarmes",      "bAujourdhuit",   "cbVersion"};
  std::vector<std::string_view> stops;
  // Stops are collected in kControls order, so the expected list also fixes the order of the table
  // itself.
  for (const form::ControlSpec& spec : form::kControls) {
    if (form::isTabStop(spec)) stops.push_back(spec.name);
  }
  EXPECT_EQ(stops, expected);
}

// What a screen reader reads for a control: the label beside it, a name of its own, or its
// caption, each in the language asked for.
TEST(ControlTable, AccessibleNamesInEachLanguage) {
  using lang::Language;
  struct Case {
    const char* control;
    Language language;
    const char* name;
  };
  const Case cases[] = {
      {"eDuree", Language::French,
       "Dur\xC3\xA9"
       "e"},  // its label, lDuree
      {"eDuree", Language::English, "service life"},
      {"csPINePeriode", Language::German, "Periode in Sekunden"},
      {"sbProportion", Language::English, "Full proportion"},
      {"eNbAlarmes", Language::French, "Alarme"},
      {"cbHarm1OddOnly", Language::English, "Harm1 odd only"},  // its caption says "Odd only"
      {"cbHarm2OddOnly", Language::English, "Harm2 odd only"},
      {"cbHarm2OddOnly", Language::German, "Harm2 nur ungerade"},
      {"cbCABLAGE", Language::English, "wiring"},
      {"cbCABLAGE", Language::German, "Verdrahtung"},
      {"csPINeHarm1low", Language::French, "Harm1 rang le plus bas"},
      {"Image1", Language::German, "Telvarine-Logo"},
      {"pbProportion", Language::English, "used memory"},
      {"bChangerDeType", Language::German, "\xC3\x84nderung des Ger\xC3\xA4tetyps"},  // caption
      {"lPeriode", Language::French, "P\xC3\xA9riode en secondes"},
      {"cbURMS", Language::German, "URMS"},  // a quantity's caption, the same in every language
      {"cbHarm1", Language::French, "Harm1"},
  };
  for (const Case& c : cases) {
    const form::ControlSpec* spec = form::findControl(c.control);
    // ASSERT ends the test before *spec could dereference the null pointer that findControl
    // returns for an unknown name.
    ASSERT_NE(spec, nullptr) << c.control;
    EXPECT_EQ(form::accessibleName(*spec, c.language), c.name)
        << c.control << " in " << lang::languageName(c.language);
  }
}

// Every control has a name in every language, and no two controls a user can reach share one: a
// label and the field it names are one thing to a screen reader.
TEST(ControlTable, EveryControlHasANameOfItsOwnInEveryLanguage) {
  for (const lang::LanguageData& language : lang::kLanguages) {
    // Maps each name to the first control that used it; an emplace that fails returns that earlier
    // owner for the message.
    std::map<std::string_view, std::string_view> owners;
    for (const form::ControlSpec& spec : form::kControls) {
      const std::string_view name = form::accessibleName(spec, language.language);
      EXPECT_FALSE(name.empty()) << spec.name << " in " << language.ownName;
      // A label must still have a name, checked above, but it is skipped from the uniqueness check
      // because it shares its name with the field it names.
      if (spec.kind == form::Kind::Label) continue;
      const auto [owner, added] = owners.emplace(name, spec.name);
      EXPECT_TRUE(added) << spec.name << " and " << owner->second << " are both \"" << name
                         << "\" in " << language.ownName;
    }
  }
}

// attach writes the control's text, hint and enabled state to the peer, which is why shown starts
// with three entries before the hint and disable writes. Tag is a plain field and produces no peer
// write.
TEST_F(ControlsTest, TagsHintsAndEnabledStatesBelongToEveryControl) {
  TLabel label("l");
  RecordingPeer peer("l", &shown);
  label.attach(&peer);
  label.Tag = -2;
  label.SetHint("language");
  label.SetEnabled(false);
  EXPECT_EQ(label.Tag, -2);
  EXPECT_EQ(peer.hint, "language");
  EXPECT_FALSE(peer.enabled);
  EXPECT_EQ(shown, (std::vector<std::string>{"l: text ", "l: hint ", "l: enabled",
                                             "l: hint language", "l: disabled"}));
}

// ---------------------------------------------------------------------------------------------
// Errors inside handlers

TEST_F(ControlsTest, AnExceptionInAUserEventGoesToTheErrorHandlerAndTheProgramGoesOn) {
  std::vector<std::string> errors;
  // The handler captures errors, a local of this test; TearDown removes it after the test.
  form::replaceErrorHandler([&](const std::string& message) { errors.push_back(message); });
  TButton button("b");
  TEdit edit("e");
  edit.OnChange = [&](TObject*) { throw std::runtime_error("nested failure"); };
  int after = 0;
  button.OnClick = [&](TObject*) {
    log.push_back("before");
    // The exception thrown by the nested OnChange leaves both SetText and the outer OnClick. It is
    // caught once, where pressed() runs the user event, so errors holds it once.
    edit.SetText("x");  // the nested handler throws through this write...
    ++after;            // ...so the rest of the outer handler does not run
  };
  button.pressed();
  EXPECT_EQ(errors, std::vector<std::string>{"nested failure"});
  EXPECT_EQ(after, 0);

  // The handler is removed before the reset write, so the reset itself does not throw.
  edit.OnChange = nullptr;  // the program goes on: the next press runs normally
  edit.SetText("");
  button.pressed();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "before"}));

  // Anything thrown, from every kind of user event.
  TCheckBox box("c");
  // 42 is not a std::exception, so the handler receives "Unexpected error.". Checked was set
  // before OnClick ran, so it stays true.
  box.OnClick = [](TObject*) { throw 42; };
  box.toggled(true);
  EXPECT_TRUE(box.Checked());
  TCSpinEdit spin("s");
  spin.OnChange = [](TObject*) { throw std::logic_error("spin"); };
  // edited() raises nothing on a spin. editingEnded() and stepped() each raise one change, which
  // is why "spin" appears twice.
  spin.edited("3");
  spin.editingEnded();
  spin.stepped(1);
  TScrollBar bar("sb");
  bar.OnChange = [](TObject*) { throw std::logic_error("bar"); };
  bar.moved(5);
  TComboBox combo("cb");
  combo.OnChange = [](TObject*) { throw std::logic_error("combo"); };
  combo.edited("x");
  EXPECT_EQ(errors, (std::vector<std::string>{"nested failure", "Unexpected error.", "spin", "spin",
                                              "bar", "combo"}));
}

}  // namespace
