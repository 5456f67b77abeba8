// The window's widgets over Qt 6 (see widgets.h).
#include "qt/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>

namespace qt {

namespace {

const QColor kSilver(192, 192, 192);

}  // namespace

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

void paintSilver(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kSilver);
  widget->setPalette(palette);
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
  // clicked() comes only from the user (mouse or space bar), after the box has toggled.
  connect(this, &QCheckBox::clicked, this,
          [this](bool checked) { deliver(form::Action::Toggle, {}, checked ? 1 : 0); });
}

void CheckBox::showText(const std::string& text) { setText(fromUtf8(text)); }

void CheckBox::showChecked(bool checked) { setChecked(checked); }

// ---------------------------------------------------------------------------------------------

Edit::Edit(TEdit* model, QWidget* parent) : QLineEdit(parent), WidgetPeer(this, model) {
  // textEdited() is raised by the user's edits only, not by setText.
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { deliver(form::Action::Edit, text.toStdString()); });
}

void Edit::showText(const std::string& text) { setText(fromUtf8(text)); }

// ---------------------------------------------------------------------------------------------

SpinEdit::SpinEdit(TCSpinEdit* model, QWidget* parent)
    : QAbstractSpinBox(parent), WidgetPeer(this, model) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(false);
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { deliver(form::Action::Edit, text.toStdString()); });
}

void SpinEdit::showText(const std::string& text) { lineEdit()->setText(fromUtf8(text)); }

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
}

void ProgressBar::showPosition(int position) { setValue(position); }

}  // namespace qt
