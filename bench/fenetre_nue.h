// A bare Qt window holding the same widgets as the calculator's window: the same Qt classes, the
// same names, geometry, fonts, palettes, texts, items, picture, buddies and tab order, but no
// control layer, no handler and no start-up sequence. Creating it is the toolkit's floor against
// which the calculator window's own creation is measured.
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

class PlanFenetreNue {
 public:
  // Reads the plan from a window already built: its direct child widgets in creation order.
  explicit PlanFenetreNue(const QWidget& modele);

  // The number of widgets the plan holds.
  int NombreDeWidgets() const { return static_cast<int>(elements_.size()); }
  // Why the plan cannot stand for the model (a widget of a kind it does not know), or empty.
  const QString& Defaut() const { return defaut_; }

  // A new top-level window built from the plan with plain Qt widgets; the caller owns it.
  QWidget* Construire() const;

 private:
  enum class Genre { Etiquette, Image, CaseACocher, Bouton, Champ, Spin, Liste, Defilement, Jauge };

  struct Element {
    Genre genre = Genre::Etiquette;
    QString nom;
    QRect geometrie;
    std::optional<QFont> police;      // only when the model sets its own font
    std::optional<QPalette> palette;  // only when the model sets its own palette
    Qt::FocusPolicy focus = Qt::NoFocus;
    QString texte;  // caption, field text or spin text
    QString bulle;  // tooltip
    QString nomAccessible;
    Qt::Alignment alignement;
    bool coche = false;
    bool lectureSeule = false;
    QStringList items;
    int index = -1;
    int minimum = 0;
    int maximum = 0;
    int valeur = 0;
    int pas = 1;                // page step of a scroll bar
    bool texteVisible = false;  // text of a progress bar
    int copain = -1;            // the element a label names for screen readers, by index
  };

  QString nom_;
  QString titre_;
  QSize taille_;
  QFont police_;
  bool icone_ = false;
  std::vector<Element> elements_;
  std::vector<int> ordreTab_;  // element indexes in tab order
  QString defaut_;
};
