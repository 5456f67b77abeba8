// Small helpers shared by the widget tests for aiming real mouse events.
#pragma once

#include "controls/controls.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <QWindow>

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

// Turns the mouse wheel by `notches` (positive: away from the user) with the pointer at `pos` in
// `window`'s coordinates. The event goes to the window, which hands it to the widget under the
// pointer, as a real wheel does: a widget that ignores the wheel passes it on to its parent.
inline void turnWheel(QWidget* window, QPoint pos, int notches) {
  const QPoint global = window->mapToGlobal(pos);
  QWheelEvent event(pos, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // As if from the window system (sendEvent would clear the flag, and with it the passing on).
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(window->windowHandle(), &event);
}
