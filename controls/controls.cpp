// The control layer's event rules over Qt widgets (see controls.h).
#include "controls/controls.h"

#include "text/integer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace controls {

void runUserEvent(const std::function<void()>& work) {
  QString message;
  try {
    work();
    return;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unexpected error.");
  }
  QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
}

void raiseUserEvent(const TNotifyEvent& handler, TObject* sender) {
  if (handler) runUserEvent([&] { handler(sender); });
}

}  // namespace controls

using controls::raiseProgramEvent;
using controls::raiseUserEvent;

TForm::TForm(QWidget* parent) : TControl<QWidget>(parent) {}

// ---------------------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : TControl<QLabel>(parent) {}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (AutoSize) resize(sizeHint().width(), height());
}

TImage::TImage(QWidget* parent) : TControl<QLabel>(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
}

// ---------------------------------------------------------------------------------------------

TButton::TButton(QWidget* parent) : TControl<QPushButton>(parent) {
  connect(this, &QPushButton::clicked, this, [this] { raiseUserEvent(OnClick, this); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Qt presses a button on Enter only in dialogs; Windows and GTK users expect it everywhere.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    return;
  }
  TControl<QPushButton>::keyPressEvent(event);
}

TCheckBox::TCheckBox(QWidget* parent) : TControl<QCheckBox>(parent) {
  // clicked() comes only from the user (mouse or space bar), after the box has toggled.
  connect(this, &QCheckBox::clicked, this, [this] { raiseUserEvent(OnClick, this); });
}

// ---------------------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
  // textEdited() is raised by the user's edits only; program writes go through SetText.
  connect(this, &QLineEdit::textEdited, this, [this] { raiseUserEvent(OnChange, this); });
}

void TEdit::SetText(const QString& newText) {
  if (newText == text()) return;
  setText(newText);
  raiseProgramEvent(OnChange, this);
}

// ---------------------------------------------------------------------------------------------

TCSpinEdit::TCSpinEdit(QWidget* parent) : TControl<QAbstractSpinBox>(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(false);
}

QString TCSpinEdit::Text() const { return lineEdit()->text(); }

void TCSpinEdit::SetText(const QString& newText) {
  // A write that lands on text typed but not yet delivered still delivers a new value.
  const bool changed = newText != lineEdit()->text() || newText != delivered_;
  delivered_ = newText;
  if (!changed) return;
  lineEdit()->setText(newText);
  raiseProgramEvent(OnChange, this);
}

std::int32_t TCSpinEdit::Value() { return readValue(delivered_); }

std::int32_t TCSpinEdit::readValue(const QString& input) {
  const QByteArray utf8 = input.toUtf8();
  if (const auto value = text::readInteger(std::string_view(utf8.constData(), utf8.size()))) {
    return *value;
  }
  SetText(QString::number(MinValue));
  return MinValue;
}

void TCSpinEdit::SetValue(std::int64_t value) {
  if (MinValue != MaxValue) value = std::clamp<std::int64_t>(value, MinValue, MaxValue);
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  SetText(QString::number(value));
}

void TCSpinEdit::stepBy(int steps) {
  if (steps == 0) return;
  // One press is one Increment, whatever step size Qt asks for (Page Up/Down included).
  const std::int64_t step = steps > 0 ? Increment : -std::int64_t{Increment};
  controls::runUserEvent([&] { SetValue(std::int64_t{readValue(lineEdit()->text())} + step); });
}

QAbstractSpinBox::StepEnabled TCSpinEdit::stepEnabled() const {
  // Always enabled: at a bound a step writes the same clamped text, which changes nothing.
  return StepUpEnabled | StepDownEnabled;
}

QValidator::State TCSpinEdit::validate(QString& input, int&) const {
  // Digits, signs, blanks and the hexadecimal forms the integer reader understands.
  static const QString allowed = QStringLiteral(" +-0123456789$xXabcdefABCDEF");
  for (const QChar c : input) {
    if (!allowed.contains(c)) return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

void TCSpinEdit::fixup(QString&) const {}  // the text is kept as typed

void TCSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    controls::runUserEvent([this] { deliverTypedText(); });
  }
  TControl<QAbstractSpinBox>::keyPressEvent(event);
}

void TCSpinEdit::focusOutEvent(QFocusEvent* event) {
  TControl<QAbstractSpinBox>::focusOutEvent(event);
  // A context menu or another window taking over leaves the field still being edited.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
    return;
  }
  controls::runUserEvent([this] {
    deliverTypedText();
    const std::int32_t value = Value();
    if (MinValue != MaxValue && (value < MinValue || value > MaxValue)) SetValue(value);
  });
}

void TCSpinEdit::deliverTypedText() {
  const QString text = lineEdit()->text();
  if (text == delivered_) return;
  delivered_ = text;
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Qt's own accessible combo box speaks its current item as its name on Linux, where screen readers
// are expected to find the name in a neighbouring label. The window's combo boxes have no such
// label, so theirs speaks the accessible name it is given, its item as its value, and opens its
// list on request. Its children are Qt's, as a screen reader walks them: the drop-down list (whose
// items are its own children) and the text field.
class AccessibleComboBox : public QAccessibleWidget {
 public:
  explicit AccessibleComboBox(TComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
  TComboBox* combo() const { return static_cast<TComboBox*>(widget()); }

  int childCount() const override { return 2; }
  QAccessibleInterface* child(int index) const override {
    if (index == kList) {
      combo()->markSelectedItemInList();
      return QAccessible::queryAccessibleInterface(combo()->view());
    }
    if (index == kField) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == combo()->view()) return kList;
    if (child->object() == combo()->lineEdit()) return kField;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = combo()->lineEdit()->mapFromGlobal(QPoint(x, y));
    return combo()->lineEdit()->rect().contains(local) ? child(kField) : nullptr;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return combo()->Text();
    if (t == QAccessible::Name && !widget()->accessibleName().isEmpty()) {
      return widget()->accessibleName();
    }
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction()) {
      combo()->showPopup();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  static constexpr int kList = 0;
  static constexpr int kField = 1;
};

// The items of the drop-down lists are 13 pixels high, as in the window's layout.
class FixedItemHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
  }
};

// Puts the selected item back in a drop-down list once it has closed. While the list is open, its
// selection is the highlighted item, which follows the arrow keys and the pointer; the put-back
// waits until the events of the close are done, so that an item picked by that close is the one
// marked, without a passing mark of the former one.
class ListClosingWatcher : public QObject {
 public:
  explicit ListClosingWatcher(TComboBox* combo)
      : QObject(combo), combo_(combo), list_(combo->view()) {
    list_->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == list_ && QAccessible::isActive()) {
      QMetaObject::invokeMethod(
          combo_, [combo = combo_] { combo->markSelectedItemInList(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  TComboBox* combo_;
  QAbstractItemView* list_;
};

QAccessibleInterface* accessibleComboBoxFactory(const QString&, QObject* object) {
  if (auto* combo = dynamic_cast<TComboBox*>(object)) return new AccessibleComboBox(combo);
  return nullptr;
}

}  // namespace

TComboBox::TComboBox(QWidget* parent) : TControl<QComboBox>(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleComboBoxFactory);
    return true;
  }();
  (void)factoryInstalled;
  setEditable(true);
  setCompleter(nullptr);  // no auto-fill, no case-insensitive matching of typed text
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new FixedItemHeightDelegate(this));
  new ListClosingWatcher(this);
  connect(this, &QComboBox::activated, this, [this](int index) {
    selectItem(index);
    raiseUserEvent(OnChange, this);
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    selectItem(-1);
    raiseUserEvent(OnChange, this);
  });
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { fitText(); });
}

void TComboBox::SetItemIndex(int index) {
  if (index == itemIndex_) return;
  selectItem((index >= 0 && index < count()) ? index : -1);
  setCurrentIndex(itemIndex_);
  SetText(itemIndex_ >= 0 ? itemText(itemIndex_) : QString());
}

void TComboBox::SetItem(int k, const QString& text) {
  if (k < 0 || k > count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(k) + ")");
  }
  const QString shown = lineEdit()->text();
  if (k == count()) {
    addItem(text);
  } else {
    setItemText(k, text);  // the same as removing item k and inserting the text there
    if (k == itemIndex_) selectItem(-1);
  }
  // Qt moves its own current item around while items are removed; put it back and keep the
  // field's text as it was.
  setCurrentIndex(itemIndex_);
  SetText(shown);
}

void TComboBox::selectItem(int index) {
  itemIndex_ = index;
  // Marking the item in the list costs the window's start-up a few percent: only for a screen
  // reader, which otherwise finds it marked when it asks for the list.
  if (QAccessible::isActive()) markSelectedItemInList();
}

void TComboBox::markSelectedItemInList() {
  // The open list marks the item it highlights, as a screen reader follows it there; the selected
  // item is marked again when the list closes (ListClosingWatcher).
  if (view()->isVisible()) return;
  QItemSelectionModel* selection = view()->selectionModel();
  if (itemIndex_ < 0) {
    selection->clear();
    return;
  }
  const QModelIndex item = model()->index(itemIndex_, modelColumn(), rootModelIndex());
  if (!selection->isSelected(item) || selection->selectedIndexes().size() != 1) {
    selection->select(item, QItemSelectionModel::ClearAndSelect);
  }
  if (selection->currentIndex() != item) {
    // The list's view tells a screen reader that each new current item has the keyboard focus;
    // this list is closed and the focus is elsewhere, so the move is made without that news.
    const QSignalBlocker quiet(selection);
    selection->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
  }
}

QString TComboBox::Text() const { return lineEdit()->text(); }

void TComboBox::SetText(const QString& text) {
  lineEdit()->setText(text);
  lineEdit()->setCursorPosition(0);  // a text wider than the field shows its beginning
}

int TComboBox::textRoom() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  const QMargins margins = lineEdit()->textMargins();
  return field.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}

void TComboBox::fitText() {
  if (!isVisible()) return;  // done when the box is shown
  QFont font = this->font();
  const QString text = lineEdit()->text();
  const int room = textRoom();
  const int natural = QFontMetrics(font).horizontalAdvance(text);
  if (natural > room) {
    int stretch = std::max(kNarrowestStretch, 100 * room / natural);
    font.setStretch(stretch);
    while (stretch > kNarrowestStretch && QFontMetrics(font).horizontalAdvance(text) > room) {
      font.setStretch(--stretch);
    }
  }
  if (lineEdit()->font() != font) lineEdit()->setFont(font);
}

bool TComboBox::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      // Without a hint of its own, the box shows its whole text.
      if (toolTip().isEmpty()) {
        const QString text = Text();
        if (text.isEmpty()) {
          QToolTip::hideText();
        } else {
          QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        }
        return true;
      }
      break;
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      fitText();
      break;
    default:
      break;
  }
  return TControl<QComboBox>::event(event);
}

void TComboBox::resizeEvent(QResizeEvent* event) {
  TControl<QComboBox>::resizeEvent(event);
  fitText();
}

// ---------------------------------------------------------------------------------------------

TScrollBar::TScrollBar(QWidget* parent) : TControl<QScrollBar>(Qt::Horizontal, parent) {
  setRange(0, 100);
  setSingleStep(1);
  setPageStep(10);
  // valueChanged() comes only when the position really changes; program writes block it.
  connect(this, &QScrollBar::valueChanged, this, [this] { raiseUserEvent(OnChange, this); });
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  // Qt's scroll bar sends Right towards the minimum; here Right, like Page Down, moves on.
  if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
    triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
    return;
  }
  TControl<QScrollBar>::keyPressEvent(event);
}

void TScrollBar::SetPosition(int position) {
  const int before = value();
  {
    const QSignalBlocker blocker(this);
    setValue(position);
  }
  if (value() != before) raiseProgramEvent(OnChange, this);
}

TProgressBar::TProgressBar(QWidget* parent) : TControl<QProgressBar>(parent) {
  setRange(0, 100);
  setTextVisible(false);
  setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------------------------------------

void controls::detachHandlers(QWidget* parent) {
  for (QWidget* w : parent->findChildren<QWidget*>()) {
    if (auto* c = dynamic_cast<TEdit*>(w)) c->OnChange = nullptr;
    if (auto* c = dynamic_cast<TCSpinEdit*>(w)) c->OnChange = nullptr;
    if (auto* c = dynamic_cast<TComboBox*>(w)) c->OnChange = nullptr;
    if (auto* c = dynamic_cast<TScrollBar*>(w)) c->OnChange = nullptr;
    if (auto* c = dynamic_cast<TCheckBox*>(w)) c->OnClick = nullptr;
    if (auto* c = dynamic_cast<TButton*>(w)) c->OnClick = nullptr;
  }
}
