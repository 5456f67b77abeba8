// The window's combo box in Qt 6: a drop-down list with an editable text field over a TComboBox,
// with what is Qt's own about it: the condensed text, the tooltip, the items' height and the
// interface it shows screen readers.
#pragma once

#include "qt/widgets.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace qt {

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
  // Marks the selected item (or none) in the closed drop-down list, as a screen reader reads it,
  // and no item as current: a closed list does not have the focus. The open list keeps marking the
  // item it highlights.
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

}  // namespace qt
