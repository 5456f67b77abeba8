// The bare window: its plan read from a built window, then rebuilt with plain Qt widgets.
#include "bench/bare_window.h"

#include "qt/combobox.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>

namespace {

// The pictures the calculator's window loads; the bare window loads them the same way.
const QString kLogo = QStringLiteral(":/logo.png");
const QString kIcon32 = QStringLiteral(":/icon32.png");
const QString kIcon16 = QStringLiteral(":/icon16.png");

}  // namespace

BareWindowPlan::BareWindowPlan(const QWidget& model)
    : name_(model.objectName()),
      title_(model.windowTitle()),
      size_(model.size()),
      font_(model.font()),
      hasIcon_(!model.windowIcon().isNull()) {
  std::vector<const QWidget*> widgets;
  for (const QObject* child : model.children()) {
    if (child->isWidgetType()) widgets.push_back(static_cast<const QWidget*>(child));
  }
  auto indexOf = [&](const QWidget* w) {
    const auto it = std::find(widgets.begin(), widgets.end(), w);
    return it == widgets.end() ? -1 : static_cast<int>(it - widgets.begin());
  };

  for (const QWidget* w : widgets) {
    Element e;
    e.name = w->objectName();
    e.geometry = w->geometry();
    if (w->testAttribute(Qt::WA_SetFont)) e.font = w->font();
    if (w->testAttribute(Qt::WA_SetPalette)) e.palette = w->palette();
    e.focus = w->focusPolicy();
    e.toolTip = w->toolTip();
    e.accessibleName = w->accessibleName();
    // The most derived Qt class first: a check box and a push button are both buttons.
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
      e.kind = Kind::CheckBox;
      e.text = c->text();
      e.checked = c->isChecked();
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
      e.kind = Kind::Button;
      e.text = b->text();
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      e.kind = Kind::Spin;
      e.text = s->text();
      e.value = e.text.toInt();
      if (const auto* spin = dynamic_cast<const qt::SpinEdit*>(w)) {
        e.minimum = spin->minimum();
        e.maximum = spin->maximum();
      } else if (const auto* qspin = qobject_cast<const QSpinBox*>(w)) {
        e.minimum = qspin->minimum();
        e.maximum = qspin->maximum();
      }
    } else if (const auto* l = qobject_cast<const QComboBox*>(w)) {
      e.kind = Kind::List;
      for (int i = 0; i < l->count(); ++i) e.items << l->itemText(i);
      e.index = l->currentIndex();
    } else if (const auto* f = qobject_cast<const QLineEdit*>(w)) {
      e.kind = Kind::Field;
      e.text = f->text();
      e.readOnly = f->isReadOnly();
    } else if (const auto* d = qobject_cast<const QScrollBar*>(w)) {
      e.kind = Kind::ScrollBar;
      e.minimum = d->minimum();
      e.maximum = d->maximum();
      e.pageStep = d->pageStep();
      e.value = d->value();
    } else if (const auto* j = qobject_cast<const QProgressBar*>(w)) {
      e.kind = Kind::ProgressBar;
      e.minimum = j->minimum();
      e.maximum = j->maximum();
      e.value = j->value();
      e.textVisible = j->isTextVisible();
    } else if (const auto* t = qobject_cast<const QLabel*>(w)) {
      e.kind = t->pixmap().isNull() ? Kind::Label : Kind::Picture;
      e.text = t->text();
      e.alignment = t->alignment();
      e.buddy = indexOf(t->buddy());
      if (e.kind == Kind::Picture && t->pixmap().size() != QPixmap(kLogo).size()) {
        fault_ = QStringLiteral("the picture of %1 is not %2").arg(e.name, kLogo);
      }
    } else {
      fault_ = QStringLiteral("%1 is a %2, which the bare window does not build")
                   .arg(e.name, QString::fromLatin1(w->metaObject()->className()));
    }
    elements_.push_back(std::move(e));
  }

  // The tab order: the focus chain, kept to the window's own widgets that Tab reaches.
  for (const QWidget* w = model.nextInFocusChain(); w != &model; w = w->nextInFocusChain()) {
    const int i = indexOf(w);
    if (i >= 0 && (w->focusPolicy() & Qt::TabFocus)) tabOrder_.push_back(i);
  }
}

QWidget* BareWindowPlan::build() const {
  auto* window = new QWidget;
  window->setObjectName(name_);
  window->setWindowTitle(title_);
  window->resize(size_);
  window->setFont(font_);
  if (hasIcon_) {
    QIcon icon(QPixmap{kIcon32});
    icon.addPixmap(QPixmap(kIcon16));
    window->setWindowIcon(icon);
  }

  std::vector<QWidget*> widgets;
  widgets.reserve(elements_.size());
  for (const Element& e : elements_) {
    QWidget* w = nullptr;
    switch (e.kind) {
      case Kind::Label:
      case Kind::Picture: {
        auto* l = new QLabel(window);
        l->setAlignment(e.alignment);
        if (e.kind == Kind::Picture) {
          l->setPixmap(QPixmap(kLogo));
        } else {
          l->setText(e.text);
        }
        w = l;
        break;
      }
      case Kind::CheckBox: {
        auto* c = new QCheckBox(window);
        c->setText(e.text);
        c->setChecked(e.checked);
        w = c;
        break;
      }
      case Kind::Button: {
        auto* b = new QPushButton(window);
        b->setText(e.text);
        w = b;
        break;
      }
      case Kind::Field: {
        auto* f = new QLineEdit(window);
        f->setText(e.text);
        f->setReadOnly(e.readOnly);
        w = f;
        break;
      }
      case Kind::Spin: {
        auto* s = new QSpinBox(window);
        s->setRange(e.minimum, e.maximum);
        s->setValue(e.value);
        w = s;
        break;
      }
      case Kind::List: {
        auto* l = new QComboBox(window);
        l->setEditable(true);
        l->addItems(e.items);
        l->setCurrentIndex(e.index);
        w = l;
        break;
      }
      case Kind::ScrollBar: {
        auto* d = new QScrollBar(Qt::Horizontal, window);
        d->setRange(e.minimum, e.maximum);
        d->setPageStep(e.pageStep);
        d->setValue(e.value);
        w = d;
        break;
      }
      case Kind::ProgressBar: {
        auto* j = new QProgressBar(window);
        j->setRange(e.minimum, e.maximum);
        j->setValue(e.value);
        j->setTextVisible(e.textVisible);
        w = j;
        break;
      }
    }
    w->setObjectName(e.name);
    w->setGeometry(e.geometry);
    if (e.font) w->setFont(*e.font);
    if (e.palette) w->setPalette(*e.palette);
    w->setFocusPolicy(e.focus);
    if (!e.toolTip.isEmpty()) w->setToolTip(e.toolTip);
    if (!e.accessibleName.isEmpty()) w->setAccessibleName(e.accessibleName);
    widgets.push_back(w);
  }
  // Buddies once every widget exists: a label may name a field built after it.
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].buddy >= 0) {
      static_cast<QLabel*>(widgets[i])->setBuddy(widgets[elements_[i].buddy]);
    }
  }
  for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
    QWidget::setTabOrder(widgets[tabOrder_[i - 1]], widgets[tabOrder_[i]]);
  }
  return window;
}
