// A bare Qt window holding the same widgets as the calculator's window: the same Qt classes, the
// same names, geometry, fonts, palettes, texts, items, picture, buddies and tab order, but no
// form behind them: no models, no handler and no start-up sequence. Creating it is the toolkit's
// floor against which the calculator window's own creation is measured.
#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class BareWindowPlan {
 public:
  // Reads the plan from a window already built: its direct child widgets in creation order.
  explicit BareWindowPlan(const QWidget& model);

  // The number of widgets the plan holds.
  int widgetCount() const { return static_cast<int>(elements_.size()); }
  // Why the plan cannot stand for the model (a widget of a kind it does not know), or empty.
  const QString& fault() const { return fault_; }

  // A new top-level window built from the plan with plain Qt widgets; the caller owns it.
  QWidget* build() const;

 private:
  enum class Kind { Label, Picture, CheckBox, Button, Field, Spin, List, ScrollBar, ProgressBar };

  struct Element {
    Kind kind = Kind::Label;
    QString name;
    QRect geometry;
    std::optional<QFont> font;        // only when the model sets its own font
    std::optional<QPalette> palette;  // only when the model sets its own palette
    Qt::FocusPolicy focus = Qt::NoFocus;
    QString text;  // caption, field text or spin text
    QString toolTip;
    QString accessibleName;
    Qt::Alignment alignment;
    bool checked = false;
    bool readOnly = false;
    QStringList items;
    int index = -1;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    int pageStep = 1;          // page step of a scroll bar
    bool textVisible = false;  // text of a progress bar
    int buddy = -1;            // the element a label names for screen readers, by index
  };

  QString name_;
  QString title_;
  QSize size_;
  QFont font_;
  bool hasIcon_ = false;
  std::vector<Element> elements_;
  std::vector<int> tabOrder_;  // element indexes in tab order
  QString fault_;
};
