// The controls the calculator's window is made of. Each one is a real Qt widget that offers the
// few operations and event rules the window relies on: a caption or text, an integer Tag, a hint,
// and OnChange / OnClick handlers that run synchronously.
//
// Event rules kept here, and nowhere else:
// - a program write of a different text into an edit or a spin edit runs its OnChange at once,
//   nested, before the write returns; writing the text it already has runs nothing;
// - the program's own writes into a combo box, a scroll bar position or an item index raise
//   nothing;
// - events raised by the user come from Qt's event loop; whatever their handler throws is shown in
//   the standard error box captioned with the application's name, and the program goes on.
//   Handlers run by program writes let exceptions pass up to the handler that made the write.
#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

using TObject = QObject;
// An event handler: it receives the control (or the window) that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

namespace controls {

// Runs work started by a user event. Anything it throws is reported in the standard error box,
// captioned with the application's name; the event loop goes on.
void runUserEvent(const std::function<void()>& work);

// Runs a handler for a user event of `sender`, through runUserEvent.
void raiseUserEvent(const TNotifyEvent& handler, TObject* sender);

// Runs a handler for a program write, directly: exceptions pass up to the writer.
inline void raiseProgramEvent(const TNotifyEvent& handler, TObject* sender) {
  if (handler) handler(sender);
}

// Removes the OnChange and OnClick handlers of every control below `parent`, so that nothing the
// toolkit still delivers while a window is being destroyed reaches the window's handlers.
void detachHandlers(QWidget* parent);

}  // namespace controls

// What every control and the window carry: an integer tag, read and written by the program only,
// and a hint (tooltip) shown while the pointer rests on the control.
template <class Widget>
class TControl : public Widget {
 public:
  using Widget::Widget;
  std::int32_t Tag = 0;
  QString Hint() const { return this->toolTip(); }
  void SetHint(const QString& hint) { this->setToolTip(hint); }
};

// The window.
class TForm : public TControl<QWidget> {
 public:
  explicit TForm(QWidget* parent = nullptr);
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
};

class TLabel : public TControl<QLabel> {
 public:
  explicit TLabel(QWidget* parent);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  // When set, the label's width follows its caption and its left edge stays in place.
  bool AutoSize = false;
};

// A picture drawn unscaled at the control's top-left corner.
class TImage : public TControl<QLabel> {
 public:
  explicit TImage(QWidget* parent);
};

// A click, the space bar or Enter on the focused button raises OnClick.
class TButton : public TControl<QPushButton> {
 public:
  explicit TButton(QWidget* parent);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  TNotifyEvent OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A click of the user toggles the box, then raises OnClick. The program reads the state.
class TCheckBox : public TControl<QCheckBox> {
 public:
  explicit TCheckBox(QWidget* parent);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool Checked() const { return isChecked(); }
  TNotifyEvent OnClick;
};

// A one-line text field. User edits and program writes of a different text both run OnChange.
class TEdit : public TControl<QLineEdit> {
 public:
  explicit TEdit(QWidget* parent);
  QString Text() const { return text(); }
  void SetText(const QString& text);
  TNotifyEvent OnChange;
};

// A field holding an integer, with up and down arrows. The text is kept as typed: Value reads it
// without clamping; an unreadable text is first replaced by MinValue's text.
//
// Typed text reaches OnChange when editing ends (Enter, or the field losing the focus), so that a
// number of several digits arrives whole; arrows, arrow keys and program writes raise it at once.
// Until typed text is delivered, Value reads the text delivered last: a handler run by another
// control (a wheel turned over a scroll bar while the field is still being edited) never computes
// with a number that has not passed this field's own change handler.
class TCSpinEdit : public TControl<QAbstractSpinBox> {
 public:
  explicit TCSpinEdit(QWidget* parent);

  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 100;
  std::int32_t Increment = 1;

  // The text shown, typed text included.
  QString Text() const;
  void SetText(const QString& text);
  // The integer in the text delivered last, not clamped. An unreadable text is first replaced by
  // the decimal text of MinValue (which runs OnChange, nested), and then reads as MinValue.
  std::int32_t Value();
  // Writes the value clamped to [MinValue, MaxValue] (no clamping when the bounds are equal).
  void SetValue(std::int64_t value);

  TNotifyEvent OnChange;

  // The arrows and the Up/Down keys: read the number shown, typed or not, and write it back one
  // Increment up or down.
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Raises OnChange for text the user typed since the last change event, if any.
  void deliverTypedText();
  // The integer in `input`; an unreadable one is replaced by MinValue as Value says.
  std::int32_t readValue(const QString& input);
  QString delivered_;  // the text as of the last change event or program write
};

// A drop-down list with an editable text field. The selected index is kept here: text typed into
// the field selects no item, so ItemIndex reads -1 until the user picks an item again.
// A text wider than the field is drawn in a font condensed just enough for it to fit whole (down to
// three quarters of its width); a box without a hint of its own shows its whole text as tooltip.
class TComboBox : public TControl<QComboBox> {
 public:
  explicit TComboBox(QWidget* parent);

  int ItemIndex() const { return itemIndex_; }
  // Selects item `index` (or none for -1) and shows its text; raises nothing.
  void SetItemIndex(int index);

  int ItemCount() const { return count(); }
  QString Item(int index) const { return itemText(index); }
  // Replaces item k: removes it and inserts `text` at k, or appends when the list holds exactly k
  // items. Replacing the selected item leaves no item selected; the field keeps its text.
  void SetItem(int k, const QString& text);

  QString Text() const;
  void SetText(const QString& text);  // the program's write: raises nothing

  TNotifyEvent OnChange;

  // Marks the selected item (or none) in the closed drop-down list, as a screen reader reads it.
  // The open list keeps marking the item it highlights.
  void markSelectedItemInList();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Qt's line edit keeps this many pixels free on each side of its text.
  static constexpr int kLineEditInnerMargin = 2;
  static constexpr int kNarrowestStretch = 75;

  // Selects item `index` (-1: none).
  void selectItem(int index);
  // The width the field's text may take.
  int textRoom() const;
  // Gives the field the box's font, condensed if needed so that its whole text fits.
  void fitText();

  int itemIndex_ = -1;
};

// Small step 1, large step 10; OnChange only when the position changes.
class TScrollBar : public TControl<QScrollBar> {
 public:
  explicit TScrollBar(QWidget* parent);
  int Position() const { return value(); }
  void SetPosition(int position);  // clamped to the range; OnChange when the position changes
  TNotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TProgressBar : public TControl<QProgressBar> {
 public:
  explicit TProgressBar(QWidget* parent);
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
};
