// The window's controls as models, without any toolkit: what each control holds (caption or text,
// checked state, items and selection, position, hint, tag) and the event rules the window's
// handlers rely on. A front end (the Qt window, the Win32 window, the web page) shows each model
// through a Peer and reports what the user did through the model's entry points.
//
// Event rules kept here, and nowhere else:
// - a program write of a different text into an edit or a spin edit runs its OnChange at once,
//   nested, before the write returns; writing the text it already has runs nothing;
// - the program's own writes into a combo box (its text, items or item index) raise nothing;
// - a spin edit holds two texts: the one shown, and the one delivered last to OnChange. Typed
//   text is shown at once but delivered only when editing ends (Enter, or the field losing the
//   focus) or an arrow is pressed, so that a number of several digits arrives whole; Value reads
//   the delivered text. Delivering writes a value outside [MinValue, MaxValue] back clamped, and an
//   arrow then steps from the delivered value. A program write runs OnChange when its text differs
//   from either of the two (so a write that lands on typed text still delivers it);
// - events the user raises run through runUserEvent: whatever their handler throws goes to the
//   error handler (the front end's standard error box) and the program goes on. Handlers run by
//   program writes let exceptions pass up to the handler that made the write.
//
// Entry points change the model as the user did and then raise the event; they do not show back
// to the peer what the user already sees (the typed text, the picked item, the toggled box), only
// what the handlers then write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace form {

// The kinds of control the window is made of.
enum class Kind {
  Form,
  Label,
  Image,
  Button,
  CheckBox,
  Edit,
  SpinEdit,
  ComboBox,
  ScrollBar,
  ProgressBar
};

// The toolkit side of one control. The model calls it whenever what the user sees changes; a
// front end implements it for each of its widgets, overriding what its kind shows (the rest does
// nothing). Texts are UTF-8.
class Peer {
 public:
  virtual ~Peer() = default;
  // The caption (window, label, button, check box) or the text (edit, spin edit, combo box field).
  virtual void showText(const std::string&) {}
  virtual void showChecked(bool) {}
  // The whole list of a combo box's items.
  virtual void showItems(const std::vector<std::string>&) {}
  // The selected item of a combo box, -1 for none; the field's text comes through showText.
  virtual void showSelection(int) {}
  // The position of a scroll bar or a progress bar.
  virtual void showPosition(int) {}
  virtual void showHint(const std::string&) {}
  virtual void showEnabled(bool) {}
};

// Runs work started by a user event. Anything it throws is handed to the error handler, with the
// exception's message; the caller goes on.
void runUserEvent(const std::function<void()>& work);

// What shows an error that no handler caught: the front end's standard error box, captioned with
// the application's title. By default the message goes to standard error.
using ErrorHandler = std::function<void(const std::string& message)>;
// Replaces the error handler (nullptr puts the default back); returns the one it replaces.
ErrorHandler replaceErrorHandler(ErrorHandler handler);

// Puts an error handler in force for its own lifetime, then the one before: a front end holds one
// while its window lives.
class ScopedErrorHandler {
 public:
  explicit ScopedErrorHandler(ErrorHandler handler)
      : previous_(replaceErrorHandler(std::move(handler))) {}
  ~ScopedErrorHandler() { replaceErrorHandler(std::move(previous_)); }
  ScopedErrorHandler(const ScopedErrorHandler&) = delete;
  ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

 private:
  ErrorHandler previous_;
};

}  // namespace form

// The root of everything that can raise an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler: it receives the control (or the window) that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// What every control and the window carry: a name, an integer tag (read and written by the
// program only), a hint shown while the pointer rests on the control, and an enabled state.
class TControl : public TObject {
 public:
  TControl(form::Kind kind, std::string name);
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  form::Kind kind() const { return kind_; }
  const std::string& Name() const { return name_; }

  std::int32_t Tag = 0;

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Connects the control to its toolkit side and shows it the whole state at once; nullptr
  // disconnects it (nothing is shown any more).
  void attach(form::Peer* peer);

 protected:
  // The peer in use: a silent one while none is attached.
  form::Peer& peer() const { return *peer_; }
  // Shows the kind's own state (beyond hint and enabled state) to the peer.
  virtual void showState() const {}

 private:
  form::Kind kind_;
  std::string name_;
  std::string hint_;
  bool enabled_ = true;
  form::Peer* peer_;
};

// A control showing one caption or text, written by the program.
class TTextControl : public TControl {
 public:
  using TControl::TControl;

 protected:
  // Stores and shows `text`; false when it was already the text.
  bool writeText(const std::string& text);
  // Stores the text the user's widget already shows, without showing it back; false when it was
  // already the text.
  bool storeText(const std::string& text);
  const std::string& text() const { return text_; }
  void showState() const override;

 private:
  std::string text_;
};

// The window.
class TForm : public TTextControl {
 public:
  explicit TForm(std::string name);
  const std::string& Caption() const { return text(); }
  void SetCaption(const std::string& caption) { writeText(caption); }
};

class TLabel : public TTextControl {
 public:
  explicit TLabel(std::string name);
  const std::string& Caption() const { return text(); }
  void SetCaption(const std::string& caption) { writeText(caption); }
};

// A picture; the front end draws it from its own resources.
class TImage : public TControl {
 public:
  explicit TImage(std::string name);
};

// A click, the space bar or Enter on the focused button raises OnClick.
class TButton : public TTextControl {
 public:
  explicit TButton(std::string name);
  const std::string& Caption() const { return text(); }
  void SetCaption(const std::string& caption) { writeText(caption); }
  TNotifyEvent OnClick;

  // Entry point: the user pressed the button.
  void pressed();
};

// A click of the user toggles the box, then raises OnClick. The program reads the state; only the
// layout sets it.
class TCheckBox : public TTextControl {
 public:
  explicit TCheckBox(std::string name);
  const std::string& Caption() const { return text(); }
  void SetCaption(const std::string& caption) { writeText(caption); }
  bool Checked() const { return checked_; }
  // The layout's state; raises nothing.
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

  // Entry point: the user toggled the box, which now shows `checked`.
  void toggled(bool checked);

 protected:
  void showState() const override;

 private:
  bool checked_ = false;
};

// A one-line text field. User edits and program writes of a different text both run OnChange.
class TEdit : public TTextControl {
 public:
  explicit TEdit(std::string name);
  const std::string& Text() const { return text(); }
  void SetText(const std::string& text);
  TNotifyEvent OnChange;

  // What typing or pasting leaves in a field that the user may edit: `typed` without the characters
  // that show nothing or act on the text around them (C0 and C1 controls, line and paragraph
  // separators, the invisible format characters such as the bidirectional overrides). A date has
  // no use for them, and they would make the field read otherwise than it looks. Every front end
  // drops them from what the user types or pastes before the field shows it.
  static std::string typeable(std::string_view typed);

  // Entry point: the user changed the field's text to `text`.
  void edited(const std::string& text);
};

// A field holding an integer, with up and down arrows. The text is kept as typed: Value reads it
// without clamping; an unreadable text is first replaced by MinValue's text.
class TCSpinEdit : public TTextControl {
 public:
  explicit TCSpinEdit(std::string name);

  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 100;
  std::int32_t Increment = 1;

  // The text shown, typed text included.
  const std::string& Text() const { return text(); }
  void SetText(const std::string& text);
  // The integer in the text delivered last, not clamped. An unreadable text is first replaced by
  // the decimal text of MinValue (which runs OnChange, nested), and then reads as MinValue.
  std::int32_t Value();
  // The value Value() reads, without writing anything: an unreadable text counts as MinValue.
  std::int32_t deliveredValue() const;
  // Writes the value clamped to [MinValue, MaxValue] (no clamping when the bounds are equal).
  void SetValue(std::int64_t value);

  TNotifyEvent OnChange;

  // Whether typing may leave `text` in the field: digits, signs, blanks and the letters of the
  // hexadecimal forms the integer reader understands ("$3C", "0x3C"). Every front end refuses a
  // keystroke that would leave anything else.
  static bool acceptsTyping(std::string_view text);

  // Entry point: the user typed; the text is shown, not yet delivered.
  void edited(const std::string& text);
  // Entry point: an arrow button or the Up/Down key, `steps` up (positive) or down: delivers any
  // typed text as editing's end does, then writes the delivered value back one Increment further.
  void stepped(int steps);
  // Entry point: Enter or the field losing the focus (both alike) delivers the typed text and
  // writes a value outside [MinValue, MaxValue] back clamped.
  void editingEnded();

 private:
  // Raises OnChange for text the user typed since the last change event, if any, then writes a
  // delivered value outside [MinValue, MaxValue] back clamped.
  void deliverTypedText();
  std::string delivered_;  // the text as of the last change event or program write
};

// A drop-down list with an editable text field. Text typed into the field selects no item, so
// ItemIndex reads -1 until the user picks an item again.
class TComboBox : public TTextControl {
 public:
  explicit TComboBox(std::string name);

  int ItemIndex() const { return itemIndex_; }
  // Selects item `index` (or none for -1 or an index outside the list) and shows its text;
  // writing the index already selected does nothing. Raises nothing.
  void SetItemIndex(int index);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  const std::vector<std::string>& Items() const { return items_; }
  // Replaces item k: removes it and inserts `text` at k, or appends when the list holds exactly k
  // items (an index outside 0 to ItemCount() throws std::out_of_range). Replacing the selected
  // item leaves no item selected; the field keeps its text.
  void SetItem(int k, const std::string& text);

  const std::string& Text() const { return text(); }
  void SetText(const std::string& text) { writeText(text); }  // raises nothing

  TNotifyEvent OnChange;

  // Entry point: the user picked item `index` from the list.
  void picked(int index);
  // Entry point: the user edited the field's text; no item is selected any more.
  void edited(const std::string& text);

 protected:
  void showState() const override;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

// A horizontal scroll bar from Min to Max: small step SmallChange, large step LargeChange.
class TScrollBar : public TControl {
 public:
  explicit TScrollBar(std::string name);
  static constexpr int Min = 0;
  static constexpr int Max = 100;
  static constexpr int SmallChange = 1;
  static constexpr int LargeChange = 10;

  int Position() const { return position_; }
  // Clamped to [Min, Max]; OnChange, nested, when the position changes.
  void SetPosition(int position);
  TNotifyEvent OnChange;

  // Entry point: the user moved the bar to `position` (clamped to [Min, Max]); OnChange when the
  // position changes.
  void moved(int position);
  // Entry points: the user stepped the bar `lines` small changes, or `pages` large changes, on
  // (positive) or back from its position, as moved() to the position reached.
  void stepped(int lines);
  void paged(int pages);

 protected:
  void showState() const override;

 private:
  // Stores the clamped position; false when it was already there.
  bool place(int position);
  int position_ = Min;
};

class TProgressBar : public TControl {
 public:
  explicit TProgressBar(std::string name);
  static constexpr int Min = 0;
  static constexpr int Max = 100;
  int Position() const { return position_; }
  void SetPosition(int position);

 protected:
  void showState() const override;

 private:
  int position_ = Min;
};
