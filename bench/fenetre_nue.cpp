// The bare window: its plan read from a built window, then rebuilt with plain Qt widgets.
#include "bench/fenetre_nue.h"

#include "controls/controls.h"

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
// Construire loads both sizes into one QIcon; the constructor reads only whether the model had an
// icon, never its pictures.
const QString kIcone32 = QStringLiteral(":/icon32.png");
const QString kIcone16 = QStringLiteral(":/icon16.png");

}  // namespace

// Makes one Element for each direct child widget of the model, in the order children() lists them.
// It then records the tab order as indexes into that same list. Defaut() keeps the last reason
// found why the plan differs from the model.
PlanFenetreNue::PlanFenetreNue(const QWidget& modele)
    : nom_(modele.objectName()),
      titre_(modele.windowTitle()),
      taille_(modele.size()),
      police_(modele.font()),
      icone_(!modele.windowIcon().isNull()) {
  // Direct children only: a widget nested inside another child is neither rebuilt nor indexed, so
  // indexDe returns -1 for it.
  std::vector<const QWidget*> widgets;
  for (const QObject* enfant : modele.children()) {
    if (enfant->isWidgetType()) widgets.push_back(static_cast<const QWidget*>(enfant));
  }
  // A position in widgets equals a position in elements_, because each widget pushes exactly one
  // Element below; a null or unlisted widget gives -1.
  auto indexDe = [&](const QWidget* w) {
    const auto it = std::find(widgets.begin(), widgets.end(), w);
    return it == widgets.end() ? -1 : static_cast<int>(it - widgets.begin());
  };

  for (const QWidget* w : widgets) {
    Element e;
    e.nom = w->objectName();
    e.geometrie = w->geometry();
    // The font and palette are kept only when set on the widget itself. Otherwise the rebuilt
    // widget inherits police_ from the new window, as the model's did.
    if (w->testAttribute(Qt::WA_SetFont)) e.police = w->font();
    if (w->testAttribute(Qt::WA_SetPalette)) e.palette = w->palette();
    e.focus = w->focusPolicy();
    e.bulle = w->toolTip();
    e.nomAccessible = w->accessibleName();
    // The most derived Qt class first: a check box and a push button are both buttons.
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
      e.genre = Genre::CaseACocher;
      e.texte = c->text();
      e.coche = c->isChecked();
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
      e.genre = Genre::Bouton;
      e.texte = b->text();
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      e.genre = Genre::Spin;
      e.texte = s->text();
      // The value is parsed from the shown text; text that is not a plain integer gives 0.
      e.valeur = e.texte.toInt();
      // A TCSpinEdit's bounds come from its MinValue and MaxValue. A spin box that is neither
      // keeps 0 and 0, so Construire's QSpinBox clamps its value to 0.
      if (const auto* spin = dynamic_cast<const TCSpinEdit*>(w)) {
        e.minimum = spin->MinValue;
        e.maximum = spin->MaxValue;
      } else if (const auto* qspin = qobject_cast<const QSpinBox*>(w)) {
        e.minimum = qspin->minimum();
        e.maximum = qspin->maximum();
      }
    } else if (const auto* l = qobject_cast<const QComboBox*>(w)) {
      e.genre = Genre::Liste;
      for (int i = 0; i < l->count(); ++i) e.items << l->itemText(i);
      e.index = l->currentIndex();
    } else if (const auto* f = qobject_cast<const QLineEdit*>(w)) {
      e.genre = Genre::Champ;
      e.texte = f->text();
      e.lectureSeule = f->isReadOnly();
    } else if (const auto* d = qobject_cast<const QScrollBar*>(w)) {
      e.genre = Genre::Defilement;
      e.minimum = d->minimum();
      e.maximum = d->maximum();
      e.pas = d->pageStep();
      e.valeur = d->value();
    } else if (const auto* j = qobject_cast<const QProgressBar*>(w)) {
      e.genre = Genre::Jauge;
      e.minimum = j->minimum();
      e.maximum = j->maximum();
      e.valeur = j->value();
      e.texteVisible = j->isTextVisible();
    } else if (const auto* t = qobject_cast<const QLabel*>(w)) {
      // A label holding a pixmap becomes an Image. Construire always shows kLogo there, so a
      // picture whose size differs from kLogo's is reported in defaut_.
      e.genre = t->pixmap().isNull() ? Genre::Etiquette : Genre::Image;
      e.texte = t->text();
      e.alignement = t->alignment();
      // The buddy is stored as an element index; no buddy, or one that is not a direct child,
      // gives -1, and Construire then sets none.
      e.copain = indexDe(t->buddy());
      if (e.genre == Genre::Image && t->pixmap().size() != QPixmap(kLogo).size()) {
        defaut_ = QStringLiteral("the picture of %1 is not %2").arg(e.nom, kLogo);
      }
    } else {
      // The element is still pushed with its default genre, so Construire rebuilds an unknown
      // widget as a label; a later message replaces this one.
      defaut_ = QStringLiteral("%1 is a %2, which the bare window does not build")
                    .arg(e.nom, QString::fromLatin1(w->metaObject()->className()));
    }
    elements_.push_back(std::move(e));
  }

  // The tab order: the focus chain, kept to the window's own widgets that Tab reaches.
  for (const QWidget* w = modele.nextInFocusChain(); w != &modele; w = w->nextInFocusChain()) {
    // The focus chain also passes through grandchildren, which indexDe drops; widgets taking focus
    // only by click, or not at all, are left out.
    const int i = indexDe(w);
    if (i >= 0 && (w->focusPolicy() & Qt::TabFocus)) ordreTab_.push_back(i);
  }
}

QWidget* PlanFenetreNue::Construire() const {
  // It has no parent, so the window is top-level and the caller owns it together with every child
  // parented to it.
  auto* fenetre = new QWidget;
  fenetre->setObjectName(nom_);
  fenetre->setWindowTitle(titre_);
  fenetre->resize(taille_);
  fenetre->setFont(police_);
  // The icon is rebuilt from the two fixed pictures, not copied from the model.
  if (icone_) {
    QIcon icone(QPixmap{kIcone32});
    icone.addPixmap(QPixmap(kIcone16));
    fenetre->setWindowIcon(icone);
  }

  // Filled in elements_ order, so the copain and ordreTab_ indexes address the matching new
  // widget.
  std::vector<QWidget*> widgets;
  widgets.reserve(elements_.size());
  for (const Element& e : elements_) {
    QWidget* w = nullptr;
    switch (e.genre) {
      case Genre::Etiquette:
      case Genre::Image: {
        auto* l = new QLabel(fenetre);
        l->setAlignment(e.alignement);
        if (e.genre == Genre::Image) {
          l->setPixmap(QPixmap(kLogo));
        } else {
          l->setText(e.texte);
        }
        w = l;
        break;
      }
      case Genre::CaseACocher: {
        auto* c = new QCheckBox(fenetre);
        c->setText(e.texte);
        c->setChecked(e.coche);
        w = c;
        break;
      }
      case Genre::Bouton: {
        auto* b = new QPushButton(fenetre);
        b->setText(e.texte);
        w = b;
        break;
      }
      case Genre::Champ: {
        auto* f = new QLineEdit(fenetre);
        f->setText(e.texte);
        f->setReadOnly(e.lectureSeule);
        w = f;
        break;
      }
      case Genre::Spin: {
        auto* s = new QSpinBox(fenetre);
        s->setRange(e.minimum, e.maximum);
        s->setValue(e.valeur);
        w = s;
        break;
      }
      case Genre::Liste: {
        auto* l = new QComboBox(fenetre);
        // Every list is rebuilt editable, whatever the model's setting. Its index is set after its
        // items so that there is an item to select; -1 leaves none selected.
        l->setEditable(true);
        l->addItems(e.items);
        l->setCurrentIndex(e.index);
        w = l;
        break;
      }
      case Genre::Defilement: {
        // Scroll bars are always rebuilt horizontal.
        auto* d = new QScrollBar(Qt::Horizontal, fenetre);
        // The range is set first because setValue clamps to the current range.
        d->setRange(e.minimum, e.maximum);
        d->setPageStep(e.pas);
        d->setValue(e.valeur);
        w = d;
        break;
      }
      case Genre::Jauge: {
        auto* j = new QProgressBar(fenetre);
        j->setRange(e.minimum, e.maximum);
        j->setValue(e.valeur);
        j->setTextVisible(e.texteVisible);
        w = j;
        break;
      }
    }
    // w is non-null here only because the switch covers every Genre.
    w->setObjectName(e.nom);
    w->setGeometry(e.geometrie);
    if (e.police) w->setFont(*e.police);
    if (e.palette) w->setPalette(*e.palette);
    w->setFocusPolicy(e.focus);
    if (!e.bulle.isEmpty()) w->setToolTip(e.bulle);
    if (!e.nomAccessible.isEmpty()) w->setAccessibleName(e.nomAccessible);
    widgets.push_back(w);
  }
  // Buddies once every widget exists: a label may name a field built after it.
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].copain >= 0) {
      // Only label elements get a copain of 0 or more, so the cast matches the QLabel built for
      // that index.
      static_cast<QLabel*>(widgets[i])->setBuddy(widgets[elements_[i].copain]);
    }
  }
  // Consecutive pairs are chained: ordreTab_ {3, 0, 5} sets 3 before 0, then 0 before 5; fewer
  // than two entries sets nothing.
  for (std::size_t i = 1; i < ordreTab_.size(); ++i) {
    QWidget::setTabOrder(widgets[ordreTab_[i - 1]], widgets[ordreTab_[i]]);
  }
  return fenetre;
}
