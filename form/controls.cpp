// The control models' event rules (see controls.h).
#include "form/controls.h"

#include "text/echo.h"
#include "text/integer.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace form {

namespace {

// The peer of a control that no front end shows.
Peer silentPeer;

// The default error handler: the message and a newline on standard error.
void printError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// A function-local static, so it is built on first use; replaceErrorHandler swaps this same
// object.
ErrorHandler& errorHandler() {
  static ErrorHandler handler = printError;
  return handler;
}

// Runs a handler for a program write, directly: exceptions pass up to the writer.
void raiseProgramEvent(const TNotifyEvent& handler, TObject* sender) {
  // No catch here: an exception from the handler unwinds through the setter that made the write.
  if (handler) handler(sender);
}

// Runs a handler for a user event of `sender`, through runUserEvent.
void raiseUserEvent(const TNotifyEvent& handler, TObject* sender) {
  // An empty handler runs nothing, and no error can reach the error handler.
  if (handler) runUserEvent([&] { handler(sender); });
}

}  // namespace

// The message is copied out first, so the error handler runs outside the catch blocks. An
// exception not derived from std::exception gets the fixed text "Unexpected error.".
void runUserEvent(const std::function<void()>& work) {
  std::string message;
  try {
    work();
    return;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unexpected error.";
  }
  errorHandler()(message);
}

// An empty handler puts printError back, so runUserEvent never calls an empty function. It returns
// the old handler, which ScopedErrorHandler restores.
ErrorHandler replaceErrorHandler(ErrorHandler handler) {
  if (!handler) handler = printError;
  return std::exchange(errorHandler(), std::move(handler));
}

}  // namespace form

using form::Kind;
using form::raiseProgramEvent;
using form::raiseUserEvent;

// ---------------------------------------------------------------------------------------------

TControl::TControl(Kind kind, std::string name)
    : kind_(kind), name_(std::move(name)), peer_(&form::silentPeer) {}

// Unchanged values reach no peer.
void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  peer().showHint(hint_);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  peer().showEnabled(enabled_);
}

// Detaching points back at the silent peer, so later writes still have a target, and shows
// nothing. Attaching replays the kind's state, then the hint and enabled state.
void TControl::attach(form::Peer* peer) {
  peer_ = peer != nullptr ? peer : &form::silentPeer;
  if (peer == nullptr) return;
  showState();
  peer_->showHint(hint_);
  peer_->showEnabled(enabled_);
}

// Comparing before storing is what lets every setter built on this skip its event for an unchanged
// text.
bool TTextControl::storeText(const std::string& text) {
  if (text == text_) return false;
  text_ = text;
  return true;
}

bool TTextControl::writeText(const std::string& text) {
  if (!storeText(text)) return false;
  peer().showText(text_);
  return true;
}

void TTextControl::showState() const { peer().showText(text_); }

TForm::TForm(std::string name) : TTextControl(Kind::Form, std::move(name)) {}
TLabel::TLabel(std::string name) : TTextControl(Kind::Label, std::move(name)) {}
TImage::TImage(std::string name) : TControl(Kind::Image, std::move(name)) {}

// ---------------------------------------------------------------------------------------------

TButton::TButton(std::string name) : TTextControl(Kind::Button, std::move(name)) {}

void TButton::pressed() { raiseUserEvent(OnClick, this); }

TCheckBox::TCheckBox(std::string name) : TTextControl(Kind::CheckBox, std::move(name)) {}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  peer().showChecked(checked_);
}

void TCheckBox::toggled(bool checked) {
  checked_ = checked;
  raiseUserEvent(OnClick, this);
}

void TCheckBox::showState() const {
  TTextControl::showState();
  peer().showChecked(checked_);
}

// ---------------------------------------------------------------------------------------------

TEdit::TEdit(std::string name) : TTextControl(Kind::Edit, std::move(name)) {}

// OnChange runs only after the peer has been shown a text that really changed.
void TEdit::SetText(const std::string& newText) {
  if (writeText(newText)) raiseProgramEvent(OnChange, this);
}

// Walks code point by code point. A byte that does not decode counts as length 1 and is kept, so
// malformed input passes through byte by byte.
std::string TEdit::typeable(std::string_view typed) {
  std::string kept;
  kept.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    const std::optional<text::utf8::CodePoint> decoded = text::utf8::decodeAt(typed, i);
    const std::size_t length = decoded ? decoded->length : 1;  // a stray byte is kept as it is
    if (!decoded || !text::mustEscape(decoded->value)) kept.append(typed.substr(i, length));
    i += length;
  }
  return kept;
}

// The widget already shows the text, so it is only stored. OnChange runs only on a real change.
void TEdit::edited(const std::string& newText) {
  if (storeText(newText)) raiseUserEvent(OnChange, this);
}

// ---------------------------------------------------------------------------------------------

TCSpinEdit::TCSpinEdit(std::string name) : TTextControl(Kind::SpinEdit, std::move(name)) {}

// Example: shown "5", delivered "3", a write of "5". The shown text is equal but the delivered one
// differs, so OnChange runs; writeText sees no change and does not show it again.
void TCSpinEdit::SetText(const std::string& newText) {
  // A write that lands on text typed but not yet delivered still delivers a new value.
  const bool changed = newText != text() || newText != delivered_;
  delivered_ = newText;
  if (!changed) return;
  writeText(newText);
  raiseProgramEvent(OnChange, this);
}

// Reads delivered_, not the shown text. With MinValue 1 and delivered "abc", it writes "1"
// (OnChange nested) and returns 1.
std::int32_t TCSpinEdit::Value() {
  if (const auto value = text::readInteger(delivered_)) return *value;
  SetText(std::to_string(MinValue));
  return MinValue;
}

std::int32_t TCSpinEdit::deliveredValue() const {
  return text::readInteger(delivered_).value_or(MinValue);
}

// The second clamp keeps the decimal text readable back as an int32. With bounds 1..50, 60 writes
// "50"; with both bounds 0, 3000000000 writes "2147483647".
void TCSpinEdit::SetValue(std::int64_t value) {
  if (MinValue != MaxValue) value = std::clamp<std::int64_t>(value, MinValue, MaxValue);
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  SetText(std::to_string(value));
}

// Checks characters only, not their order; "--x" passes and is left to the integer reader.
bool TCSpinEdit::acceptsTyping(std::string_view typed) {
  return typed.find_first_not_of(" +-0123456789$xXabcdefABCDEF") == std::string_view::npos;
}

void TCSpinEdit::edited(const std::string& newText) { storeText(newText); }

// Typed text is delivered before stepping, so the step starts from it. Example: typed "7",
// Increment 2, up: OnChange for 7, then "9". Any magnitude of `steps` moves one Increment.
void TCSpinEdit::stepped(int steps) {
  if (steps == 0) return;
  // One press is one Increment, whatever step size the toolkit asks for.
  const std::int64_t step = steps > 0 ? Increment : -std::int64_t{Increment};
  form::runUserEvent([&] {
    deliverTypedText();
    SetValue(std::int64_t{Value()} + step);
  });
}

void TCSpinEdit::editingEnded() {
  form::runUserEvent([&] { deliverTypedText(); });
}

// With MaxValue 100 and typed "250", OnChange first sees 250, then SetValue writes "100" and
// OnChange runs again.
void TCSpinEdit::deliverTypedText() {
  if (text() != delivered_) {
    delivered_ = text();
    raiseProgramEvent(OnChange, this);  // inside the user's event, which catches
  }
  const std::int32_t value = Value();
  if (MinValue != MaxValue && (value < MinValue || value > MaxValue)) SetValue(value);
}

// ---------------------------------------------------------------------------------------------

TComboBox::TComboBox(std::string name) : TTextControl(Kind::ComboBox, std::move(name)) {}

// The early return compares the raw index, before an out-of-list index becomes -1. Selecting none
// clears the field's text.
void TComboBox::SetItemIndex(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = (index >= 0 && index < ItemCount()) ? index : -1;
  peer().showSelection(itemIndex_);
  SetText(itemIndex_ >= 0 ? Item(itemIndex_) : std::string());
}

// When k equals ItemCount() the item is appended. The peer always receives the whole list, then
// the selection.
void TComboBox::SetItem(int k, const std::string& newText) {
  if (k < 0 || k > ItemCount()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(k) + ")");
  }
  if (k == ItemCount()) {
    items_.push_back(newText);
  } else {
    items_[static_cast<std::size_t>(k)] = newText;  // as removing item k and inserting it there
    if (k == itemIndex_) itemIndex_ = -1;
  }
  peer().showItems(items_);
  peer().showSelection(itemIndex_);
}

// A pick outside the list is dropped with no event. Picking the selected item again still raises
// OnChange.
void TComboBox::picked(int index) {
  if (index < 0 || index >= ItemCount()) return;
  itemIndex_ = index;
  storeText(Item(index));
  raiseUserEvent(OnChange, this);
}

// Every edit clears the selection and raises OnChange, even when the text is unchanged.
void TComboBox::edited(const std::string& newText) {
  itemIndex_ = -1;
  storeText(newText);
  raiseUserEvent(OnChange, this);
}

// The list goes first and the field's text last, so the peer holds the items before the selection
// arrives.
void TComboBox::showState() const {
  peer().showItems(items_);
  peer().showSelection(itemIndex_);
  TTextControl::showState();
}

// ---------------------------------------------------------------------------------------------

TScrollBar::TScrollBar(std::string name) : TControl(Kind::ScrollBar, std::move(name)) {}

bool TScrollBar::place(int position) {
  position = std::clamp(position, Min, Max);
  if (position == position_) return false;
  position_ = position;
  return true;
}

void TScrollBar::SetPosition(int position) {
  if (!place(position)) return;
  peer().showPosition(position_);
  raiseProgramEvent(OnChange, this);
}

// For a reported 130, the model stores 100 and shows 100 back even if already there; positions
// inside the range are not echoed.
void TScrollBar::moved(int position) {
  const int wanted = std::clamp(position, Min, Max);
  const bool changed = place(position);
  // A toolkit that let its bar go past the range is put back.
  if (wanted != position) peer().showPosition(position_);
  if (changed) raiseUserEvent(OnChange, this);
}

// 64-bit arithmetic keeps large counts from overflowing before the clamp. For example, position 95
// plus 10 lines gives 105, clamped to 100.
void TScrollBar::stepped(int lines) {
  moved(static_cast<int>(
      std::clamp<std::int64_t>(position_ + std::int64_t{lines} * SmallChange, Min, Max)));
}

void TScrollBar::paged(int pages) {
  moved(static_cast<int>(
      std::clamp<std::int64_t>(position_ + std::int64_t{pages} * LargeChange, Min, Max)));
}

void TScrollBar::showState() const { peer().showPosition(position_); }

TProgressBar::TProgressBar(std::string name) : TControl(Kind::ProgressBar, std::move(name)) {}

// A progress bar raises no event: clamp, and show only a changed position.
void TProgressBar::SetPosition(int position) {
  position = std::clamp(position, Min, Max);
  if (position == position_) return;
  position_ = position;
  peer().showPosition(position_);
}

void TProgressBar::showState() const { peer().showPosition(position_); }
