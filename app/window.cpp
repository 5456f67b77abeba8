// The calculator's window in Qt 6: widgets from the control table, each showing its model.
#include "app/window.h"

#include "form/table.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace {

// What no handler caught in a user event: the standard error box, and the program goes on.
void showError(const std::string& message) {
  QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                        QString::fromStdString(message));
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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  form::replaceErrorHandler(showError);
  form_.reset(new TForm1);  // the allocation names it Form1
  setUpWindow();
  createWidgets();
  nameForScreenReaders();
  orderTabKey();
  form_->attach(this);
  for (controls::WidgetPeer* peer : peers_) peer->attach();
}

MainWindow::~MainWindow() {
  // The widgets are destroyed after this body, with the base class; closing the window on the way
  // may still move the focus. No model may hear of it then.
  for (controls::WidgetPeer* peer : peers_) peer->detach();
  form_->attach(nullptr);
}

QWidget* MainWindow::widget(std::string_view name) const {
  const form::ControlSpec* spec = form::findControl(name);
  return spec != nullptr ? widgets_[form::rowOf(*spec)] : nullptr;
}

void MainWindow::showText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void MainWindow::setUpWindow() {
  Q_INIT_RESOURCE(pictures);  // the icon and logo live in this static library
  setObjectName(latin1(form_->Name()));
  resize(form::kClientWidth, form::kClientHeight);
  setFont(controls::windowFont(form::kFontPixels));
  const QPixmap icon32(QStringLiteral(":/icon32.png"));
  if (!icon32.isNull()) {
    QIcon icon(icon32);
    icon.addPixmap(QPixmap(QStringLiteral(":/icon16.png")));
    setWindowIcon(icon);
  }
}

void MainWindow::createWidgets() {
  using controls::WidgetPeer;
  widgets_.reserve(form::kControls.size());
  peers_.reserve(form::kControls.size());
  const std::vector<TControl*>& models = form_->controls();
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& spec = form::kControls[row];
    TControl* model = models[row];
    QWidget* widget = nullptr;
    WidgetPeer* peer = nullptr;
    const auto keep = [&](auto* made) {
      widget = made;
      peer = made;
    };
    switch (spec.kind) {
      case form::Kind::Label: {
        auto* label = make<controls::Label, TLabel>(model, this);
        if (spec.look & form::kCentred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->autoSize = (spec.look & form::kAutoSize) != 0;
        keep(label);
        break;
      }
      case form::Kind::Image: {
        auto* image = make<controls::Image, TImage>(model, this);
        image->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
        keep(image);
        break;
      }
      case form::Kind::Button:
        keep(make<controls::Button, TButton>(model, this));
        break;
      case form::Kind::CheckBox:
        keep(make<controls::CheckBox, TCheckBox>(model, this));
        break;
      case form::Kind::Edit: {
        auto* edit = make<controls::Edit, TEdit>(model, this);
        edit->setReadOnly((spec.look & form::kReadOnly) != 0);
        keep(edit);
        break;
      }
      case form::Kind::SpinEdit:
        keep(make<controls::SpinEdit, TCSpinEdit>(model, this));
        break;
      case form::Kind::ComboBox:
        keep(make<controls::ComboBox, TComboBox>(model, this));
        break;
      case form::Kind::ScrollBar:
        keep(make<controls::ScrollBar, TScrollBar>(model, this));
        break;
      case form::Kind::ProgressBar:
        keep(make<controls::ProgressBar, TProgressBar>(model, this));
        break;
      case form::Kind::Form:
        break;
    }
    widget->setObjectName(latin1(spec.name));
    widget->setGeometry(spec.rect.left, spec.rect.top, spec.rect.width, spec.rect.height);
    if (spec.look & form::kLargeBold) {
      widget->setFont(controls::windowFont(form::kLargeFontPixels, true));
    } else if (spec.look & form::kBold) {
      widget->setFont(controls::windowFont(form::kFontPixels, true));
    }
    if (spec.look & form::kSilver) controls::paintSilver(widget);
    if (spec.look & form::kClickFocus) widget->setFocusPolicy(Qt::ClickFocus);
    if (spec.look & form::kNoFocus) widget->setFocusPolicy(Qt::NoFocus);
    peer->setShowsHint((spec.look & form::kShowsHint) != 0);
    widgets_.push_back(widget);
    peers_.push_back(peer);
  }
}

void MainWindow::nameForScreenReaders() {
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& spec = form::kControls[row];
    // The label beside a field names it (and so follows the language)...
    if (!spec.labelledBy.empty()) {
      static_cast<QLabel*>(widgets_[form::rowOf(*form::findControl(spec.labelledBy))])
          ->setBuddy(widgets_[row]);
    }
    // ...and a fixed name stands for the label where there is none.
    if (!spec.accessibleName.empty()) widgets_[row]->setAccessibleName(latin1(spec.accessibleName));
  }
}

void MainWindow::orderTabKey() {
  // The table's tab order; Qt keeps controls that never take the focus out of the chain.
  std::vector<std::pair<int, QWidget*>> order;
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const int tabOrder = form::kControls[row].tabOrder;
    if (tabOrder >= 0 && widgets_[row]->focusPolicy() != Qt::NoFocus) {
      order.emplace_back(tabOrder, widgets_[row]);
    }
  }
  std::sort(order.begin(), order.end());
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].second, order[i].second);
}
