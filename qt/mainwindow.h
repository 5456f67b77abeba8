// The calculator's window in Qt 6: the form's Form1 (form/UcalculK306.h) shown through one widget
// per control, each created from its row of the control table (form/table.h). The window holds no
// rule of its own: the models decide, the widgets show them and report what the user does.
#pragma once

#include "form/UcalculK306.h"
#include "lang/language.h"
#include "qt/widgets.h"

#include <QTranslator>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace form {
struct ControlSpec;
}
namespace qt {
class ResultsAnnouncer;
}

class MainWindow : public QWidget, public form::Peer {
 public:
  // Creates Form1, whose start-up sequence runs first, then the widgets of the controls, each
  // showing the state its model was left in. While the window lives, errors of user events are
  // shown in the standard error box, captioned with the application's name.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  TForm1& form() const { return *form_; }

  // The widget showing the control of that name, or nullptr.
  QWidget* widget(std::string_view name) const;
  template <class Widget>
  Widget* widget(std::string_view name) const {
    return dynamic_cast<Widget*>(widget(name));
  }

  // The window's own model, the form: its caption is the title.
  void showText(const std::string& text) override;
  void showEnabled(bool enabled) override { setEnabled(enabled); }

 private:
  void setUpWindow();
  // One widget per row of the table, in its order: placed, named and given the row's look.
  void createWidgets();
  // The widget of a row's kind over its model, with what its kind takes of the row's look.
  qt::WidgetPeer* createWidget(const form::ControlSpec& spec, TControl* model);
  // Labels name their fields for screen readers; fixed names stand where there is no label.
  void nameForScreenReaders();
  // The fixed names in the language of the window's texts.
  void writeFixedNames(lang::Language language);
  void orderTabKey();
  void attachPeers();
  // The results and the start date the form writes are announced to screen readers.
  void announceResults();
  // After a pick in the language box: the fixed names and Qt's own texts (context menus) in the
  // language the window now shows.
  void followLanguage();
  // The sentence announcing the results shown, after the start date the form put back, if any.
  QString resultsSentence(const QString& startReset) const;

  form::ScopedErrorHandler errorHandler_;
  std::unique_ptr<TForm1> form_;
  lang::Language namesLanguage_ = lang::Language::English;
  // Qt's translation of its own texts, loaded the first time a language other than English is
  // shown, and installed while one is.
  std::unique_ptr<QTranslator> qtTexts_;
  qt::ResultsAnnouncer* announcer_ = nullptr;
  std::vector<QWidget*> widgets_;       // in the order of form::kControls
  std::vector<qt::WidgetPeer*> peers_;  // the same widgets as peers
};
