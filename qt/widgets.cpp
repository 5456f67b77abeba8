// The window's widgets over Qt 6 (see widgets.h).
#include "qt/widgets.h"

#include "text/integer.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

const QColor kSilver(192, 192, 192);
// Text on silver: black, as on the layout's own fields; greyed where the field is disabled. The
// theme's text colour is made for the theme's own background, and white on silver cannot be read.
const QColor kTextOnSilver(0, 0, 0);
const QColor kDisabledTextOnSilver(96, 96, 96);

// The least contrast of the edge of a check box against the window around it (as for any part of
// a control that must be seen).
constexpr double kLeastEdgeContrast = 3.0;

// What typing and pasting leave in an editable field: the text without the characters the model
// says a field never takes, the cursor kept after what stood before it.
class TypeableText : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    const std::string typed = input.toStdString();
    const std::string kept = TEdit::typeable(typed);
    if (kept != typed) {
      pos = static_cast<int>(fromUtf8(TEdit::typeable(input.left(pos).toStdString())).size());
      input = fromUtf8(kept);
    }
    return Acceptable;
  }
};

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  // Relative luminance of sRGB colours, and the ratio of the lighter to the darker.
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont windowFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QPalette silverPalette() {
  // Only these roles are set: the others follow the window's palette and the theme.
  QPalette palette;
  palette.setColor(QPalette::Base, kSilver);
  palette.setColor(QPalette::Text, kTextOnSilver);
  palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledTextOnSilver);
  return palette;
}

// ---------------------------------------------------------------------------------------------

void WidgetPeer::showHint(const std::string& hint) {
  if (showsHint_) widget_->setToolTip(fromUtf8(hint));
}

void WidgetPeer::showEnabled(bool enabled) { widget_->setEnabled(enabled); }

void WidgetPeer::deliver(form::Action action, const std::string& text, int number) const {
  if (control_ != nullptr) form::deliver(*control_, action, text, number);
}

void WidgetPeer::detach() {
  if (control_ == nullptr) return;
  control_->attach(nullptr);
  control_ = nullptr;
}

// ---------------------------------------------------------------------------------------------

Label::Label(TLabel* model, QWidget* parent) : QLabel(parent), WidgetPeer(this, model) {}

void Label::showText(const std::string& text) {
  setText(fromUtf8(text));
  if (autoSize) resize(sizeHint().width(), height());
}

Image::Image(TImage* model, QWidget* parent) : QLabel(parent), WidgetPeer(this, model) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
}

// ---------------------------------------------------------------------------------------------

Button::Button(TButton* model, QWidget* parent) : QPushButton(parent), WidgetPeer(this, model) {
  connect(this, &QPushButton::clicked, this, [this] { deliver(form::Action::Press); });
}

void Button::showText(const std::string& text) { setText(fromUtf8(text)); }

void Button::keyPressEvent(QKeyEvent* event) {
  // Qt presses a button on Enter only in dialogs; Windows and GTK users expect it everywhere.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

CheckBox::CheckBox(TCheckBox* model, QWidget* parent) : QCheckBox(parent), WidgetPeer(this, model) {
  // A click or the space bar toggles the box (nextCheckState) and then raises clicked(): the model
  // hears of it then, once the box has repainted itself. A screen reader's toggle action toggles
  // the box without a click: the model hears of that from toggled(). The model's own writes are
  // passed to neither.
  connect(this, &QCheckBox::clicked, this, [this](bool checked) {
    clicking_ = false;
    deliver(form::Action::Toggle, {}, checked ? 1 : 0);
  });
  connect(this, &QCheckBox::toggled, this, [this](bool checked) {
    if (!showing_ && !clicking_) deliver(form::Action::Toggle, {}, checked ? 1 : 0);
  });
}

void CheckBox::nextCheckState() {
  clicking_ = true;
  QCheckBox::nextCheckState();
}

void CheckBox::showText(const std::string& text) { setText(fromUtf8(text)); }

void CheckBox::showChecked(bool checked) {
  showing_ = true;
  setChecked(checked);
  showing_ = false;
}

void CheckBox::paintEvent(QPaintEvent* event) {
  QCheckBox::paintEvent(event);
  if (style()->name() != QLatin1String("fusion")) return;
  // Fusion's edge: the window's colour darkened by 140 %, then lightened by 10 %. On a window
  // lighter than its text that is the style's own look, kept as Qt draws it; on a darker one the
  // edge sinks into the window wherever it does not reach the least contrast.
  const QPalette& colours = palette();
  const QColor window = colours.color(QPalette::Window);
  const QColor text = colours.color(QPalette::WindowText);
  if (window.lightnessF() >= text.lightnessF()) return;
  if (contrastRatio(window.darker(140).lighter(110), window) >= kLeastEdgeContrast) return;
  // The window's colour moved towards its text's until the edge reads against it.
  QColor edge = text;
  for (int share = 10; share < 100; share += 10) {
    const QColor mixed((window.red() * (100 - share) + text.red() * share) / 100,
                       (window.green() * (100 - share) + text.green() * share) / 100,
                       (window.blue() * (100 - share) + text.blue() * share) / 100);
    if (contrastRatio(mixed, window) >= kLeastEdgeContrast) {
      edge = mixed;
      break;
    }
  }
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QPainter painter(this);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------

Edit::Edit(TEdit* model, QWidget* parent) : QLineEdit(parent), WidgetPeer(this, model) {
  // textEdited() is raised by the user's edits only, not by setText.
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { deliver(form::Action::Edit, text.toStdString()); });
}

void Edit::showText(const std::string& text) {
  // The filter is for what the user types: the program's text is shown as it is.
  const QValidator* filter = validator();
  if (filter != nullptr) setValidator(nullptr);
  setText(fromUtf8(text));
  if (filter != nullptr) setValidator(filter);
  if (programWrites_) programWrites_(this->text());
}

void Edit::setEditable(bool editable) {
  setReadOnly(!editable);
  if (editable && validator() == nullptr) setValidator(new TypeableText(this));
}

// ---------------------------------------------------------------------------------------------

SpinEdit::SpinEdit(TCSpinEdit* model, QWidget* parent)
    : QAbstractSpinBox(parent), WidgetPeer(this, model) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(false);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    deliver(form::Action::Edit, text.toStdString());
    reportValue();
  });
}

void SpinEdit::showText(const std::string& text) {
  lineEdit()->setText(fromUtf8(text));
  reportValue();
}

int SpinEdit::value() const {
  const auto* spin = control<TCSpinEdit>();
  if (spin == nullptr) return 0;
  return text::readInteger(spin->Text()).value_or(spin->MinValue);
}

void SpinEdit::setValueFromScreenReader(int value) {
  const std::string typed = std::to_string(value);
  lineEdit()->setText(fromUtf8(typed));
  deliver(form::Action::Edit, typed);
  deliver(form::Action::EndEditing);
}

void SpinEdit::reportValue() {
  if (!QAccessible::isActive()) return;
  const int shown = value();
  if (shown == reportedValue_) return;
  reportedValue_ = shown;
  QAccessibleValueChangeEvent event(this, shown);
  QAccessible::updateAccessibility(&event);
}

int SpinEdit::stepSize() const {
  const auto* spin = control<TCSpinEdit>();
  return spin != nullptr ? spin->Increment : 1;
}

int SpinEdit::minimum() const {
  const auto* spin = control<TCSpinEdit>();
  return spin != nullptr ? spin->MinValue : 0;
}

int SpinEdit::maximum() const {
  const auto* spin = control<TCSpinEdit>();
  return spin != nullptr ? spin->MaxValue : 0;
}

void SpinEdit::stepBy(int steps) { deliver(form::Action::Step, {}, steps); }

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  // Always enabled: at a bound a step writes the same clamped text, which changes nothing.
  return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
  return TCSpinEdit::acceptsTyping(input.toStdString()) ? QValidator::Acceptable
                                                        : QValidator::Invalid;
}

void SpinEdit::fixup(QString&) const {}  // the text is kept as typed

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    deliver(form::Action::EndEditing);
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  // A context menu leaves the field still being edited; another window taking over ends editing,
  // as leaving the field does.
  if (event->reason() == Qt::PopupFocusReason) return;
  deliver(form::Action::EndEditing);
}

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------

ScrollBar::ScrollBar(TScrollBar* model, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), WidgetPeer(this, model) {
  setRange(TScrollBar::Min, TScrollBar::Max);
  setSingleStep(TScrollBar::SmallChange);
  setPageStep(TScrollBar::LargeChange);
  // Every move of the user (keys, arrows, track, thumb, wheel) ends in valueChanged(); so do the
  // model's own writes, which are not passed back.
  connect(this, &QScrollBar::valueChanged, this, [this](int position) {
    if (!showing_) deliver(form::Action::Move, {}, position);
  });
}

void ScrollBar::showPosition(int position) {
  showing_ = true;
  setValue(position);
  showing_ = false;
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
  // Qt's scroll bar sends Right towards the minimum; here Right, like Page Down, moves on.
  if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
    triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
    return;
  }
  QScrollBar::keyPressEvent(event);
}

ProgressBar::ProgressBar(TProgressBar* model, QWidget* parent)
    : QProgressBar(parent), WidgetPeer(this, model) {
  setRange(TProgressBar::Min, TProgressBar::Max);
  setTextVisible(false);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressBar::showPosition(int position) { setValue(position); }

void ProgressBar::markFocusOf(QWidget* beneath) {
  if (beneath_ != nullptr) beneath_->removeEventFilter(this);
  beneath_ = beneath;
  if (beneath_ != nullptr) beneath_->installEventFilter(this);
}

bool ProgressBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == beneath_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    update();
  }
  return false;
}

void ProgressBar::paintEvent(QPaintEvent* event) {
  QProgressBar::paintEvent(event);
  if (beneath_ == nullptr || !beneath_->hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(beneath_);  // its focus, as the style shows it (Fusion: from the keyboard only)
  option.rect = rect();
  option.backgroundColor = palette().color(QPalette::Window);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace qt
