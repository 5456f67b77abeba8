// The window's widgets in Qt 6 (the combo box has a file pair of its own). Each one is a real Qt
// widget that shows one control model of form/ (it is that model's form::Peer) and turns the
// user's actions into the form's vocabulary (form::deliver); the event rules themselves live in
// the models. What stays here is Qt's own: Enter pressing a button, the scroll bar's Right and Left
// keys, the fonts and the silver of the layout.
//
// A widget writes what its model shows without raising anything back: Qt's notifications of the
// program's own writes (setText, setChecked, setValue...) are not the user's, and reach no model.
#pragma once

#include "form/actions.h"
#include "form/controls.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qt {

// "MS Sans Serif" of the layout: the closest sans-serif face at hand, sized in pixels.
QFont windowFont(int pixels, bool bold = false);

// The palette of the layout's silver fields and lists: a silver background with black text, in
// every theme; the rest from the window's palette.
QPalette silverPalette();

// How far apart two colours are for the eye: the ratio of their relative luminances (each plus
// 0.05), from 1 (the same) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);

// A model's UTF-8 text as Qt holds it.
QString fromUtf8(const std::string& text);

// The Qt side of one control model: by default it shows the model's hint (when the layout shows
// hints for it) and enabled state; each widget shows the rest of its kind's state.
class WidgetPeer : public form::Peer {
 public:
  WidgetPeer(QWidget* widget, TControl* control) : widget_(widget), control_(control) {}

  // The widget that shows the model.
  QWidget* widget() const { return widget_; }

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
  // Hands what the user did to the model, while one is attached.
  void deliver(form::Action action, const std::string& text = {}, int number = 0) const;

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

// A click or the space bar toggles the box, then the model hears of it. In the Fusion style, whose
// box edge is drawn a shade darker than the window, the edge is drawn again where that shade cannot
// be seen: on a window darker than its text (a dark or high-contrast palette).
class CheckBox : public QCheckBox, public WidgetPeer {
 public:
  CheckBox(TCheckBox* model, QWidget* parent);
  void showText(const std::string& text) override;
  void showChecked(bool checked) override;

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool showing_ = false;   // the state being written is the model's, not the user's
  bool clicking_ = false;  // a click has toggled the box; clicked() follows
};

// Every edit of the user's reaches the model at once.
class Edit : public QLineEdit, public WidgetPeer {
 public:
  Edit(TEdit* model, QWidget* parent);
  void showText(const std::string& text) override;
  // A field the user may edit drops what typing may not leave in it (TEdit::typeable) from what
  // is typed or pasted; a read-only one is only written by the program.
  void setEditable(bool editable);
  // Runs `watcher` with the text after each of the program's writes into the field.
  void watchProgramWrites(std::function<void(const QString&)> watcher) {
    programWrites_ = std::move(watcher);
  }

 private:
  std::function<void(const QString&)> programWrites_;
};

// A field with up and down arrows that lets through only what the model accepts as typing. Typed
// text, the arrows and the Up/Down/Page keys, Enter and the field losing the focus (or its window
// the activation) go to the model, which decides what each of them delivers. A screen reader reads
// the field's value and bounds through Qt's spin box interface, which asks for these properties;
// a value it sets is typed and delivered, as the user's would be.
class SpinEdit : public QAbstractSpinBox, public WidgetPeer {
  Q_OBJECT
  Q_PROPERTY(int value READ value WRITE setValueFromScreenReader)
  Q_PROPERTY(int minimum READ minimum)
  Q_PROPERTY(int maximum READ maximum)
  Q_PROPERTY(int stepSize READ stepSize)

 public:
  SpinEdit(TCSpinEdit* model, QWidget* parent);
  void showText(const std::string& text) override;
  // The integer the text shown reads as, without delivering it (MinValue while it reads as none).
  int value() const;
  // The model's bounds and step.
  int minimum() const;
  int maximum() const;
  int stepSize() const;

  // The arrows, the Up/Down keys and the wheel: steps up (positive) or down, in the model.
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void setValueFromScreenReader(int value);
  // Tells a screen reader that the value shown has changed, if it has.
  void reportValue();
  int reportedValue_ = 0;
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

// The used share shown over the scroll bar's track. It catches no click, drag or wheel turn:
// they reach the scroll bar beneath, as if the bar were not there. While that scroll bar has the
// keyboard focus, which the bar would hide, the bar shows the style's focus mark.
class ProgressBar : public QProgressBar, public WidgetPeer {
 public:
  ProgressBar(TProgressBar* model, QWidget* parent);
  void showPosition(int position) override;
  // The widget beneath whose focus the bar marks.
  void markFocusOf(QWidget* beneath);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* beneath_ = nullptr;
};

}  // namespace qt
