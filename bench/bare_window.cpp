// The bare window: the control table's rows made into plain Qt widgets, each showing what the
// calculator's window shows once it has opened.
#include "bench/bare_window.h"

#include "calc/capacity.h"
#include "calc/choices.h"
#include "form/table.h"
#include "lang/language.h"
#include "lang/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace bare {

namespace {

// Every catalogue text, hint and item below is taken in this language, and the language box also
// selects it by its enum value.
constexpr lang::Language kEnglish = lang::Language::English;

// The length is passed explicitly, so the view need not end with a zero byte.
QString utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The layout's font, "MS Sans Serif" as the closest sans-serif face at hand.
QFont layoutFont(int pixels, bool bold) {
  // The families are tried in the order listed, and the style hint picks some sans-serif face when
  // none of them is installed. The size is in pixels, not points, so it does not follow the
  // screen's resolution.
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The silver fields: silver background, black text (greyed when disabled).
QPalette silver() {
  QPalette palette;
  // Only these roles are set; every other role keeps the default palette's colour. Disabled text
  // gets its own grey (96) instead of the default disabled colour.
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  palette.setColor(QPalette::Text, QColor(0, 0, 0));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
  return palette;
}

// The text a field or spin field shows as the window opens.
QString openingText(std::string_view name, const Moment& moment) {
  // The two date fields show the moment's dates, and any other name is looked up in
  // opening::kFields. A name found nowhere gives an empty text, which spinField turns into 0
  // through toInt.
  if (name == "EDateDebut") return moment.start;
  if (name == "eDateFin") return moment.end;
  for (const opening::Field& field : opening::kFields) {
    if (name == field.name) return QString::fromLatin1(field.text);
  }
  return {};
}

// The harmonic group a box or bound belongs to, by the digit in its name.
const calc::HarmonicGroup& groupOf(std::string_view name) {
  // Any '2' anywhere in the name selects harm2; every other name falls to harm1.
  return name.find('2') != std::string_view::npos ? calc::kStartSelection.harm2
                                                  : calc::kStartSelection.harm1;
}

QWidget* label(const form::ControlSpec& spec, QWidget* window) {
  auto* l = new QLabel(window);
  if (spec.look & form::kCentred) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A label whose row carries no text id keeps an empty caption.
  if (spec.text) l->setText(utf8(lang::translation(*spec.text, kEnglish)));
  return l;
}

QWidget* checkBox(const form::ControlSpec& spec, QWidget* window) {
  auto* box = new QCheckBox(window);
  // A row with a quantity takes its caption and ticked state from the engine. Otherwise a row with
  // a text id is an odd-only box, and a row with neither is a group box.
  if (spec.quantity) {
    box->setText(utf8(calc::quantityCaption(*spec.quantity)));
    box->setChecked(calc::kStartSelection.quantities[*spec.quantity]);
  } else if (spec.text) {  // the odd-only boxes
    box->setText(utf8(lang::translation(*spec.text, kEnglish)));
    box->setChecked(groupOf(spec.name).oddOnly);
  } else {  // the harmonic groups' own boxes keep the layout's caption
    box->setText(utf8(spec.designText));
    box->setChecked(groupOf(spec.name).enabled);
  }
  return box;
}

QWidget* spinField(const form::ControlSpec& spec, const Moment& moment, QWidget* window) {
  auto* spin = new QSpinBox(window);
  spin->setWrapping(true);  // both arrows enabled, as the window's are
  if (spec.name == "csPINePeriode") {
    // The first and last entries of kAllowedPeriods are taken as the lower and upper bounds. Every
    // other spin field spans the rank limits.
    spin->setRange(calc::kAllowedPeriods.front(), calc::kAllowedPeriods.back());
  } else {
    spin->setRange(calc::kLowestRank, calc::kHighestRank);
  }
  // The value is set after the range, so it is clamped into it. A text of "" gives 0, which is
  // raised to the minimum.
  spin->setValue(openingText(spec.name, moment).toInt());
  return spin;
}

QWidget* comboBox(const form::ControlSpec& spec, QWidget* window) {
  auto* box = new QComboBox(window);
  // The box is editable, but with no completer and no insertion typing never adds to the list.
  box->setEditable(true);
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
  QStringList items;
  int selected = -1;
  if (spec.name == "cbLangue") {
    for (const lang::LanguageData& language : lang::kLanguages) items << utf8(language.ownName);
    // English's enum value serves as its row, which holds only while kLanguages lists the
    // languages in enum order.
    selected = static_cast<int>(kEnglish);
    box->setToolTip(QStringLiteral("language"));  // the layout's hint of the language box
  } else if (spec.name == "cbCABLAGE") {
    for (int i = 0; i < lang::kWiringItemCount; ++i) items << utf8(lang::wiringItem(i, kEnglish));
    // The start selection's wiring and firmware are dereferenced, so both must be set.
    selected = static_cast<int>(*calc::kStartSelection.wiring);
  } else {
    for (int i = 0; i < lang::kFirmwareItemCount; ++i) {
      items << utf8(lang::firmwareItem(i, kEnglish));
    }
    selected = static_cast<int>(*calc::kStartSelection.firmware);
  }
  box->addItems(items);
  box->setCurrentIndex(selected);
  // The cursor is put back at 0, so a long item shows from its first character.
  box->lineEdit()->setCursorPosition(0);
  return box;
}

// The result is nullptr only for Kind::Form. buildWindow uses every result at once, so the table
// must hold no Form row.
QWidget* widgetOf(const form::ControlSpec& spec, const Moment& moment, QWidget* window) {
  switch (spec.kind) {
    case form::Kind::Label:
      return label(spec, window);
    case form::Kind::Image: {
      auto* picture = new QLabel(window);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      picture->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
      return picture;
    }
    case form::Kind::Button: {
      auto* button = new QPushButton(window);
      button->setText(utf8(lang::translation(*spec.text, kEnglish)));
      return button;
    }
    case form::Kind::CheckBox:
      return checkBox(spec, window);
    case form::Kind::Edit: {
      auto* field = new QLineEdit(window);
      field->setReadOnly((spec.look & form::kReadOnly) != 0);
      field->setText(openingText(spec.name, moment));
      return field;
    }
    case form::Kind::SpinEdit:
      return spinField(spec, moment, window);
    case form::Kind::ComboBox:
      return comboBox(spec, window);
    case form::Kind::ScrollBar: {
      // The scroll bar and the progress bar share the 0 to 100 range and both open at
      // kStartUsedPercent.
      auto* bar = new QScrollBar(Qt::Horizontal, window);
      bar->setRange(0, 100);
      bar->setPageStep(10);
      bar->setValue(calc::kStartUsedPercent);
      return bar;
    }
    case form::Kind::ProgressBar: {
      auto* bar = new QProgressBar(window);
      bar->setRange(0, 100);
      bar->setValue(calc::kStartUsedPercent);
      bar->setTextVisible(false);
      // Clicks pass through the progress bar to whatever lies under it.
      bar->setAttribute(Qt::WA_TransparentForMouseEvents);
      return bar;
    }
    case form::Kind::Form:
      break;
  }
  return nullptr;
}

}  // namespace

// The first pass makes every row's widget in table order, so widgets[i] belongs to row i. The
// second pass sets buddies and tab order, which may point at rows made later.
QWidget* buildWindow(const Moment& moment) {
  auto* window = new QWidget;
  window->setObjectName(QStringLiteral("Form1"));
  window->setWindowTitle(moment.title);
  window->resize(form::kClientWidth, form::kClientHeight);
  window->setMinimumSize(form::kClientWidth, form::kClientHeight);
  window->setFont(layoutFont(form::kFontPixels, false));
  QIcon icon(QPixmap(QStringLiteral(":/icon32.png")));
  icon.addPixmap(QPixmap(QStringLiteral(":/icon16.png")));
  window->setWindowIcon(icon);

  const QPalette silverFields = silver();
  std::vector<QWidget*> widgets;
  widgets.reserve(form::kControls.size());
  for (const form::ControlSpec& spec : form::kControls) {
    QWidget* w = widgetOf(spec, moment, window);
    w->setObjectName(utf8(spec.name));
    w->setGeometry(spec.rect.left, spec.rect.top, spec.rect.width, spec.rect.height);
    if (spec.look & form::kLargeBold) {
      w->setFont(layoutFont(form::kLargeFontPixels, true));
    } else if (spec.look & form::kBold) {
      w->setFont(layoutFont(form::kFontPixels, true));
    }
    if (spec.look & form::kSilver) w->setPalette(silverFields);
    // A tab stop whose Qt class does not take tab focus gets StrongFocus. kNoFocus is applied
    // afterwards and overrides it.
    if (form::isTabStop(spec) && !(w->focusPolicy() & Qt::TabFocus)) {
      w->setFocusPolicy(Qt::StrongFocus);
    }
    if (spec.look & form::kNoFocus) w->setFocusPolicy(Qt::NoFocus);
    if (spec.hint) w->setToolTip(utf8(lang::translation(*spec.hint, kEnglish)));
    if (spec.fixedName) w->setAccessibleName(utf8(lang::translation(*spec.fixedName, kEnglish)));
    // A label whose width follows its caption, from its left edge.
    if (spec.look & form::kAutoSize) w->resize(w->sizeHint().width(), w->height());
    widgets.push_back(w);
  }
  // The tab chain links each tab stop to the previous one in table order. The first stop only
  // starts the chain.
  QWidget* previous = nullptr;
  for (const form::ControlSpec& spec : form::kControls) {
    if (!spec.labelledBy.empty()) {
      static_cast<QLabel*>(widgets[form::rowOf(*form::findControl(spec.labelledBy))])
          ->setBuddy(widgets[form::rowOf(spec)]);
    }
    if (form::isTabStop(spec)) {
      QWidget* next = widgets[form::rowOf(spec)];
      if (previous != nullptr) QWidget::setTabOrder(previous, next);
      previous = next;
    }
  }
  return window;
}

}  // namespace bare
