// The calculator's window as it is drawn on Qt's offscreen platform: every text read against its
// background under a light, a dark and a high-contrast palette, the check boxes' edges seen, and
// every text whole inside its control in the three languages with the font the package depends
// on. What is measured is the pixels of the window drawn, not the palette asked for.
#include "dates/clock.h"
#include "form/table.h"
#include "lang/language.h"
#include "qt/mainwindow.h"
#include "qt/widgets.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "clock_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

std::string str(const QString& text) { return text.toStdString(); }

// The least contrast of text against its background, and of a control's edge against the window.
constexpr double kLeastTextContrast = 4.5;
constexpr double kLeastEdgeContrast = 3.0;

// The colour most pixels of `area` have (the background), and the one that stands out most from
// it (the text's: its strokes cover whole pixels somewhere).
struct Colours {
  QColor background;
  QColor strongest;
  double contrast = 1.0;
};

Colours measure(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
  }
  Colours colours;
  int most = 0;
  for (const auto& [rgb, count] : counts) {
    if (count > most) {
      most = count;
      colours.background = QColor(rgb);
    }
  }
  for (const auto& [rgb, count] : counts) {
    const double contrast = qt::contrastRatio(QColor(rgb), colours.background);
    if (contrast > colours.contrast) {
      colours.contrast = contrast;
      colours.strongest = QColor(rgb);
    }
  }
  return colours;
}

std::string describe(const Colours& c) {
  return str(c.strongest.name()) + " on " + str(c.background.name()) + ": " +
         std::to_string(c.contrast);
}

QPalette darkPalette() {
  // As GNOME's dark style gives it through Qt's GTK theme: text white, fields darker than the
  // window (the colours measured on such a desktop).
  QPalette p;
  const QColor window(50, 50, 50), base(36, 36, 36), text(255, 255, 255), grey(127, 127, 127);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, disabled ? grey : text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, disabled ? grey : text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, disabled ? grey : text);
    p.setColor(group, QPalette::Light, QColor(80, 80, 80));
    p.setColor(group, QPalette::Midlight, QColor(65, 65, 65));
    p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
    p.setColor(group, QPalette::Dark, QColor(30, 30, 30));
    p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(group, QPalette::Highlight, QColor(53, 132, 228));
    p.setColor(group, QPalette::HighlightedText, text);
    p.setColor(group, QPalette::ToolTipBase, window);
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::PlaceholderText, grey);
  }
  return p;
}

QPalette highContrastPalette() {
  // White on black, every surface of one colour, as the high-contrast schemes give it.
  QPalette p;
  const QColor black(0, 0, 0), white(255, 255, 255);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                            QPalette::Button, QPalette::ToolTipBase, QPalette::Shadow}) {
      p.setColor(group, role, black);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::ToolTipText, QPalette::Light, QPalette::Midlight,
                            QPalette::Mid, QPalette::Dark, QPalette::BrightText}) {
      p.setColor(group, role, white);
    }
    p.setColor(group, QPalette::Highlight, QColor(26, 235, 255));
    p.setColor(group, QPalette::HighlightedText, black);
    p.setColor(group, QPalette::PlaceholderText, QColor(63, 242, 63));
  }
  return p;
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dates::replaceClock([] { return kMarch2007.time(); });
    style = QApplication::style()->name();
    saved = QApplication::palette();
  }
  void TearDown() override {
    window.reset();
    QApplication::setPalette(saved);
    dates::replaceClock(nullptr);
  }
  void open() {
    window = std::make_unique<MainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // The window as it is drawn, each pixel of it.
  QImage drawn() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRect inWindow(const QWidget* w, const QRect& r) const {
    return QRect(w->mapTo(window.get(), r.topLeft()), r.size());
  }
  // Where the text of a control is drawn: a field's text area, a label's or a button's inside,
  // a check box's caption.
  QRect textArea(QWidget* w) const {
    if (auto* combo = qobject_cast<QComboBox*>(w)) return textArea(combo->lineEdit());
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
      return textArea(spin->findChild<QLineEdit*>());
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      return inWindow(box, box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
    }
    if (qobject_cast<QPushButton*>(w)) return inWindow(w, w->rect().adjusted(3, 3, -3, -3));
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      // Inside the frame, when the field has one of its own.
      const int frame = field->hasFrame() ? 2 : 0;
      return inWindow(field, field->rect().adjusted(frame, frame, -frame, -frame));
    }
    return inWindow(w, w->rect());
  }
  static QString shownText(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit()->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) return field->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return {};
  }

  std::unique_ptr<MainWindow> window;
  QString style;
  QPalette saved;
};

// Every text of the window against the background it is drawn on under each palette, and every
// check box's edge, ticked and clear, against the window around it where the window is darker
// than its text (on a light window, Fusion's own light-grey edge is its look).
TEST_F(DrawingTest, EveryTextAndBoxEdgeReadsUnderLightDarkAndHighContrastPalettes) {
  struct Case {
    const char* name;
    QPalette palette;
  };
  const Case cases[] = {{"light", QApplication::style()->standardPalette()},
                        {"dark", darkPalette()},
                        {"high contrast", highContrastPalette()}};
  for (const Case& c : cases) {
    QApplication::setPalette(c.palette);
    open();
    // Half the boxes ticked, so that both states are drawn.
    for (const form::ControlSpec& spec : form::kControls) {
      if (spec.kind == form::Kind::CheckBox && form::rowOf(spec) % 2 == 0) {
        QTest::mouseClick(window->widget(spec.name), Qt::LeftButton, {}, QPoint(6, 8));
      }
    }
    window->setFocus();  // no field's cursor or focus mark in the picture
    QApplication::processEvents();
    const QImage image = drawn();
    int texts = 0;
    for (const form::ControlSpec& spec : form::kControls) {
      QWidget* w = window->widget(spec.name);
      const std::string what = std::string(c.name) + ", " + std::string(spec.name);
      const bool darkWindow = c.palette.color(QPalette::Window).lightnessF() <
                              c.palette.color(QPalette::WindowText).lightnessF();
      if (spec.kind == form::Kind::CheckBox && darkWindow) {
        auto* box = static_cast<QCheckBox*>(w);
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            inWindow(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box));
        const QColor window = c.palette.color(QPalette::Window);
        double edge = 1.0;
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
          edge = std::max(edge, qt::contrastRatio(image.pixelColor(x, indicator.top()), window));
        }
        EXPECT_GE(edge, kLeastEdgeContrast) << what << (box->isChecked() ? " ticked" : " clear")
                                            << ": the box's top edge against the window";
      }
      const QString text = shownText(w);
      if (text.isEmpty() || spec.kind == form::Kind::Image) continue;
      const Colours colours = measure(image, textArea(w));
      EXPECT_GE(colours.contrast, kLeastTextContrast)
          << what << " \"" << str(text) << "\": " << describe(colours);
      ++texts;
    }
    // Every control that shows a text shows one as the window opens.
    const auto showsText = [](const form::ControlSpec& spec) {
      return spec.kind != form::Kind::Image && spec.kind != form::Kind::ScrollBar &&
             spec.kind != form::Kind::ProgressBar;
    };
    EXPECT_EQ(texts, std::count_if(form::kControls.begin(), form::kControls.end(), showsText))
        << c.name << ": a text was not measured";
    window.reset();
  }
}

// The silver fields keep their silver and black text whatever the theme gives the rest.
TEST_F(DrawingTest, SilverFieldsAreBlackOnSilverInADarkTheme) {
  QApplication::setPalette(darkPalette());
  open();
  const QImage image = drawn();
  for (const form::ControlSpec& spec : form::kControls) {
    if (!(spec.look & form::kSilver)) continue;
    QWidget* w = window->widget(spec.name);
    const Colours colours = measure(image, textArea(w));
    EXPECT_EQ(colours.background, QColor(192, 192, 192)) << spec.name;
    // Black, but for the smoothing of the glyphs' edges.
    EXPECT_LT(colours.strongest.lightness(), 24) << spec.name << ": " << describe(colours);
  }
}

// The window draws its texts in the font the package depends on, and in each language every text
// lies whole inside its control: a label's caption within the label, a button's within its frame,
// a check box's beside its box, a field's within its text area.
TEST_F(DrawingTest, EveryTextFitsItsControlInTheThreeLanguagesWithTheLiberationFont) {
  open();
  EXPECT_EQ(str(QFontInfo(window->font()).family()), "Liberation Sans")
      << "the layout is measured with the font the package depends on (fonts-liberation2)";
  for (const lang::LanguageData& language : lang::kLanguages) {
    auto* languages = static_cast<QComboBox*>(window->widget("cbLangue"));
    languages->showPopup();
    QAbstractItemView* view = languages->view();
    const int index = static_cast<int>(language.language);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());
    ASSERT_EQ(window->form().textsLanguage(), language.language);
    for (const form::ControlSpec& spec : form::kControls) {
      QWidget* w = window->widget(spec.name);
      const QString text = shownText(w);
      if (text.isEmpty() || spec.kind == form::Kind::Image) continue;
      const std::string what =
          std::string(language.code) + ", " + std::string(spec.name) + " \"" + str(text) + "\"";
      int room = 0;
      QFont font = w->font();
      if (auto* combo = qobject_cast<QComboBox*>(w)) {
        font = combo->lineEdit()->font();  // condensed where the box's text needs it
        room = combo->lineEdit()->width() - 2 * 2;
      } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        room = spin->findChild<QLineEdit*>()->width() - 2 * 2;
      } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
        const QMargins m = field->textMargins();
        room = field->width() - 2 * (field->hasFrame() ? 2 : 0) - m.left() - m.right() - 2 * 2;
      } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = text;
        room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
      } else {
        room = w->width();
      }
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), room) << what;
    }
  }
}

}  // namespace
