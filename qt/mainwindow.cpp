// The calculator's window in Qt 6: widgets from the control table, each showing its model.
#include "qt/mainwindow.h"

#include "form/table.h"
#include "lang/texts.h"
#include "qt/announcer.h"
#include "qt/combobox.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>

namespace {

// What no handler caught in a user event: the standard error box, and the program goes on.
void showError(const std::string& message) {
  QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                        QString::fromStdString(message));
}

// A format of the catalogue with each %s replaced by the next of `texts`, in order.
std::string fill(std::string_view format, std::initializer_list<std::string_view> texts) {
  std::string out;
  auto next = texts.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next != texts.end()) out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The widget of a model's kind, showing that model.
template <class Widget, class Model>
Widget* make(TControl* model, QWidget* parent) {
  return new Widget(static_cast<Model*>(model), parent);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), errorHandler_(showError), form_(std::make_unique<TForm1>()) {
  setUpWindow();
  createWidgets();
  nameForScreenReaders();
  orderTabKey();
  announceResults();
  attachPeers();
  announcer_->takeAsHeard();
}

MainWindow::~MainWindow() {
  // The widgets are destroyed after this body, with the base class; closing the window on the way
  // may still move the focus. No model may hear of it then.
  for (qt::WidgetPeer* peer : peers_) peer->detach();
  form_->attach(nullptr);
}

QWidget* MainWindow::widget(std::string_view name) const {
  const form::ControlSpec* spec = form::findControl(name);
  return spec != nullptr ? widgets_[form::rowOf(*spec)] : nullptr;
}

void MainWindow::showText(const std::string& text) { setWindowTitle(qt::fromUtf8(text)); }

void MainWindow::setUpWindow() {
  Q_INIT_RESOURCE(pictures);  // the icon and logo live in this static library
  setObjectName(latin1(form_->Name()));
  resize(form::kClientWidth, form::kClientHeight);
  // The controls stand where the layout puts them: a smaller window would hide some of them.
  setMinimumSize(form::kClientWidth, form::kClientHeight);
  setFont(qt::windowFont(form::kFontPixels));
  const QPixmap icon32(QStringLiteral(":/icon32.png"));
  if (!icon32.isNull()) {
    QIcon icon(icon32);
    icon.addPixmap(QPixmap(QStringLiteral(":/icon16.png")));
    setWindowIcon(icon);
  }
}

void MainWindow::createWidgets() {
  widgets_.reserve(form::kControls.size());
  peers_.reserve(form::kControls.size());
  const std::vector<TControl*>& models = form_->controls();
  const QPalette silver = qt::silverPalette();
  for (const form::ControlSpec& spec : form::kControls) {
    qt::WidgetPeer* peer = createWidget(spec, models[form::rowOf(spec)]);
    QWidget* widget = peer->widget();
    widget->setObjectName(latin1(spec.name));
    widget->setGeometry(spec.rect.left, spec.rect.top, spec.rect.width, spec.rect.height);
    if (spec.look & form::kLargeBold) {
      widget->setFont(qt::windowFont(form::kLargeFontPixels, true));
    } else if (spec.look & form::kBold) {
      widget->setFont(qt::windowFont(form::kFontPixels, true));
    }
    if (spec.look & form::kSilver) widget->setPalette(silver);
    // A tab stop takes the focus from the Tab key and a click, the scroll bar too (Qt's would not).
    if (form::isTabStop(spec) && !(widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocusPolicy(Qt::StrongFocus);
    }
    if (spec.look & form::kNoFocus) widget->setFocusPolicy(Qt::NoFocus);
    peer->setShowsHint((spec.look & form::kShowsHint) != 0);
    widgets_.push_back(widget);
    peers_.push_back(peer);
  }
  // A progress bar over a scroll bar's track shows that bar's focus, which it covers.
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.kind != form::Kind::ProgressBar) continue;
    const QRect bar = widgets_[form::rowOf(spec)]->geometry();
    for (const form::ControlSpec& beneath : form::kControls) {
      QWidget* other = widgets_[form::rowOf(beneath)];
      if (beneath.kind == form::Kind::ScrollBar && other->geometry().contains(bar)) {
        static_cast<qt::ProgressBar*>(widgets_[form::rowOf(spec)])->markFocusOf(other);
      }
    }
  }
}

qt::WidgetPeer* MainWindow::createWidget(const form::ControlSpec& spec, TControl* model) {
  switch (spec.kind) {
    case form::Kind::Label: {
      auto* label = make<qt::Label, TLabel>(model, this);
      if (spec.look & form::kCentred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      label->autoSize = (spec.look & form::kAutoSize) != 0;
      return label;
    }
    case form::Kind::Image: {
      auto* image = make<qt::Image, TImage>(model, this);
      image->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
      return image;
    }
    case form::Kind::Button:
      return make<qt::Button, TButton>(model, this);
    case form::Kind::CheckBox:
      return make<qt::CheckBox, TCheckBox>(model, this);
    case form::Kind::Edit: {
      auto* edit = make<qt::Edit, TEdit>(model, this);
      edit->setEditable((spec.look & form::kReadOnly) == 0);
      return edit;
    }
    case form::Kind::SpinEdit:
      return make<qt::SpinEdit, TCSpinEdit>(model, this);
    case form::Kind::ComboBox:
      return make<qt::ComboBox, TComboBox>(model, this);
    case form::Kind::ScrollBar:
      return make<qt::ScrollBar, TScrollBar>(model, this);
    case form::Kind::ProgressBar:
      return make<qt::ProgressBar, TProgressBar>(model, this);
    case form::Kind::Form:
      break;
  }
  return nullptr;
}

void MainWindow::nameForScreenReaders() {
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& spec = form::kControls[row];
    // The label beside a field names it, and so follows the language.
    if (!spec.labelledBy.empty()) {
      static_cast<QLabel*>(widgets_[form::rowOf(*form::findControl(spec.labelledBy))])
          ->setBuddy(widgets_[row]);
    }
  }
  writeFixedNames(form_->textsLanguage());
  // Only a pick in the language box changes the language (typed text keeps the one shown); this
  // runs after the box has delivered the pick to the form.
  connect(static_cast<QComboBox*>(widget("cbLangue")), &QComboBox::activated, this,
          &MainWindow::followLanguage);
}

void MainWindow::writeFixedNames(lang::Language language) {
  // A name of its own stands for the label where there is none.
  namesLanguage_ = language;
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.fixedName) {
      widgets_[form::rowOf(spec)]->setAccessibleName(
          qt::fromUtf8(std::string(form::accessibleName(spec, language))));
    }
  }
}

void MainWindow::followLanguage() {
  const lang::Language language = form_->textsLanguage();
  if (language == namesLanguage_) return;
  writeFixedNames(language);
  if (language == lang::Language::English) {  // Qt's own texts are written in English
    if (qtTexts_) QCoreApplication::removeTranslator(qtTexts_.get());
    return;
  }
  if (!qtTexts_) qtTexts_ = std::make_unique<QTranslator>();
  const QString name = QStringLiteral("qtbase_") + latin1(lang::dataOf(language).code);
  // Without Qt's translations installed, its texts stay English.
  if (qtTexts_->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts_.get());
  } else {
    QCoreApplication::removeTranslator(qtTexts_.get());
  }
}

void MainWindow::announceResults() {
  announcer_ = new qt::ResultsAnnouncer(
      this, [this](const QString& startReset) { return resultsSentence(startReset); });
  for (const char* result : {"eDuree", "eDateFin"}) {
    widget<qt::Edit>(result)->watchProgramWrites(
        [this](const QString&) { announcer_->resultWritten(); });
  }
  // Only the default date put back is said as such; the Today button's date and a language's
  // rewrite of the field are heard through the results they change.
  widget<qt::Edit>("EDateDebut")->watchProgramWrites([this](const QString& text) {
    if (form_->puttingStartBack()) {
      announcer_->startWritten(text);
    } else {
      announcer_->resultWritten();
    }
  });
}

QString MainWindow::resultsSentence(const QString& startReset) const {
  const lang::Language language = form_->textsLanguage();
  std::string sentence;
  if (!startReset.isEmpty()) {
    sentence =
        fill(lang::translation(lang::TextId::startReset, language), {startReset.toStdString()}) +
        ' ';
  }
  sentence += fill(lang::translation(lang::TextId::announceResults, language),
                   {form_->lDuree->Caption(), form_->eDuree->Text(), form_->lDateFin->Caption(),
                    form_->eDateFin->Text()});
  return qt::fromUtf8(sentence);
}

void MainWindow::orderTabKey() {
  // The tab stops in the order of the table.
  QWidget* previous = nullptr;
  for (const form::ControlSpec& spec : form::kControls) {
    if (!form::isTabStop(spec)) continue;
    QWidget* next = widgets_[form::rowOf(spec)];
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
}

void MainWindow::attachPeers() {
  form_->attach(this);
  for (qt::WidgetPeer* peer : peers_) peer->attach();
}
