// The window's widgets in Qt 6. Each one is a real Qt widget that shows one control model of form/
// (it is that model's form::Peer) and hands the user's actions to the model's entry points; the
// event rules themselves live in the models. What stays here is Qt's own: the spin edit's
// accepted characters, Enter pressing a button, the scroll bar's Right and Left keys, the combo
// box's condensed text, tooltip, item height and the interface it shows screen readers.
//
// A widget writes what its model shows without raising anything back: Qt's notifications of the
// program's own writes (setText, setChecked, setValue...) are not the user's, and reach no model.
#pragma once

#include "form/controls.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace controls {

// "MS Sans Serif" of the layout: the closest sans-serif face at hand, sized in pixels.
QFont windowFont(int pixels, bool bold = false);

// Gives a field or list the silver background of the layout.
void paintSilver(QWidget* widget);

// The Qt side of one control model: by default it shows the model's hint (when the layout shows
// hints for it) and enabled state; each widget shows the rest of its kind's state.
class WidgetPeer : public form::Peer {
 public:
  WidgetPeer(QWidget* widget, TControl* control) : widget_(widget), control_(control) {}

  void showText(const std::string&) override {}
  void showChecked(bool) override {}
  void showItems(const std::vector<std::string>&) override {}
  void showSelection(int) override {}
  void showPosition(int) override {}
  void showHint(const std::string& hint) override;
  void showEnabled(bool enabled) override;

  // Whether the hint is shown while the pointer rests on the widget.
  void setShowsHint(bool showsHint) { showsHint_ = showsHint; }

  // Connects the model to this widget, which shows its whole state at once.
  void attach() {
    if (control_ != nullptr) control_->attach(this);
  }
  // Disconnects the model: nothing is shown and nothing the user does reaches it any more.
  void detach();

 protected:
  // The model shown, or nullptr once detached.
  template <class Model>
  Model* control() const {
    return static_cast<Model*>(control_);
  }

 private:
  QWidget* widget_;
  TControl* control_;
  bool showsHint_ = false;
};

class Label : public QLabel, public WidgetPeer {
 public:
  Label(TLabel* model, QWidget* parent);
  void showText(const std::string& text) override;
  // When set, the label's width follows its caption and its left edge stays in place.
  bool autoSize = false;
};

// A picture drawn unscaled at the control's top-left corner.
class Image : public QLabel, public WidgetPeer {
 public:
  Image(TImage* model, QWidget* parent);
};

// A click, the space bar or Enter on the focused button presses it.
class Button : public QPushButton, public WidgetPeer {
 public:
  Button(TButton* model, QWidget* parent);
  void showText(const std::string& text) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A click or the space bar toggles the box, then the model hears of it.
class CheckBox : public QCheckBox, public WidgetPeer {
 public:
  CheckBox(TCheckBox* model, QWidget* parent);
  void showText(const std::string& text) override;
  void showChecked(bool checked) override;
};

// Every edit of the user's reaches the model at once.
class Edit : public QLineEdit, public WidgetPeer {
 public:
  Edit(TEdit* model, QWidget* parent);
  void showText(const std::string& text) override;
};

// A field with up and down arrows that accepts the characters of the integer forms. Typed text,
// the arrows and the Up/Down/Page keys, Enter and the field losing the focus go to the model,
// which decides what each of them delivers.
class SpinEdit : public QAbstractSpinBox, public WidgetPeer {
 public:
  SpinEdit(TCSpinEdit* model, QWidget* parent);
  void showText(const std::string& text) override;
  // The model's bounds, for whoever copies the widget.
  int minimum() const;
  int maximum() const;

  // The arrows, the Up/Down keys and the wheel: steps up (positive) or down, in the model.
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A drop-down list with an editable text field. Picking an item or editing the field goes to the
// model; typed text is never inserted as an item nor completed. A text wider than the field is
// drawn in a font condensed just enough for it to fit whole (down to three quarters of its
// width); a box without a hint of its own shows its whole text as tooltip.
class ComboBox : public QComboBox, public WidgetPeer {
 public:
  ComboBox(TComboBox* model, QWidget* parent);
  void showText(const std::string& text) override;
  void showItems(const std::vector<std::string>& items) override;
  void showSelection(int index) override;

  // The selected item as the model has it (-1: none); Qt's own current index may differ.
  int selectedItem() const { return itemIndex_; }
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
  // Writes the field's text as the program does: its beginning shown, raising nothing.
  void writeFieldText(const QString& text);
  // The width the field's text may take.
  int textRoom() const;
  // Gives the field the box's font, condensed if needed so that its whole text fits.
  void fitText();

  int itemIndex_ = -1;
};

// A horizontal scroll bar: small step 1, large step 10. Right, like Page Down, moves on.
class ScrollBar : public QScrollBar, public WidgetPeer {
 public:
  ScrollBar(TScrollBar* model, QWidget* parent);
  void showPosition(int position) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool showing_ = false;  // the position being written is the model's, not the user's
};

class ProgressBar : public QProgressBar, public WidgetPeer {
 public:
  ProgressBar(TProgressBar* model, QWidget* parent);
  void showPosition(int position) override;
};

}  // namespace controls
