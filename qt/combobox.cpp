// The window's combo box over Qt 6 (see combobox.h).
#include "qt/combobox.h"

#include "form/actions.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace qt {

namespace {

// Qt's own accessible combo box speaks its current item as its name on Linux, where screen readers
// are expected to find the name in a neighbouring label. The window's combo boxes have no such
// label, so theirs speaks the accessible name it is given, its item as its value, and opens its
// list on request. Its children are Qt's, as a screen reader walks them: the drop-down list (whose
// items are its own children) and the text field.
class AccessibleComboBox : public QAccessibleWidget {
 public:
  explicit AccessibleComboBox(ComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
  ComboBox* combo() const { return static_cast<ComboBox*>(widget()); }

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
    if (t == QAccessible::Value) return combo()->lineEdit()->text();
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

// The box's text field as a screen reader reads and edits it: the text, the cursor and the
// selection of the line edit, as Qt's own field interface gives them, but not the focus. The box
// holds the keyboard focus for a screen reader (Qt tells it that the box took the focus), so that
// one object only claims it; the field's text events reach the reader through its parent, the box.
class AccessibleComboField : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleComboField(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}
  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    state.editable = !field()->isReadOnly();
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(t);
  }

  // The selection: one at most, as a line edit has.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = *start + field()->selectionLength();
  }
  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { field()->deselect(); }
  void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return field()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(field()->text().size()); }
  QRect characterRect(int offset) const override {
    // The box fits its whole text in the field, which then starts at its left edge.
    const QString text = field()->text();
    if (offset < 0 || offset >= text.size()) return {};
    const QFontMetrics metrics(field()->font());
    const QRect area = field()->contentsRect().marginsRemoved(field()->textMargins());
    const QRect glyph(
        area.left() + kLineEditInnerMargin + metrics.horizontalAdvance(text.left(offset)),
        area.top(), metrics.horizontalAdvance(text.at(offset)), area.height());
    return QRect(field()->mapToGlobal(glyph.topLeft()), glyph.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    field()->setCursorPosition(end);
    field()->setCursorPosition(start);
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Edits made by a screen reader are the user's: the box hears them as typing.
  void deleteText(int start, int end) override {
    field()->setSelection(start, end - start);
    field()->del();
  }
  void insertText(int offset, const QString& text) override {
    field()->setCursorPosition(offset);
    field()->insert(text);
  }
  void replaceText(int start, int end, const QString& text) override {
    field()->setSelection(start, end - start);
    field()->insert(text);
  }

 private:
  static constexpr int kLineEditInnerMargin = 2;  // Qt's line edit's room on each side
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
  explicit ListClosingWatcher(ComboBox* combo)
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
  ComboBox* combo_;
  QAbstractItemView* list_;
};

// Qt asks every factory for every object it reports on, even while no screen reader listens, once
// per class of the object: the class name is compared before anything costlier.
QAccessibleInterface* accessibleComboBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1StringView("QComboBox")) {
    if (auto* combo = dynamic_cast<ComboBox*>(object)) return new AccessibleComboBox(combo);
  } else if (className == QLatin1StringView("QLineEdit")) {
    // The box's one line edit, asked for as soon as it exists, before the box has it as its field.
    if (dynamic_cast<ComboBox*>(object->parent()) != nullptr) {
      return new AccessibleComboField(static_cast<QLineEdit*>(object));
    }
  }
  return nullptr;
}

}  // namespace

ComboBox::ComboBox(TComboBox* model, QWidget* parent) : QComboBox(parent), WidgetPeer(this, model) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleComboBoxFactory);
    return true;
  }();
  (void)factoryInstalled;
  // The delegate first: making the box editable replaces only Qt's own delegates, so that Qt's
  // editable one is never made only to be replaced by this one.
  setItemDelegate(new FixedItemHeightDelegate(this));
  setEditable(true);
  setCompleter(nullptr);  // no auto-fill, no case-insensitive matching of typed text
  setInsertPolicy(QComboBox::NoInsert);
  new ListClosingWatcher(this);
  // activated() and textEdited() come from the user only; the program's writes raise neither.
  connect(this, &QComboBox::activated, this, [this](int index) {
    selectItem(index);
    deliver(form::Action::Pick, {}, index);
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    selectItem(-1);
    deliver(form::Action::Edit, text.toStdString());
  });
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { fitText(); });
}

void ComboBox::showText(const std::string& text) { writeFieldText(fromUtf8(text)); }

void ComboBox::showItems(const std::vector<std::string>& items) {
  // Qt writes an item's text into the field when that item is current, and makes the first item
  // current when the list was empty: the field keeps the text the model gave it.
  const QString shown = lineEdit()->text();
  const int wanted = static_cast<int>(items.size());
  for (int i = 0; i < wanted; ++i) {
    const QString text = fromUtf8(items[static_cast<std::size_t>(i)]);
    if (i == count()) {
      addItem(text);
    } else if (itemText(i) != text) {
      setItemText(i, text);
    }
  }
  while (count() > wanted) removeItem(count() - 1);
  if (lineEdit()->text() != shown) writeFieldText(shown);
}

void ComboBox::showSelection(int index) {
  const QString shown = lineEdit()->text();
  selectItem(index);
  if (currentIndex() != index) setCurrentIndex(index);
  if (lineEdit()->text() != shown) writeFieldText(shown);
}

void ComboBox::writeFieldText(const QString& text) {
  lineEdit()->setText(text);
  lineEdit()->setCursorPosition(0);  // a text wider than the field shows its beginning
}

void ComboBox::selectItem(int index) {
  itemIndex_ = index;
  // Marking the item in the list costs the window's start-up a few percent: only for a screen
  // reader, which otherwise finds it marked when it asks for the list.
  if (QAccessible::isActive()) markSelectedItemInList();
}

void ComboBox::markSelectedItemInList() {
  // The open list marks the item it highlights, as a screen reader follows it there; the selected
  // item is marked again when the list closes (ListClosingWatcher).
  if (view()->isVisible()) return;
  QItemSelectionModel* selection = view()->selectionModel();
  // A screen reader takes the list's current item for the one with the keyboard focus: a closed
  // list has none, so that only the control that has the focus claims it. Opening the list makes
  // the box's item current again.
  if (selection->currentIndex().isValid()) {
    const QSignalBlocker quiet(selection);
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  if (itemIndex_ < 0) {
    selection->clear();
    return;
  }
  const QModelIndex item = model()->index(itemIndex_, modelColumn(), rootModelIndex());
  if (!selection->isSelected(item) || selection->selectedIndexes().size() != 1) {
    selection->select(item, QItemSelectionModel::ClearAndSelect);
  }
}

int ComboBox::textRoom() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  const QMargins margins = lineEdit()->textMargins();
  return field.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}

void ComboBox::fitText() {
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

bool ComboBox::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      // Without a hint of its own, the box shows its whole text.
      if (toolTip().isEmpty()) {
        const QString text = lineEdit()->text();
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
  return QComboBox::event(event);
}

void ComboBox::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  fitText();
}

}  // namespace qt
