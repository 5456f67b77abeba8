// The calculator's window: layout, handlers and start-up sequence.
#include "app/UcalculK306.h"

#include "app/Infodeversion.h"
#include "app/clock.h"
#include "calc/capacity.h"
#include "dates/startdate.h"
#include "lang/texts.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>

#include <new>
#include <utility>

const QString DateParDefaut = QStringLiteral("01/01/05 00:00:00");

TForm1* Form1 = nullptr;

void* TForm1::operator new(std::size_t size) {
  void* memory = ::operator new(size);
  Form1 = static_cast<TForm1*>(memory);
  return memory;
}

void TForm1::operator delete(void* memory) noexcept {
  if (memory == Form1) Form1 = nullptr;
  ::operator delete(memory);
}

namespace {

// The two device types: type shown, transients, screens and memory blocks.
struct TypeAppareil {
  const char* nom;
  const char* transitoires;
  const char* ecrans;
  int blocs;
};
constexpr TypeAppareil kK306{"K306", "50", "12", calc::kBlocksK306};
constexpr TypeAppareil kK304{"K304", "0", "8", calc::kBlocksK304};

const QColor kSilver(192, 192, 192);

// "MS Sans Serif" of the layout: the closest sans-serif face at hand, sized in pixels.
QFont PoliceFenetre(int pixels, bool gras = false) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(gras);
  return font;
}

void Argent(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kSilver);
  widget->setPalette(palette);
}

QString Texte(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TForm1::TForm1(QWidget* parent) : TForm(parent) {
  Form1 = this;  // already so since the allocation; kept for windows built in place
  AppliquerDisposition();
  SequenceDemarrage();
}

TForm1::~TForm1() {
  // The controls are destroyed after this body, with the base class; closing the window on the
  // way may still move the focus. No handler of this half-destroyed window may run then.
  controls::detachHandlers(this);
  Textes.reset();
}

void TForm1::AppliquerDisposition() {
  Q_INIT_RESOURCE(pictures);  // the icon and logo live in this static library
  setObjectName(QStringLiteral("Form1"));
  SetCaption(QStringLiteral("K306"));
  resize(727, 440);
  setFont(PoliceFenetre(11));
  Tag = calc::kBlocksK306;
  const QPixmap icone32(QStringLiteral(":/icon32.png"));
  if (!icone32.isNull()) {
    QIcon icone(icone32);
    icone.addPixmap(QPixmap(QStringLiteral(":/icon16.png")));
    setWindowIcon(icone);
  }

  auto lie = [this](void (TForm1::*handler)(TObject*)) -> TNotifyEvent {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
  };
  auto etiquette = [&](TLabel*& l, const char* name, int left, int top, int width,
                       const char* caption) {
    l = new TLabel(this);
    place(l, name, left, top, width, 13);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->SetCaption(Texte(caption));
  };

  // Labels and the logo first.
  etiquette(lPeriode, "lPeriode", 272, 272, 129, "Période en secondes");
  etiquette(lDuree, "lDuree", 40, 312, 73, "durée");
  etiquette(lDateDebut, "lDateDebut", 144, 368, 105, "date de début");
  etiquette(lDateFin, "lDateFin", 272, 368, 105, "date de fin");
  etiquette(lProportion, "lProportion", 32, 256, 193, "proportion dèjà occupée");
  lProportion->SetHint(Texte("Information sur la mémoire du Telvarine"));
  Image1 = new TImage(this);
  place(Image1, "Image1", 512, 368, 217, 169);
  Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
  etiquette(lTrans, "lTrans", 424, 8, 74, "transitoires");
  etiquette(lEcrans, "lEcrans", 520, 8, 74, "Ecrans");
  etiquette(lAlarmes, "lAlarmes", 608, 8, 74, "Alarmes");
  for (TLabel* gras : {lTrans, lEcrans, lAlarmes}) gras->setFont(PoliceFenetre(11, true));
  etiquette(lDateDebutFormat, "lDateDebutFormat", 144, 416, 105, "jj/mm/aa hh:mn:ss");
  lMonitor = new TLabel(this);
  place(lMonitor, "lMonitor", 296, 56, 91, 13);
  lMonitor->setFont(PoliceFenetre(11, true));
  lMonitor->AutoSize = true;
  lMonitor->SetCaption(Texte("Enregistrements"));

  // The 22 quantity and harmonic boxes, row by row.
  struct Case {
    TCheckBox* TForm1::*boite;
    const char* nom;
    int left, top;
    void (TForm1::*clic)(TObject*);
  };
  const Case cases[] = {
      {&TForm1::cbFrequence, "cbFrequence", 0, 72, &TForm1::cbFrequenceClick},
      {&TForm1::cbURMS, "cbURMS", 91, 72, &TForm1::cbURMSClick},
      {&TForm1::cbUTHD, "cbUTHD", 181, 72, &TForm1::cbUTHDClick},
      {&TForm1::cbUCF, "cbUCF", 272, 72, &TForm1::cbUCFClick},
      {&TForm1::cbVRMS, "cbVRMS", 363, 72, &TForm1::cbVRMSClick},
      {&TForm1::cbVTHD, "cbVTHD", 453, 72, &TForm1::cbVTHDClick},
      {&TForm1::cbAKF, "cbAKF", 544, 72, &TForm1::cbAKFClick},
      {&TForm1::cbVUNB, "cbVUNB", 0, 112, &TForm1::cbVUNBClick},
      {&TForm1::cbVFLK, "cbVFLK", 91, 112, &TForm1::cbVFLKClick},
      {&TForm1::cbARMS, "cbARMS", 181, 112, &TForm1::cbARMSClick},
      {&TForm1::cbATHD, "cbATHD", 272, 112, &TForm1::cbATHDClick},
      {&TForm1::cbACF, "cbACF", 363, 112, &TForm1::cbACFClick},
      {&TForm1::cbAUNB, "cbAUNB", 453, 112, &TForm1::cbAUNBClick},
      {&TForm1::cbVKF, "cbVKF", 544, 112, &TForm1::cbVKFClick},
      {&TForm1::cbW, "cbW", 0, 144, &TForm1::cbWClick},
      {&TForm1::cbVAR, "cbVAR", 91, 144, &TForm1::cbVARClick},
      {&TForm1::cbVA, "cbVA", 181, 144, &TForm1::cbVAClick},
      {&TForm1::cbPF, "cbPF", 272, 144, &TForm1::cbPFClick},
      {&TForm1::cbDPF, "cbDPF", 363, 144, &TForm1::cbDPFClick},
      {&TForm1::cbTAN, "cbTAN", 453, 144, &TForm1::cbTANClick},
      {&TForm1::cbHarm1, "cbHarm1", 0, 192, &TForm1::cbHarm1Click},
      {&TForm1::cbHarm2, "cbHarm2", 0, 232, &TForm1::cbHarm2Click},
  };
  for (const Case& c : cases) {
    TCheckBox* boite = new TCheckBox(this);
    const bool harmonique = c.top >= 192;
    place(boite, c.nom, c.left, c.top, harmonique ? 65 : 81, 17);
    boite->SetCaption(QString::fromLatin1(c.nom + 2));  // the name without "cb"
    boite->OnClick = lie(c.clic);
    this->*c.boite = boite;
  }
  cbFrequence->setChecked(true);

  auto spin = [&](TCSpinEdit*& s, const char* name, int left, int top, int min, int max, int value,
                  void (TForm1::*change)(TObject*)) {
    s = new TCSpinEdit(this);
    place(s, name, left, top, 41, 22);
    s->MinValue = min;
    s->MaxValue = max;
    s->SetText(QString::number(value));  // no handler yet: nothing runs
    s->OnChange = lie(change);
  };
  auto caseImpaires = [&](TCheckBox*& b, const char* name, int top,
                          void (TForm1::*clic)(TObject*)) {
    b = new TCheckBox(this);
    place(b, name, 272, top, 129, 25);
    b->SetCaption(QStringLiteral("Impaires seulement"));
    b->OnClick = lie(clic);
  };
  auto champ = [&](TEdit*& e, const char* name, int left, int top, int width, int height,
                   const char* texte) {
    e = new TEdit(this);
    place(e, name, left, top, width, height);
    e->SetText(Texte(texte));
    e->setReadOnly(true);
    Argent(e);
  };
  auto boiteListe = [&](TComboBox*& b, const char* name, int left, int top,
                        void (TForm1::*change)(TObject*)) {
    b = new TComboBox(this);
    place(b, name, left, top, 145, 21);
    Argent(b);
    b->OnChange = lie(change);
  };
  auto bouton = [&](TButton*& b, const char* name, int left, int top, int width,
                    const char* caption, void (TForm1::*clic)(TObject*)) {
    b = new TButton(this);
    place(b, name, left, top, width, 25);
    b->SetCaption(Texte(caption));
    b->OnClick = lie(clic);
  };

  // The rest, in tab order.
  spin(csPINeHarm1low, "csPINeHarm1low", 88, 176, 0, 50, 0, &TForm1::csPINeHarm1lowChange);
  spin(csPINeHarm1high, "csPINeHarm1high", 184, 176, 0, 50, 50, &TForm1::csPINeHarm1highChange);
  caseImpaires(cbHarm1OddOnly, "cbHarm1OddOnly", 184, &TForm1::cbHarm1OddOnlyClick);
  boiteListe(cbCABLAGE, "cbCABLAGE", 544, 144, &TForm1::cbCABLAGEChange);
  for (const char* item : {"monophasé", "diphasé", "triphasé 3 fils", "triphasé 4 fils"}) {
    cbCABLAGE->addItem(Texte(item));
  }
  cbCABLAGE->setCurrentIndex(-1);
  spin(csPINeHarm2low, "csPINeHarm2low", 88, 216, 0, 50, 0, &TForm1::csPINeHarm2lowChange);
  spin(csPINeHarm2high, "csPINeHarm2high", 184, 216, 0, 50, 50, &TForm1::csPINeHarm2highChange);
  caseImpaires(cbHarm2OddOnly, "cbHarm2OddOnly", 224, &TForm1::cbHarm2OddOnlyClick);
  spin(csPINePeriode, "csPINePeriode", 304, 288, 1, 900, 1, &TForm1::csPINePeriodeChange);
  Argent(csPINePeriode);
  champ(eDuree, "eDuree", 24, 328, 113, 21, "10921Jours +07:00:00");
  EDateDebut = new TEdit(this);
  place(EDateDebut, "EDateDebut", 144, 392, 97, 21);
  EDateDebut->SetText(QStringLiteral("01/01/01 00:00:00"));
  EDateDebut->OnChange = lie(&TForm1::EDateDebutChange);
  champ(eDateFin, "eDateFin", 272, 392, 97, 21, "00/00/00 23:59:59");
  sbProportion = new TScrollBar(this);
  place(sbProportion, "sbProportion", 8, 280, 233, 16);
  sbProportion->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
  sbProportion->OnChange = lie(&TForm1::sbProportionChange);
  boiteListe(cbLangue, "cbLangue", 8, 8, &TForm1::cbLangueChange);
  for (const char* item : {"Français", "English", "Deutsch"}) cbLangue->addItem(Texte(item));
  cbLangue->setCurrentIndex(-1);
  cbLangue->SetText(Texte("Français"));
  cbLangue->SetHint(QStringLiteral("language"));
  bouton(bChangerDeType, "bChangerDeType", 192, 8, 137, "Changer de type",
         &TForm1::bChangerDeTypeClick);
  champ(eType, "eType", 352, 8, 57, 28, "");
  eType->setFont(PoliceFenetre(16, true));
  champ(eNbTrans, "eNbTrans", 448, 24, 25, 21, "50");
  champ(eNbEcrans, "eNbEcrans", 544, 24, 25, 21, "12");
  champ(eNbAlarmes, "eNbAlarmes", 624, 24, 33, 21, "4096");
  pbProportion = new TProgressBar(this);
  place(pbProportion, "pbProportion", 24, 280, 201, 16);
  bouton(bAujourdhuit, "bAujourdhuit", 32, 392, 99, "Aujourd'hui ==>", &TForm1::bAujourdhuitClick);
  boiteListe(cbVersion, "cbVersion", 8, 32, &TForm1::cbVersionChange);

  // What a screen reader says for each field: the label beside it (and so its translation), or a
  // fixed name where no label stands beside the field.
  lPeriode->setBuddy(csPINePeriode);
  lDuree->setBuddy(eDuree);
  lDateDebut->setBuddy(EDateDebut);
  lDateFin->setBuddy(eDateFin);
  lProportion->setBuddy(sbProportion);
  lTrans->setBuddy(eNbTrans);
  lEcrans->setBuddy(eNbEcrans);
  lAlarmes->setBuddy(eNbAlarmes);
  const std::pair<QWidget*, const char*> nomsAccessibles[] = {
      {csPINeHarm1low, "Harm1 lowest rank"},
      {csPINeHarm1high, "Harm1 highest rank"},
      {csPINeHarm2low, "Harm2 lowest rank"},
      {csPINeHarm2high, "Harm2 highest rank"},
      {cbCABLAGE, "wiring"},
      {cbVersion, "firmware generation"},
      {cbLangue, "language"},
      {eType, "device type"},
      {pbProportion, "used memory"},
      {Image1, "Telvarine logo"}};
  for (const auto& [widget, nom] : nomsAccessibles) {
    widget->setAccessibleName(QString::fromLatin1(nom));
  }

  // Tab order: the declaration order of the focusable controls.
  const QWidget* const ordre[] = {cbFrequence,     cbURMS,         cbUTHD,
                                  cbUCF,           cbVRMS,         cbVTHD,
                                  cbAKF,           cbVUNB,         cbVFLK,
                                  cbARMS,          cbATHD,         cbACF,
                                  cbAUNB,          cbVKF,          cbW,
                                  cbVAR,           cbVA,           cbPF,
                                  cbDPF,           cbTAN,          cbHarm1,
                                  cbHarm2,         csPINeHarm1low, csPINeHarm1high,
                                  cbHarm1OddOnly,  cbCABLAGE,      csPINeHarm2low,
                                  csPINeHarm2high, cbHarm2OddOnly, csPINePeriode,
                                  eDuree,          EDateDebut,     eDateFin,
                                  cbLangue,        bChangerDeType, eType,
                                  eNbTrans,        eNbEcrans,      eNbAlarmes,
                                  bAujourdhuit,    cbVersion};
  for (std::size_t i = 1; i < std::size(ordre); ++i) {
    setTabOrder(const_cast<QWidget*>(ordre[i - 1]), const_cast<QWidget*>(ordre[i]));
  }
}

void TForm1::SequenceDemarrage() {
  // 1. The text table, empty; the start date at day 0.
  Textes = std::make_unique<TableTextes>();
  DateDebut = dates::kEpoch;
  // 2. The window title from the program's version data.
  {
    InfoDeVersion info;
    Form1->SetCaption(QString::fromStdString(titreFenetre(Form1->Caption().toStdString(), info)));
  }
  // 3, 4. English, with a language tag that differs, so that step 6 applies every text.
  cbLangue->SetItemIndex(1);
  cbLangue->Tag = ~cbLangue->ItemIndex();
  // 5, 6. Three-phase 4 wire; the texts of the language.
  cbCABLAGE->SetItemIndex(3);
  cbLangueChange(this);
  // 7, 8. Versions 1.5 and later; the values per record.
  cbVersion->SetItemIndex(1);
  cbVersionChange(this);
  // 9. One value per record.
  csPINePeriode->Tag = 1;
  // 10, 11. The layout's start date; the free memory.
  EDateDebutChange(this);
  sbProportionChange(this);
  // 12, 13. The first device type.
  eType->Tag = 1;
  bChangerDeTypeClick(this);
  // 14. Today's date and time as the start, and the final results.
  bAujourdhuitClick(this);
}

// ---------------------------------------------------------------------------------------------
// Record size

#define K306_RECALCULE_TAILLE(handler) \
  void TForm1::handler(TObject*) { CalculTaille(); }
K306_RECALCULE_TAILLE(cbFrequenceClick)
K306_RECALCULE_TAILLE(cbURMSClick)
K306_RECALCULE_TAILLE(cbUTHDClick)
K306_RECALCULE_TAILLE(cbUCFClick)
K306_RECALCULE_TAILLE(cbVRMSClick)
K306_RECALCULE_TAILLE(cbVTHDClick)
K306_RECALCULE_TAILLE(cbAKFClick)
K306_RECALCULE_TAILLE(cbVUNBClick)
K306_RECALCULE_TAILLE(cbVFLKClick)
K306_RECALCULE_TAILLE(cbARMSClick)
K306_RECALCULE_TAILLE(cbATHDClick)
K306_RECALCULE_TAILLE(cbACFClick)
K306_RECALCULE_TAILLE(cbAUNBClick)
K306_RECALCULE_TAILLE(cbVKFClick)
K306_RECALCULE_TAILLE(cbWClick)
K306_RECALCULE_TAILLE(cbVARClick)
K306_RECALCULE_TAILLE(cbVAClick)
K306_RECALCULE_TAILLE(cbPFClick)
K306_RECALCULE_TAILLE(cbDPFClick)
K306_RECALCULE_TAILLE(cbTANClick)
K306_RECALCULE_TAILLE(cbHarm1Click)
K306_RECALCULE_TAILLE(cbHarm2Click)
K306_RECALCULE_TAILLE(cbHarm1OddOnlyClick)
K306_RECALCULE_TAILLE(cbHarm2OddOnlyClick)
K306_RECALCULE_TAILLE(cbCABLAGEChange)
K306_RECALCULE_TAILLE(cbVersionChange)
#undef K306_RECALCULE_TAILLE

void TForm1::CalculTaille() {
  calc::RecordSelection selection;
  selection.wiring = calc::wiringFromIndex(cbCABLAGE->ItemIndex());
  selection.firmware = calc::firmwareFromIndex(cbVersion->ItemIndex());
  const TCheckBox* const quantites[calc::QuantityCount] = {
      cbFrequence, cbURMS, cbUTHD, cbUCF, cbVRMS, cbVTHD, cbAKF, cbVUNB, cbVFLK, cbARMS,
      cbATHD,      cbACF,  cbAUNB, cbVKF, cbW,    cbVAR,  cbVA,  cbPF,   cbDPF,  cbTAN};
  for (int q = 0; q < calc::QuantityCount; ++q) selection.quantities[q] = quantites[q]->Checked();
  // A group's bounds are read only when the group counts: reading an unreadable bound rewrites it.
  auto groupe = [](TCheckBox* active, TCheckBox* impaires, TCSpinEdit* bas, TCSpinEdit* haut) {
    calc::HarmonicGroup g;
    g.enabled = active->Checked();
    g.oddOnly = impaires->Checked();
    if (g.enabled) {
      g.low = bas->Value();
      g.high = haut->Value();
    }
    return g;
  };
  selection.harm1 = groupe(cbHarm1, cbHarm1OddOnly, csPINeHarm1low, csPINeHarm1high);
  selection.harm2 = groupe(cbHarm2, cbHarm2OddOnly, csPINeHarm2low, csPINeHarm2high);
  csPINePeriode->Tag = calc::valuesPerRecord(selection);
  sbProportionChange(this);
}

void TForm1::RegleOrdreBornes(TCSpinEdit* bas, TCSpinEdit* haut, bool basBouge) {
  const std::int32_t low = bas->Value();
  const std::int32_t high = haut->Value();
  if (low > high) {
    if (basBouge) {
      bas->SetValue(high);
    } else {
      haut->SetValue(low);
    }
  }
  CalculTaille();
}

void TForm1::csPINeHarm1lowChange(TObject*) {
  RegleOrdreBornes(csPINeHarm1low, csPINeHarm1high, true);
}
void TForm1::csPINeHarm1highChange(TObject*) {
  RegleOrdreBornes(csPINeHarm1low, csPINeHarm1high, false);
}
void TForm1::csPINeHarm2lowChange(TObject*) {
  RegleOrdreBornes(csPINeHarm2low, csPINeHarm2high, true);
}
void TForm1::csPINeHarm2highChange(TObject*) {
  RegleOrdreBornes(csPINeHarm2low, csPINeHarm2high, false);
}

// ---------------------------------------------------------------------------------------------
// Period, free memory, device type

void TForm1::csPINePeriodeChange(TObject*) {
  const std::int32_t periode = csPINePeriode->Value();
  if (!calc::isAllowedPeriod(periode)) {
    csPINePeriode->SetValue(calc::snapPeriod(periode));  // runs this handler again, nested
  }
  sbProportionChange(this);
}

void TForm1::sbProportionChange(TObject*) {
  const int occupe = sbProportion->Position();
  sbProportion->Tag = calc::freeBlocks(Form1->Tag, occupe);
  pbProportion->SetPosition(occupe);
  CalculDuree();
}

void TForm1::bChangerDeTypeClick(TObject*) {
  const bool premier = eType->Tag != 0;
  const TypeAppareil& type = premier ? kK306 : kK304;
  eType->Tag = premier ? 0 : 1;
  eType->SetText(Texte(type.nom));
  eNbTrans->SetText(Texte(type.transitoires));
  eNbEcrans->SetText(Texte(type.ecrans));
  Form1->Tag = type.blocs;
  sbProportionChange(this);
}

// ---------------------------------------------------------------------------------------------
// Duration and end date

void TForm1::CalculDuree() {
  const std::uint32_t secondes =
      calc::recordingSeconds(sbProportion->Tag, csPINePeriode->Tag, csPINePeriode->Value());
  const auto langue = lang::languageFromIndex(cbLangue->ItemIndex());
  const std::string fin = calc::endText(DateDebut, secondes, langue).value_or("");
  // With no language selected both results are emptied: a duration left on screen would no
  // longer belong to the inputs.
  eDuree->SetText(Texte(calc::durationText(secondes, langue).value_or("").c_str()));
  eDateFin->SetText(Texte(fin.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Start date

void TForm1::EDateDebutChange(TObject*) {
  const QByteArray texte = EDateDebut->Text().toUtf8();
  const dates::StartDateReading lue =
      dates::LireDateDebut(std::string_view(texte.constData(), texte.size()),
                           lang::languageFromIndex(cbLangue->ItemIndex()), yearOf(now()));
  switch (lue.outcome) {
    case dates::ReadOutcome::Incomplete:
      return;
    case dates::ReadOutcome::Accepted:
      DateDebut = lue.value;
      CalculDuree();
      return;
    case dates::ReadOutcome::Rejected:
      EDateDebut->SetText(DateParDefaut);  // read again, nested: always accepted
      return;
  }
}

void TForm1::bAujourdhuitClick(TObject*) {
  const auto texte = dates::TexteDateDebut(now(), lang::languageFromIndex(cbLangue->ItemIndex()));
  if (!texte) return;
  EDateDebut->SetText(QString::fromUtf8(texte->c_str()));
}

// ---------------------------------------------------------------------------------------------
// Language

void TForm1::cbLangueChange(TObject*) {
  const int langue = cbLangue->ItemIndex();
  if (langue != cbLangue->Tag) {
    cbLangue->Tag = langue;
    if (const auto language = lang::languageFromIndex(langue)) {
      const lang::WindowTexts& t = lang::windowTexts(language);
      lProportion->SetCaption(Texte(t.lProportion));
      lProportion->SetHint(Texte(t.lProportionHint));
      lDuree->SetCaption(Texte(t.lDuree));
      lDateDebut->SetCaption(Texte(t.lDateDebut));
      lDateFin->SetCaption(Texte(t.lDateFin));
      bChangerDeType->SetCaption(Texte(t.bChangerDeType));
      cbHarm1OddOnly->SetCaption(Texte(t.cbHarm1OddOnly));
      cbHarm2OddOnly->SetCaption(Texte(t.cbHarm2OddOnly));
      lPeriode->SetCaption(Texte(t.lPeriode));
      lTrans->SetCaption(Texte(t.lTrans));
      lEcrans->SetCaption(Texte(t.lEcrans));
      lAlarmes->SetCaption(Texte(t.lAlarmes));
      lDateDebutFormat->SetCaption(Texte(t.lDateDebutFormat));
      lMonitor->SetCaption(Texte(t.lMonitor));
      bAujourdhuit->SetCaption(Texte(t.bAujourdhuit));
      // Rows 10 to 13: the wiring items from the last up; rows 14 and 15: the firmware items.
      for (int ligne = 10; ligne <= 13; ++ligne) {
        (*Textes)[ligne][langue] = Texte(lang::wiringItem(13 - ligne, *language));
      }
      for (int ligne = 14; ligne <= 15; ++ligne) {
        (*Textes)[ligne][langue] = Texte(lang::firmwareItem(ligne - 14, *language));
      }
      RemplacerItems(cbCABLAGE, {13, 12, 11, 10}, langue);
      RemplacerItems(cbVersion, {14, 15}, langue);
    }
  }
  CalculDuree();
}

// Rewrites the items of a wiring or firmware box from rows of Textes, keeping its selection.
void TForm1::RemplacerItems(TComboBox* boite, std::initializer_list<int> lignes, int langue) {
  boite->Tag = boite->ItemIndex();
  int item = 0;
  for (const int ligne : lignes) boite->SetItem(item++, (*Textes)[ligne][langue]);
  boite->SetItemIndex(boite->Tag);
  boite->SetText(boite->Tag >= 0 ? boite->Item(boite->Tag) : QString());
}
