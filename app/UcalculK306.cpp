// The calculator's window: layout, handlers and start-up sequence.
#include "app/UcalculK306.h"

#include "calc/capacity.h"
#include "dates/clock.h"
#include "dates/startdate.h"
#include "form/Infodeversion.h"
#include "lang/texts.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

#include <initializer_list>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The text put back into EDateDebut when a typed start date is rejected; built from the view with
// its explicit length, so the view needs no terminating zero.
const QString DateParDefaut = QString::fromUtf8(
    dates::kDefaultStartText.data(), static_cast<qsizetype>(dates::kDefaultStartText.size()));

// The one window: set by TForm1::operator new before the constructor runs and cleared by operator
// delete. main, the title step and the memory handlers reach the window through it.
TForm1* Form1 = nullptr;

// Every heap `new TForm1` comes through here, so Form1 already names the window while its
// constructor and start-up sequence run.
void* TForm1::operator new(std::size_t size) {
  void* memory = ::operator new(size);
  Form1 = static_cast<TForm1*>(memory);
  return memory;
}

// Form1 is cleared only when the freed memory is the window it names; freeing any other TForm1
// leaves it as it is.
void TForm1::operator delete(void* memory) noexcept {
  if (memory == Form1) Form1 = nullptr;
  ::operator delete(memory);
}

namespace {

// The twenty quantity boxes, in their order of declaration and of the Tab key: the member, its
// name, the quantity whose caption it shows, its top-left corner and its click handler.
struct QuantityBox {
  // The member that receives the created box. createQuantityBoxes writes through it, and
  // CalculTaille and orderTabKey read through it.
  TCheckBox* TForm1::*member;
  const char* name;
  // The index into selection.quantities, and the key for the box's caption.
  calc::Quantity quantity;
  int left;
  int top;
  // Bound to the box's OnClick; each of these handlers calls CalculTaille.
  void (TForm1::*onClick)(TObject*);
};
// The order is the Tab order of the first twenty controls. The rows sit at tops 72, 112 and 144,
// with columns about 91 pixels apart.
constexpr QuantityBox kQuantityBoxes[] = {
    {&TForm1::cbFrequence, "cbFrequence", calc::Frequence, 0, 72, &TForm1::cbFrequenceClick},
    {&TForm1::cbURMS, "cbURMS", calc::URMS, 91, 72, &TForm1::cbURMSClick},
    {&TForm1::cbUTHD, "cbUTHD", calc::UTHD, 181, 72, &TForm1::cbUTHDClick},
    {&TForm1::cbUCF, "cbUCF", calc::UCF, 272, 72, &TForm1::cbUCFClick},
    {&TForm1::cbVRMS, "cbVRMS", calc::VRMS, 363, 72, &TForm1::cbVRMSClick},
    {&TForm1::cbVTHD, "cbVTHD", calc::VTHD, 453, 72, &TForm1::cbVTHDClick},
    {&TForm1::cbAKF, "cbAKF", calc::AKF, 544, 72, &TForm1::cbAKFClick},
    {&TForm1::cbVUNB, "cbVUNB", calc::VUNB, 0, 112, &TForm1::cbVUNBClick},
    {&TForm1::cbVFLK, "cbVFLK", calc::VFLK, 91, 112, &TForm1::cbVFLKClick},
    {&TForm1::cbARMS, "cbARMS", calc::ARMS, 181, 112, &TForm1::cbARMSClick},
    {&TForm1::cbATHD, "cbATHD", calc::ATHD, 272, 112, &TForm1::cbATHDClick},
    {&TForm1::cbACF, "cbACF", calc::ACF, 363, 112, &TForm1::cbACFClick},
    {&TForm1::cbAUNB, "cbAUNB", calc::AUNB, 453, 112, &TForm1::cbAUNBClick},
    {&TForm1::cbVKF, "cbVKF", calc::VKF, 544, 112, &TForm1::cbVKFClick},
    {&TForm1::cbW, "cbW", calc::W, 0, 144, &TForm1::cbWClick},
    {&TForm1::cbVAR, "cbVAR", calc::VAR, 91, 144, &TForm1::cbVARClick},
    {&TForm1::cbVA, "cbVA", calc::VA, 181, 144, &TForm1::cbVAClick},
    {&TForm1::cbPF, "cbPF", calc::PF, 272, 144, &TForm1::cbPFClick},
    {&TForm1::cbDPF, "cbDPF", calc::DPF, 363, 144, &TForm1::cbDPFClick},
    {&TForm1::cbTAN, "cbTAN", calc::TAN, 453, 144, &TForm1::cbTANClick},
};
// One entry per quantity, so that CalculTaille sets every element of selection.quantities.
static_assert(std::size(kQuantityBoxes) == calc::QuantityCount);
// The wiring rows of the text table must end before the firmware rows begin, or applyTexts would
// write one over the other.
static_assert(TForm1::kWiringRow + lang::kWiringItemCount <= TForm1::kFirmwareRow);
// The firmware rows end exactly at the table's last row, so every row applyTexts and replaceItems
// use lies inside TextTable.
static_assert(TForm1::kFirmwareRow + lang::kFirmwareItemCount ==
              std::tuple_size_v<TForm1::TextTable>);

// The background of the fields and lists that only the program fills.
const QColor kSilver(192, 192, 192);

// "MS Sans Serif" of the layout: the closest sans-serif face at hand, sized in pixels.
QFont windowFont(int pixels, bool bold = false) {
  QFont font;
  // Qt tries these families in turn and falls back to the next when one is not installed.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels matches the pixel coordinates of the layout.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void paintSilver(QWidget* widget) {
  // The widget's own palette is copied, so only the Base role changes and every other colour is
  // kept.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kSilver);
  widget->setPalette(palette);
}

QString fromUtf8(const char* text) { return QString::fromUtf8(text); }

// Names a control after its member and puts it in its place.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
  // The object name is the member's name, as given in each call.
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// A label 13 pixels high with its caption centred.
TLabel* newLabel(QWidget* parent, const char* name, int left, int top, int width,
                 const char* caption) {
  // Every label is 13 pixels high; only the width varies.
  TLabel* label = place(new TLabel(parent), name, left, top, width, 13);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->SetCaption(fromUtf8(caption));
  return label;
}

// A silver field that only the program writes.
TEdit* newResultField(QWidget* parent, const char* name, int left, int top, int width, int height,
                      const char* text) {
  TEdit* field = place(new TEdit(parent), name, left, top, width, height);
  field->SetText(fromUtf8(text));
  // Read-only, so the user cannot type over a computed result.
  field->setReadOnly(true);
  paintSilver(field);
  return field;
}

// A spin edit holding `value` in [min, max].
TCSpinEdit* newSpinEdit(QWidget* parent, const char* name, int left, int top, int min, int max,
                        int value) {
  // Every spin edit is 41 by 22 pixels.
  TCSpinEdit* spin = place(new TCSpinEdit(parent), name, left, top, 41, 22);
  spin->MinValue = min;
  spin->MaxValue = max;
  spin->SetText(QString::number(value));  // no handler yet: nothing runs
  return spin;
}

// A silver drop-down list 145 pixels wide with `items` and none of them selected.
TComboBox* newListBox(QWidget* parent, const char* name, int left, int top,
                      std::initializer_list<const char*> items) {
  // Every list is 145 by 21 pixels.
  TComboBox* box = place(new TComboBox(parent), name, left, top, 145, 21);
  paintSilver(box);
  for (const char* item : items) box->addItem(fromUtf8(item));
  // No item is selected until the start-up sequence or the user picks one.
  box->setCurrentIndex(-1);
  return box;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TForm1::TForm1(QWidget* parent) : TForm(parent) {
  Form1 = this;  // already so since the allocation; kept for windows built in place
  // The layout must come first: the start-up sequence calls handlers that read every control.
  applyLayout();
  runStartUpSequence();
}

TForm1::~TForm1() {
  // The controls are destroyed after this body, with the base class; closing the window on the
  // way may still move the focus. No handler of this half-destroyed window may run then.
  controls::detachHandlers(this);
  // Dropped after the handlers are detached, so no handler can reach the text table once it is
  // gone.
  Textes.reset();
}

// The callable holds this window and a member pointer, so it must not be called once the window is
// gone; the destructor detaches the handlers for that reason.
TNotifyEvent TForm1::bind(Handler handler) {
  return [this, handler](TObject* sender) { (this->*handler)(sender); };
}

// Steps that name or chain controls come after the steps that create them:
// nameFieldsForScreenReaders needs the labels and fields, and orderTabKey needs every focusable
// control.
void TForm1::applyLayout() {
  setUpWindow();
  createLabels();
  createQuantityBoxes();
  createHarmonicBounds();
  createComboBoxes();
  createFields();
  createMemoryBars();
  createButtons();
  nameFieldsForScreenReaders();
  orderTabKey();
}

void TForm1::setUpWindow() {
  Q_INIT_RESOURCE(pictures);  // the icon and logo live in this static library
  setObjectName(QStringLiteral("Form1"));
  SetCaption(QStringLiteral("K306"));
  resize(727, 440);
  setFont(windowFont(11));
  // The window's Tag holds the device's memory blocks, the total sbProportionChange reads through
  // Form1->Tag; bChangerDeTypeClick later replaces it with the chosen type's total.
  Tag = calc::kBlocksK306;
  const QPixmap icon32(QStringLiteral(":/icon32.png"));
  // Without the resource the window keeps its default icon.
  if (!icon32.isNull()) {
    QIcon icon(icon32);
    icon.addPixmap(QPixmap(QStringLiteral(":/icon16.png")));
    setWindowIcon(icon);
  }
}

void TForm1::createLabels() {
  lPeriode = newLabel(this, "lPeriode", 272, 272, 129, "Période en secondes");
  lDuree = newLabel(this, "lDuree", 40, 312, 73, "durée");
  lDateDebut = newLabel(this, "lDateDebut", 144, 368, 105, "date de début");
  lDateFin = newLabel(this, "lDateFin", 272, 368, 105, "date de fin");
  lProportion = newLabel(this, "lProportion", 32, 256, 193, "proportion dèjà occupée");
  // applyTexts replaces this hint and every caption below when a language is applied.
  lProportion->SetHint(fromUtf8("Information sur la mémoire du Telvarine"));
  Image1 = place(new TImage(this), "Image1", 512, 368, 217, 169);
  Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
  lTrans = newLabel(this, "lTrans", 424, 8, 74, "transitoires");
  lEcrans = newLabel(this, "lEcrans", 520, 8, 74, "Ecrans");
  lAlarmes = newLabel(this, "lAlarmes", 608, 8, 74, "Alarmes");
  // The three column headings over the counts are bold.
  for (TLabel* bold : {lTrans, lEcrans, lAlarmes}) bold->setFont(windowFont(11, true));
  lDateDebutFormat = newLabel(this, "lDateDebutFormat", 144, 416, 105, "jj/mm/aa hh:mn:ss");
  lMonitor = place(new TLabel(this), "lMonitor", 296, 56, 91, 13);
  lMonitor->setFont(windowFont(11, true));
  // The label's width follows its caption, which changes with the language.
  lMonitor->AutoSize = true;
  lMonitor->SetCaption(fromUtf8("Enregistrements"));
}

void TForm1::createQuantityBoxes() {
  for (const QuantityBox& q : kQuantityBoxes) {
    // Every quantity box is 81 by 17 pixels, placed at its table position.
    TCheckBox* box = place(new TCheckBox(this), q.name, q.left, q.top, 81, 17);
    const std::string_view caption = calc::quantityCaption(q.quantity);
    box->SetCaption(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    box->OnClick = bind(q.onClick);
    // The box is stored in its named member, so the rest of the window can use it by name.
    this->*q.member = box;
  }
  // Only Frequence starts checked.
  cbFrequence->setChecked(true);
  // The two harmonic boxes are not in the table; each has its own handler.
  cbHarm1 = place(new TCheckBox(this), "cbHarm1", 0, 192, 65, 17);
  cbHarm2 = place(new TCheckBox(this), "cbHarm2", 0, 232, 65, 17);
  cbHarm1->SetCaption(QStringLiteral("Harm1"));
  cbHarm2->SetCaption(QStringLiteral("Harm2"));
  cbHarm1->OnClick = bind(&TForm1::cbHarm1Click);
  cbHarm2->OnClick = bind(&TForm1::cbHarm2Click);
}

void TForm1::createHarmonicBounds() {
  // Both groups span ranks 0 to 50 and start at the full range, low 0 and high 50.
  csPINeHarm1low = newSpinEdit(this, "csPINeHarm1low", 88, 176, 0, 50, 0);
  csPINeHarm1high = newSpinEdit(this, "csPINeHarm1high", 184, 176, 0, 50, 50);
  csPINeHarm2low = newSpinEdit(this, "csPINeHarm2low", 88, 216, 0, 50, 0);
  csPINeHarm2high = newSpinEdit(this, "csPINeHarm2high", 184, 216, 0, 50, 50);
  // Bound after the start values are set, so building the window runs no handler.
  csPINeHarm1low->OnChange = bind(&TForm1::csPINeHarm1lowChange);
  csPINeHarm1high->OnChange = bind(&TForm1::csPINeHarm1highChange);
  csPINeHarm2low->OnChange = bind(&TForm1::csPINeHarm2lowChange);
  csPINeHarm2high->OnChange = bind(&TForm1::csPINeHarm2highChange);
  cbHarm1OddOnly = place(new TCheckBox(this), "cbHarm1OddOnly", 272, 184, 129, 25);
  cbHarm2OddOnly = place(new TCheckBox(this), "cbHarm2OddOnly", 272, 224, 129, 25);
  for (TCheckBox* oddOnly : {cbHarm1OddOnly, cbHarm2OddOnly}) {
    oddOnly->SetCaption(QStringLiteral("Impaires seulement"));
  }
  cbHarm1OddOnly->OnClick = bind(&TForm1::cbHarm1OddOnlyClick);
  cbHarm2OddOnly->OnClick = bind(&TForm1::cbHarm2OddOnlyClick);
}

void TForm1::createComboBoxes() {
  // These French items stay only until cbLangueChange rewrites them in place from the text table.
  cbCABLAGE = newListBox(this, "cbCABLAGE", 544, 144,
                         {"monophasé", "diphasé", "triphasé 3 fils", "triphasé 4 fils"});
  using lang::Language;
  cbLangue =
      newListBox(this, "cbLangue", 8, 8,
                 {lang::languageName(Language::French), lang::languageName(Language::English),
                  lang::languageName(Language::German)});
  cbLangue->SetText(fromUtf8(lang::languageName(Language::French)));
  cbLangue->SetHint(QStringLiteral("language"));
  // Empty: its items exist only after replaceItems fills them from the text table in
  // cbLangueChange.
  cbVersion = newListBox(this, "cbVersion", 8, 32, {});
  // Bound last, after the items exist.
  cbCABLAGE->OnChange = bind(&TForm1::cbCABLAGEChange);
  cbLangue->OnChange = bind(&TForm1::cbLangueChange);
  cbVersion->OnChange = bind(&TForm1::cbVersionChange);
}

void TForm1::createFields() {
  // The period in seconds runs from 1 to 900 and starts at 1.
  csPINePeriode = newSpinEdit(this, "csPINePeriode", 304, 288, 1, 900, 1);
  paintSilver(csPINePeriode);
  csPINePeriode->OnChange = bind(&TForm1::csPINePeriodeChange);
  // This start text is replaced by CalculDuree during start-up.
  eDuree = newResultField(this, "eDuree", 24, 328, 113, 21, "10921Jours +07:00:00");
  EDateDebut = place(new TEdit(this), "EDateDebut", 144, 392, 97, 21);
  EDateDebut->SetText(QStringLiteral("01/01/01 00:00:00"));
  // Bound after the start text is set, so setting it runs nothing.
  EDateDebut->OnChange = bind(&TForm1::EDateDebutChange);
  eDateFin = newResultField(this, "eDateFin", 272, 392, 97, 21, "00/00/00 23:59:59");
  eType = newResultField(this, "eType", 352, 8, 57, 28, "");
  eType->setFont(windowFont(16, true));
  eNbTrans = newResultField(this, "eNbTrans", 448, 24, 25, 21, "50");
  eNbEcrans = newResultField(this, "eNbEcrans", 544, 24, 25, 21, "12");
  // The alarm count comes from calc::kAlarms; changing the device type does not change it.
  eNbAlarmes = newResultField(this, "eNbAlarmes", 624, 24, 33, 21, calc::kAlarms);
}

void TForm1::createMemoryBars() {
  sbProportion = place(new TScrollBar(this), "sbProportion", 8, 280, 233, 16);
  sbProportion->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
  // The scroll bar's position is the used memory; the handler recomputes the free blocks and the
  // duration.
  sbProportion->OnChange = bind(&TForm1::sbProportionChange);
  // Created second, so that it lies above the middle of the scroll bar's track.
  pbProportion = place(new TProgressBar(this), "pbProportion", 24, 280, 201, 16);
}

void TForm1::createButtons() {
  bChangerDeType = place(new TButton(this), "bChangerDeType", 192, 8, 137, 25);
  bChangerDeType->SetCaption(QStringLiteral("Changer de type"));
  bChangerDeType->OnClick = bind(&TForm1::bChangerDeTypeClick);
  // Its handler writes today's date into EDateDebut, whose own handler then reads it.
  bAujourdhuit = place(new TButton(this), "bAujourdhuit", 32, 392, 99, 25);
  bAujourdhuit->SetCaption(QStringLiteral("Aujourd'hui ==>"));
  bAujourdhuit->OnClick = bind(&TForm1::bAujourdhuitClick);
}

void TForm1::nameFieldsForScreenReaders() {
  // The label beside a field names it (and so follows the language)...
  lPeriode->setBuddy(csPINePeriode);
  lDuree->setBuddy(eDuree);
  lDateDebut->setBuddy(EDateDebut);
  lDateFin->setBuddy(eDateFin);
  lProportion->setBuddy(sbProportion);
  lTrans->setBuddy(eNbTrans);
  lEcrans->setBuddy(eNbEcrans);
  lAlarmes->setBuddy(eNbAlarmes);
  // ...and a fixed name stands for the label where there is none.
  const std::pair<QWidget*, const char*> fixedNames[] = {{csPINeHarm1low, "Harm1 lowest rank"},
                                                         {csPINeHarm1high, "Harm1 highest rank"},
                                                         {csPINeHarm2low, "Harm2 lowest rank"},
                                                         {csPINeHarm2high, "Harm2 highest rank"},
                                                         {cbCABLAGE, "wiring"},
                                                         {cbVersion, "firmware generation"},
                                                         {cbLangue, "language"},
                                                         {eType, "device type"},
                                                         {pbProportion, "used memory"},
                                                         {Image1, "Telvarine logo"}};
  // These fixed names are in English and do not follow the language.
  for (const auto& [widget, name] : fixedNames)
    widget->setAccessibleName(QString::fromLatin1(name));
}

void TForm1::orderTabKey() {
  // The declaration order of the focusable controls: the quantity boxes, then the rest.
  std::vector<QWidget*> order;
  // The twenty quantity boxes come first, in table order.
  for (const QuantityBox& q : kQuantityBoxes) order.push_back(this->*q.member);
  for (QWidget* w : std::initializer_list<QWidget*>{
           cbHarm1,   cbHarm2,        csPINeHarm1low,  csPINeHarm1high, cbHarm1OddOnly,
           cbCABLAGE, csPINeHarm2low, csPINeHarm2high, cbHarm2OddOnly,  csPINePeriode,
           eDuree,    EDateDebut,     eDateFin,        cbLangue,        bChangerDeType,
           eType,     eNbTrans,       eNbEcrans,       eNbAlarmes,      bAujourdhuit,
           cbVersion}) {
    order.push_back(w);
  }
  // Each control is chained to the one after it: the 41 controls here give 40 calls.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::runStartUpSequence() {
  // 1. The text table, empty; the start date at day 0.
  Textes = std::make_unique<TextTable>();
  // This value lasts only until step 10 reads the start date field.
  DateDebut = dates::kEpoch;
  // 2. The window title from the program's version data.
  {
    // The values read from the program's own version data; any that are missing leave blanks in
    // the title.
    InfoDeVersion info;
    // Form1 is this window here, since the allocation set it.
    Form1->SetCaption(
        QString::fromStdString(titleWithVersion(Form1->Caption().toStdString(), info)));
  }
  // 3, 4. English, with a language tag that differs, so that step 6 applies every text.
  cbLangue->SetItemIndex(1);
  // With item 1 selected, ~1 = -2. No list index is negative, so cbLangueChange finds `index !=
  // Tag` and applies every text.
  cbLangue->Tag = ~cbLangue->ItemIndex();
  // 5, 6. Three-phase 4 wire; the texts of the language.
  cbCABLAGE->SetItemIndex(3);
  cbLangueChange(this);
  // 7, 8. Versions 1.5 and later; the values per record.
  cbVersion->SetItemIndex(1);
  // Goes through CalculTaille, which stores the values per record in csPINePeriode->Tag and chains
  // to sbProportionChange and CalculDuree.
  cbVersionChange(this);
  // 9. One value per record.
  csPINePeriode->Tag = 1;
  // 10, 11. The layout's start date; the free memory.
  EDateDebutChange(this);
  // Computes the free blocks from the device total set in setUpWindow.
  sbProportionChange(this);
  // 12, 13. The first device type.
  eType->Tag = 1;
  // Tag 1 selects kDeviceTypes[0] and sets Tag to 0, so the first click the user makes shows type
  // 1.
  bChangerDeTypeClick(this);
  // 14. Today's date and time as the start, and the final results.
  bAujourdhuitClick(this);
}

// ---------------------------------------------------------------------------------------------
// Record size

// Every quantity, harmonic, wiring and firmware control recomputes the record size.
void TForm1::cbFrequenceClick(TObject*) { CalculTaille(); }
void TForm1::cbURMSClick(TObject*) { CalculTaille(); }
void TForm1::cbUTHDClick(TObject*) { CalculTaille(); }
void TForm1::cbUCFClick(TObject*) { CalculTaille(); }
void TForm1::cbVRMSClick(TObject*) { CalculTaille(); }
void TForm1::cbVTHDClick(TObject*) { CalculTaille(); }
void TForm1::cbAKFClick(TObject*) { CalculTaille(); }
void TForm1::cbVUNBClick(TObject*) { CalculTaille(); }
void TForm1::cbVFLKClick(TObject*) { CalculTaille(); }
void TForm1::cbARMSClick(TObject*) { CalculTaille(); }
void TForm1::cbATHDClick(TObject*) { CalculTaille(); }
void TForm1::cbACFClick(TObject*) { CalculTaille(); }
void TForm1::cbAUNBClick(TObject*) { CalculTaille(); }
void TForm1::cbVKFClick(TObject*) { CalculTaille(); }
void TForm1::cbWClick(TObject*) { CalculTaille(); }
void TForm1::cbVARClick(TObject*) { CalculTaille(); }
void TForm1::cbVAClick(TObject*) { CalculTaille(); }
void TForm1::cbPFClick(TObject*) { CalculTaille(); }
void TForm1::cbDPFClick(TObject*) { CalculTaille(); }
void TForm1::cbTANClick(TObject*) { CalculTaille(); }
void TForm1::cbHarm1Click(TObject*) { CalculTaille(); }
void TForm1::cbHarm2Click(TObject*) { CalculTaille(); }
void TForm1::cbHarm1OddOnlyClick(TObject*) { CalculTaille(); }
void TForm1::cbHarm2OddOnlyClick(TObject*) { CalculTaille(); }
// A change of wiring changes the values per record.
void TForm1::cbCABLAGEChange(TObject*) { CalculTaille(); }
// A change of firmware generation changes the values per record.
void TForm1::cbVersionChange(TObject*) { CalculTaille(); }

namespace {

// A harmonic group as the record size counts it. Its bounds are read only when the group counts:
// reading an unreadable bound rewrites it.
calc::HarmonicGroup harmonicGroup(const TCheckBox* enabled, const TCheckBox* oddOnly,
                                  TCSpinEdit* low, TCSpinEdit* high) {
  // When the group is off, low and high keep their default values.
  calc::HarmonicGroup group;
  group.enabled = enabled->Checked();
  group.oddOnly = oddOnly->Checked();
  if (group.enabled) {
    group.low = low->Value();
    group.high = high->Value();
  }
  return group;
}

}  // namespace

// Builds the selection from the controls, stores the values per record in csPINePeriode->Tag (the
// slot CalculDuree reads), then chains to sbProportionChange and from there to CalculDuree.
void TForm1::CalculTaille() {
  calc::RecordSelection selection;
  selection.wiring = calc::wiringFromIndex(cbCABLAGE->ItemIndex());
  selection.firmware = calc::firmwareFromIndex(cbVersion->ItemIndex());
  // Each quantity's entry is the checked state of its box, found through the table.
  for (const QuantityBox& q : kQuantityBoxes)
    selection.quantities[q.quantity] = (this->*q.member)->Checked();
  selection.harm1 = harmonicGroup(cbHarm1, cbHarm1OddOnly, csPINeHarm1low, csPINeHarm1high);
  selection.harm2 = harmonicGroup(cbHarm2, cbHarm2OddOnly, csPINeHarm2low, csPINeHarm2high);
  csPINePeriode->Tag = calc::valuesPerRecord(selection);
  // The record size feeds the duration, so the free memory and the duration are recomputed after
  // it.
  sbProportionChange(this);
}

// Asks calc::boundAfterMove which value the moved bound may keep against the other bound. If that
// differs, it writes the value back, which runs the moved bound's handler, nested. The record size
// is then computed both in the nested call and here.
void TForm1::keepBoundsInOrder(TCSpinEdit* low, TCSpinEdit* high, bool lowMoved) {
  const std::int32_t lowValue = low->Value();
  const std::int32_t highValue = high->Value();
  // Only the bound the user moved is ever rewritten; the other keeps its value.
  TCSpinEdit* moved = lowMoved ? low : high;
  const std::int32_t movedValue = lowMoved ? lowValue : highValue;
  const std::int32_t kept =
      calc::boundAfterMove(movedValue, lowMoved ? highValue : lowValue, lowMoved);
  if (kept != movedValue) moved->SetValue(kept);  // runs the moved bound's handler, nested
  CalculTaille();
}

// The low handlers pass true, so the low bound is the one checked and rewritten.
void TForm1::csPINeHarm1lowChange(TObject*) {
  keepBoundsInOrder(csPINeHarm1low, csPINeHarm1high, true);
}
// The high handlers pass false, so the high bound is the one checked and rewritten.
void TForm1::csPINeHarm1highChange(TObject*) {
  keepBoundsInOrder(csPINeHarm1low, csPINeHarm1high, false);
}
void TForm1::csPINeHarm2lowChange(TObject*) {
  keepBoundsInOrder(csPINeHarm2low, csPINeHarm2high, true);
}
void TForm1::csPINeHarm2highChange(TObject*) {
  keepBoundsInOrder(csPINeHarm2low, csPINeHarm2high, false);
}

// ---------------------------------------------------------------------------------------------
// Period, free memory, device type

void TForm1::csPINePeriodeChange(TObject*) {
  const std::int32_t period = csPINePeriode->Value();
  if (!calc::isAllowedPeriod(period)) {
    csPINePeriode->SetValue(calc::snapPeriod(period));  // runs this handler again, nested
  }
  // Runs in both the nested call and the outer one; the last run sees the snapped period.
  sbProportionChange(this);
}

void TForm1::sbProportionChange(TObject*) {
  // The scroll bar's position counts the blocks already used.
  const int used = sbProportion->Position();
  // The free blocks are derived from the device's total in Form1->Tag and kept in
  // sbProportion->Tag for CalculDuree.
  sbProportion->Tag = calc::freeBlocks(Form1->Tag, used);
  // The progress bar mirrors the scroll bar's position.
  pbProportion->SetPosition(used);
  CalculDuree();
}

void TForm1::bChangerDeTypeClick(TObject*) {
  // Toggles between the two types: Tag 1 shows kDeviceTypes[0] and sets Tag to 0; Tag 0 shows
  // kDeviceTypes[1] and sets Tag to 1.
  const bool first = eType->Tag != 0;
  const calc::DeviceType& type = calc::kDeviceTypes[first ? 0 : 1];
  eType->Tag = first ? 0 : 1;
  eType->SetText(fromUtf8(type.name));
  eNbTrans->SetText(fromUtf8(type.transients));
  eNbEcrans->SetText(fromUtf8(type.screens));
  // The new type's memory total replaces the window's Tag, which sbProportionChange reads next.
  Form1->Tag = type.memoryBlocks;
  // The free memory and the duration follow the new total.
  sbProportionChange(this);
}

// ---------------------------------------------------------------------------------------------
// Duration and end date

void TForm1::CalculDuree() {
  // The duration in seconds is derived from the free blocks, the values per record and the period.
  const std::uint32_t seconds =
      calc::recordingSeconds(sbProportion->Tag, csPINePeriode->Tag, csPINePeriode->Value());
  // Empty when no language item is selected.
  const auto language = lang::languageFromIndex(cbLangue->ItemIndex());
  // With no language selected both results are emptied: a duration left on screen would no
  // longer belong to the inputs.
  const std::string end = calc::endText(DateDebut, seconds, language).value_or("");
  eDuree->SetText(fromUtf8(calc::durationText(seconds, language).value_or("").c_str()));
  eDateFin->SetText(fromUtf8(end.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Start date

void TForm1::EDateDebutChange(TObject*) {
  // The view below points into this byte array, which lives until the handler returns.
  const QByteArray typed = EDateDebut->Text().toUtf8();
  // The current year is passed along with the typed text and the language.
  const dates::StartDateReading reading = dates::LireDateDebut(
      std::string_view(typed.constData(), typed.size()),
      lang::languageFromIndex(cbLangue->ItemIndex()), dates::yearOf(dates::now()));
  switch (reading.outcome) {
    // Left alone while the user is still typing: DateDebut and the results keep their last values.
    case dates::ReadOutcome::Incomplete:
      return;
    case dates::ReadOutcome::Accepted:
      // Only an accepted reading changes the start date and the results.
      DateDebut = reading.value;
      CalculDuree();
      return;
    case dates::ReadOutcome::Rejected:
      EDateDebut->SetText(DateParDefaut);  // read again, nested: always accepted
      return;
  }
}

// Writes today's date and time, in the language's format, into the start field; that field's
// handler then reads it and recomputes the results.
void TForm1::bAujourdhuitClick(TObject*) {
  const auto today =
      dates::TexteDateDebut(dates::now(), lang::languageFromIndex(cbLangue->ItemIndex()));
  // With no language selected, the field is left as it is.
  if (!today) return;
  EDateDebut->SetText(fromUtf8(today->c_str()));
}

// ---------------------------------------------------------------------------------------------
// Language

void TForm1::cbLangueChange(TObject*) {
  const int index = cbLangue->ItemIndex();
  // Texts are applied only when the index differs from the last one recorded in Tag, so selecting
  // the same language again rewrites nothing.
  if (index != cbLangue->Tag) {
    // Recorded even when the index gives no language.
    cbLangue->Tag = index;
    if (const auto language = lang::languageFromIndex(index)) {
      applyTexts(*language);
      // The language's list index is also its column in the text table.
      replaceItems(cbCABLAGE, kWiringRow, lang::kWiringItemCount, index);
      replaceItems(cbVersion, kFirmwareRow, lang::kFirmwareItemCount, index);
    }
  }
  // Runs on every change, because the texts of the duration and the end date depend on the
  // language.
  CalculDuree();
}

void TForm1::applyTexts(lang::Language language) {
  using lang::Text;
  // Each text is fetched for the language and converted from UTF-8.
  const auto t = [language](Text id) { return fromUtf8(lang::text(id, language)); };
  lProportion->SetCaption(t(Text::lProportion));
  lProportion->SetHint(t(Text::lProportionHint));
  lDuree->SetCaption(t(Text::lDuree));
  lDateDebut->SetCaption(t(Text::lDateDebut));
  lDateFin->SetCaption(t(Text::lDateFin));
  bChangerDeType->SetCaption(t(Text::bChangerDeType));
  cbHarm1OddOnly->SetCaption(t(Text::cbHarm1OddOnly));
  cbHarm2OddOnly->SetCaption(t(Text::cbHarm2OddOnly));
  lPeriode->SetCaption(t(Text::lPeriode));
  lTrans->SetCaption(t(Text::lTrans));
  lEcrans->SetCaption(t(Text::lEcrans));
  lAlarmes->SetCaption(t(Text::lAlarmes));
  lDateDebutFormat->SetCaption(t(Text::lDateDebutFormat));
  lMonitor->SetCaption(t(Text::lMonitor));
  bAujourdhuit->SetCaption(t(Text::bAujourdhuit));
  // replaceItems reads the column given by the list index, so it finds these texts only while the
  // enum's value equals that index.
  const int column = static_cast<int>(language);
  // Fills rows kWiringRow to kWiringRow + kWiringItemCount - 1 of this language's column.
  for (int item = 0; item < lang::kWiringItemCount; ++item) {
    (*Textes)[kWiringRow + item][column] = fromUtf8(lang::wiringItem(item, language));
  }
  for (int item = 0; item < lang::kFirmwareItemCount; ++item) {
    (*Textes)[kFirmwareRow + item][column] = fromUtf8(lang::firmwareItem(item, language));
  }
}

// Saves the selected index in the box's Tag, rewrites the items in place, then restores the
// selection and the shown text. For example, cbCABLAGE at index 3 gets four new texts and keeps
// item 3 shown; a box with nothing selected (-1) shows an empty text.
void TForm1::replaceItems(TComboBox* box, int firstRow, int count, int language) {
  box->Tag = box->ItemIndex();
  // The items are replaced in place, so the count and the positions are kept.
  for (int item = 0; item < count; ++item) box->SetItem(item, (*Textes)[firstRow + item][language]);
  box->SetItemIndex(box->Tag);
  box->SetText(box->Tag >= 0 ? box->Item(box->Tag) : QString());
}
