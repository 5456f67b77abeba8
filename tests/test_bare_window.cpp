// The bare window the benchmarks measure the calculator's window against (bench/bare_window.h)
// is the same window: widget by widget the same Qt class, name, rectangle, font, palette, text,
// items, state, focus, names for screen readers and tab order as the calculator's window once it
// has opened, and the same pixels. A change to either that the other does not follow fails here.
#include "bench/bare_window.h"
#include "dates/clock.h"
#include "form/table.h"
#include "qt/mainwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "clock_reading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string str(const QString& text) { return text.toStdString(); }

// The Qt class a widget is made of: its own, or the first of Qt's among those it derives from.
std::string qtClass(const QWidget* w) {
  const QMetaObject* meta = w->metaObject();
  while (meta != nullptr && !QByteArray(meta->className()).startsWith('Q')) {
    meta = meta->superClass();
  }
  return meta != nullptr ? meta->className() : "?";
}

// Everything of a widget the two windows must agree on, as one text per property.
std::vector<std::string> describe(const QWidget* w, const QWidget* window) {
  std::vector<std::string> d;
  auto add = [&](const char* what, const QString& value) {
    d.push_back(what + (": " + str(value)));
  };
  auto number = [&](const char* what, long long value) { add(what, QString::number(value)); };
  std::string kind = qtClass(w);
  // The window's spin fields are direct QAbstractSpinBox subclasses; the bare one's are QSpinBox,
  // the plain class that shows both arrows enabled (bench/bare_window.h).
  if (kind == "QAbstractSpinBox" || kind == "QSpinBox") kind = "spin field";
  d.push_back("class: " + kind);
  add("name", w->objectName());
  const QRect r = w->geometry();
  add("rectangle",
      QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
  add("font", w->font().toString());
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Base, QPalette::Text, QPalette::Window, QPalette::WindowText,
                            QPalette::Button, QPalette::ButtonText}) {
      add("colour", w->palette().color(group, role).name());
    }
  }
  number("focus", w->focusPolicy());
  add("tooltip", w->toolTip());
  add("screen reader name", w->accessibleName());
  number("enabled", w->isEnabled());
  number("passes the pointer", w->testAttribute(Qt::WA_TransparentForMouseEvents));
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    add("text", b->text());
    number("checked", b->isChecked());
  }
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
    add("text", s->text());
    number("minimum", s->property("minimum").toInt());
    number("maximum", s->property("maximum").toInt());
    number("alignment", s->alignment());
  }
  if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    for (int i = 0; i < c->count(); ++i) add("item", c->itemText(i));
    number("current item", c->currentIndex());
    add("field", c->lineEdit()->text());
    number("cursor", c->lineEdit()->cursorPosition());
    number("completer", c->completer() != nullptr);
    number("insert policy", c->insertPolicy());
  }
  if (const auto* f = qobject_cast<const QLineEdit*>(w)) {
    add("text", f->text());
    number("read-only", f->isReadOnly());
    number("cursor", f->cursorPosition());
    number("alignment", f->alignment());
  }
  if (const auto* s = qobject_cast<const QAbstractSlider*>(w)) {
    number("minimum", s->minimum());
    number("maximum", s->maximum());
    number("value", s->value());
    number("page", s->pageStep());
    number("step", s->singleStep());
    number("orientation", s->orientation());
  }
  if (const auto* p = qobject_cast<const QProgressBar*>(w)) {
    number("minimum", p->minimum());
    number("maximum", p->maximum());
    number("value", p->value());
    number("text shown", p->isTextVisible());
  }
  if (const auto* l = qobject_cast<const QLabel*>(w)) {
    add("text", l->text());
    number("alignment", l->alignment());
    number("picture",
           l->pixmap().cacheKey() != 0 ? l->pixmap().width() * 1000 + l->pixmap().height() : 0);
    add("names", l->buddy() != nullptr ? l->buddy()->objectName() : QString());
  }
  // Which widget the Tab key goes to next.
  const QWidget* next = w->nextInFocusChain();
  while (next != nullptr && next != w && next->parentWidget() != window)
    next = next->parentWidget();
  add("tab goes to", next != nullptr && next != window ? next->objectName() : QString());
  return d;
}

class BareWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dates::replaceClock([] { return kMarch2007.time(); });
    window = std::make_unique<MainWindow>();
    bareWindow.reset(
        bare::buildWindow({window->windowTitle(), QString::fromLatin1(opening::kStartAtTestClock),
                           QString::fromLatin1(opening::kEndAtTestClock)}));
  }
  void TearDown() override {
    bareWindow.reset();
    window.reset();
    dates::replaceClock(nullptr);
  }
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<QWidget> bareWindow;
};

TEST_F(BareWindowTest, HoldsTheSameWidgetsAsTheWindowOnceOpened) {
  EXPECT_EQ(bareWindow->objectName(), window->objectName());
  EXPECT_EQ(bareWindow->windowTitle(), window->windowTitle());
  EXPECT_EQ(bareWindow->size(), window->size());
  EXPECT_EQ(bareWindow->minimumSize(), window->minimumSize());
  EXPECT_EQ(bareWindow->font(), window->font());
  EXPECT_EQ(bareWindow->windowIcon().availableSizes(), window->windowIcon().availableSizes());
  const auto children = [](const QWidget* w) {
    return w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  };
  const QList<QWidget*> real = children(window.get());
  const QList<QWidget*> bare = children(bareWindow.get());
  ASSERT_EQ(bare.size(), real.size());
  ASSERT_EQ(real.size(), form::kControlCount);
  for (qsizetype i = 0; i < real.size(); ++i) {
    EXPECT_EQ(describe(bare[i], bareWindow.get()), describe(real[i], window.get()))
        << str(real[i]->objectName());
  }
}

// Shown side by side, the two windows draw the same pixels.
TEST_F(BareWindowTest, DrawsTheSamePixelsAsTheWindowOnceOpened) {
  window->show();
  bareWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bareWindow.get()));
  QApplication::processEvents();
  const QImage real = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage bare = bareWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(bare.size(), real.size());
  int differing = 0;
  QRect where;
  for (int y = 0; y < real.height(); ++y) {
    for (int x = 0; x < real.width(); ++x) {
      if (real.pixel(x, y) != bare.pixel(x, y)) {
        ++differing;
        where |= QRect(x, y, 1, 1);
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ within " << where.x() << "," << where.y() << " "
                          << where.width() << "x" << where.height() << ", under "
                          << str(window->childAt(where.center()) != nullptr
                                     ? window->childAt(where.center())->objectName()
                                     : QString());
}

}  // namespace
