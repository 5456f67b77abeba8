// Small helpers shared by the widget tests for aiming real mouse events.
#pragma once

#include "controls/controls.h"

#include <QStyle>
#include <QStyleOptionSpinBox>

// Where the up or down arrow of a spin edit is, in its own coordinates.
inline QPoint Fleche(TCSpinEdit* spin, QStyle::SubControl which) {
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                       QStyle::SC_SpinBoxEditField;
  option.buttonSymbols = spin->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  option.frame = true;
  return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, which, spin).center();
}
