// Small helpers shared by the widget tests: aiming real mouse and wheel events, and walking what
// a screen reader is shown.
#pragma once

#include "qt/combobox.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Where the up or down arrow of a spin edit is, in its own coordinates.
inline QPoint arrowPoint(QAbstractSpinBox* spin, QStyle::SubControl which) {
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

// The combo box's accessible tree, walked as the AT-SPI bridge walks it: the box, its children,
// the list's items with their names, positions, selection and focus, and back up through the
// parents.
struct AccessibleItems {
  std::vector<std::string> names;
  int selected = -1;  // the one item marked selected, or -1
  int selectedCount = 0;
  int focused = -1;  // the one item marked focused (the list's current item), or -1
  int focusedCount = 0;
};

inline AccessibleItems walkAccessibleList(QComboBox* combo) {
  AccessibleItems items;
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
  EXPECT_EQ(box->role(), QAccessible::ComboBox);
  EXPECT_EQ(box->childCount(), 2);
  QAccessibleInterface* list = box->child(0);
  QAccessibleInterface* field = box->child(1);
  if (list == nullptr || field == nullptr) {
    ADD_FAILURE() << "the box hides its list or its field";
    return items;
  }
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(field->role(), QAccessible::EditableText);
  EXPECT_EQ(list->parent(), box);
  EXPECT_EQ(field->parent(), box);
  EXPECT_EQ(box->indexOfChild(list), 0);
  EXPECT_EQ(box->indexOfChild(field), 1);
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* item = list->child(i);
    EXPECT_EQ(item->role(), QAccessible::ListItem) << i;
    EXPECT_EQ(item->parent(), list) << i;
    EXPECT_EQ(list->indexOfChild(item), i);
    EXPECT_TRUE(item->state().selectable) << i;
    items.names.push_back(item->text(QAccessible::Name).toStdString());
    if (item->state().selected) {
      items.selected = i;
      ++items.selectedCount;
    }
    if (item->state().focused) {
      items.focused = i;
      ++items.focusedCount;
    }
  }
  return items;
}
