// The calculator's window on Qt's offscreen platform: one recalculation from a real click on a
// quantity box, and the window's creation, each against the same work on a bare Qt window of the
// same widgets (bench/bare_window.h), which is the toolkit's floor: its click writes the same two
// results, its creation shows what the window shows once it has opened.
#include "bench/bare_window.h"
#include "dates/clock.h"
#include "form/Infodeversion.h"
#include "form/table.h"
#include "qt/mainwindow.h"
#include "tests/opening_results.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>

namespace {

// 5 March 2007 09:04:03: every window here opens on this start date.
constexpr std::chrono::local_seconds kMarch2007 =
    std::chrono::local_days{std::chrono::year{2007} / 3 / 5} + std::chrono::hours{9} +
    std::chrono::minutes{4} + std::chrono::seconds{3};

// The computer's clock replaced by the fixed instant for the time of one benchmark.
class FixedClock {
 public:
  FixedClock() : previous_(dates::replaceClock([] { return kMarch2007; })) {}
  ~FixedClock() { dates::replaceClock(std::move(previous_)); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  dates::Clock previous_;
};

using Window = std::unique_ptr<MainWindow>;

// What the window shows in a result field.
QString shownText(const MainWindow& window, const char* name) {
  return window.widget<QLineEdit>(name)->text();
}

// What the bare window shows that depends on the build and the clock: the title of a calculator
// window built with the fixed clock (the first window of the process also loads fonts and
// styles: whoever calls this first pays for it outside any timed region), and its two dates.
const bare::Moment& bareMoment() {
  static const bare::Moment moment = [] {
    FixedClock fixedClock;
    const Window model(new MainWindow);
    return bare::Moment{model->windowTitle(), QString::fromLatin1(opening::kStartAtTestClock),
                        QString::fromLatin1(opening::kEndAtTestClock)};
  }();
  return moment;
}

// The bare window holds a widget for each control, or the benchmark is skipped.
bool bareWindowHolds(benchmark::State& state) {
  const std::unique_ptr<QWidget> window(bare::buildWindow(bareMoment()));
  if (window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() !=
      form::kControlCount) {
    state.SkipWithError("the bare window no longer holds a widget for each control");
    return false;
  }
  return true;
}

// The bare window's click: the box toggles, then the two results the window would show are
// written, as the window's handler writes them.
[[gnu::noinline]] void clickBareCheckBox(QCheckBox* box, QLineEdit* duration, QLineEdit* end) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  const bare::Results& results = box->isChecked() ? bare::kUrmsTicked : bare::kUrmsCleared;
  duration->setText(QString::fromLatin1(results.duration));
  end->setText(QString::fromLatin1(results.end));
}

// Shows a window and waits until it is on screen and painted once.
bool showAndPaint(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  if (!QTest::qWaitForWindowExposed(w)) return false;
  QApplication::processEvents();
  return true;
}

// Events the loop would have handled between two user actions: repaints and deferred deletions.
void processPendingEvents() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A left click on a check box's indicator. Not inlined, so that a profiler can single it out.
[[gnu::noinline]] void clickCheckBox(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
}

// Runs the event loop's work between two timed actions, out of the timed region.
void untimed(benchmark::State& state) {
  state.PauseTiming();
  processPendingEvents();
  state.ResumeTiming();
}

// This thread's CPU time, for the benchmarks that time two things in turn.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// ---------------------------------------------------------------------------------------------
// One recalculation

// The opening window with "URMS" ticked shows the worked example: 3Days+00:48:07 in English.
// Clicked here without clickCheckBox, and painted in between, so that a profile of the timed
// clicks holds those alone.
bool urmsClickGivesTheExample(MainWindow& window) {
  auto* const urms = window.widget<QCheckBox>("cbURMS");
  QTest::mouseClick(urms, Qt::LeftButton, {}, QPoint(6, 8));
  const bool example = window.form().cbURMS->Checked() &&
                       shownText(window, "eDuree") == QLatin1String(bare::kUrmsTicked.duration) &&
                       shownText(window, "eDateFin") == QLatin1String(bare::kUrmsTicked.end);
  processPendingEvents();
  QTest::mouseClick(urms, Qt::LeftButton, {}, QPoint(6, 8));  // back to the opening state
  processPendingEvents();
  return example;
}

// One click on "URMS" until eDuree and eDateFin hold the new results: the toggle, the click
// handler, the record size, the free memory and the duration and end date written back. The
// repaint those writes ask for is the event loop's next job: it runs between two clicks, outside
// the timed region (a press repaints its button at once, and would otherwise paint the previous
// click's fields too), unless `withPaint` times it with the click.
void recalculationByClick(benchmark::State& state, bool withPaint) {
  FixedClock fixedClock;
  const Window window(new MainWindow);
  if (!showAndPaint(window.get())) {
    state.SkipWithError("the window never showed on the offscreen platform");
    return;
  }
  if (!urmsClickGivesTheExample(*window)) {
    state.SkipWithError("a click on URMS no longer gives 3Days+00:48:07 and 03/08/07 09:52:10");
    return;
  }
  processPendingEvents();
  auto* const urms = window->widget<QCheckBox>("cbURMS");
  QString duration = shownText(*window, "eDuree");
  QString end = shownText(*window, "eDateFin");
  for (auto _ : state) {
    clickCheckBox(urms);
    if (withPaint) QApplication::processEvents();
    // Each click toggles between one and four values per record: both results must change, or
    // the click did not reach the calculation and the time means nothing.
    const QString newDuration = shownText(*window, "eDuree");
    const QString newEnd = shownText(*window, "eDateFin");
    if (newDuration == duration || newEnd == end) {
      state.SkipWithError("a click on URMS left eDuree or eDateFin as it was");
      break;
    }
    duration = newDuration;
    end = newEnd;
    untimed(state);
  }
}

void BM_WindowRecalculationClick(benchmark::State& state) { recalculationByClick(state, false); }
BENCHMARK(BM_WindowRecalculationClick)->Unit(benchmark::kMicrosecond);

// The same click followed by the repaint of what changed, into the offscreen backing store.
void BM_WindowRecalculationClickAndPaint(benchmark::State& state) {
  recalculationByClick(state, true);
}
BENCHMARK(BM_WindowRecalculationClickAndPaint)->Unit(benchmark::kMicrosecond);

// The recalculation alone, without the click: the model's box toggled by the program (which
// raises no click), then its click handler run directly, down to the two results shown.
void BM_WindowRecalculationHandler(benchmark::State& state) {
  FixedClock fixedClock;
  const Window window(new MainWindow);
  if (!showAndPaint(window.get())) {
    state.SkipWithError("the window never showed on the offscreen platform");
    return;
  }
  TCheckBox* const urms = window->form().cbURMS;
  QString duration = shownText(*window, "eDuree");
  for (auto _ : state) {
    urms->SetChecked(!urms->Checked());
    window->form().cbURMSClick(urms);
    const QString newDuration = shownText(*window, "eDuree");
    if (newDuration == duration) {
      state.SkipWithError("ticking URMS left eDuree as it was");
      break;
    }
    duration = newDuration;
    untimed(state);
  }
}
BENCHMARK(BM_WindowRecalculationHandler)->Unit(benchmark::kMicrosecond);

// The floor of that click: the same click on the same check box of the bare window, which
// toggles and repaints the box and writes the two results, with no handler behind it.
void BM_BareCheckBoxClick(benchmark::State& state) {
  if (!bareWindowHolds(state)) return;
  const std::unique_ptr<QWidget> window(bare::buildWindow(bareMoment()));
  auto* const urms = window->findChild<QCheckBox*>(QStringLiteral("cbURMS"));
  auto* const duration = window->findChild<QLineEdit*>(QStringLiteral("eDuree"));
  auto* const end = window->findChild<QLineEdit*>(QStringLiteral("eDateFin"));
  if (urms == nullptr || duration == nullptr || end == nullptr || !showAndPaint(window.get())) {
    state.SkipWithError("the bare window has no cbURMS, eDuree or eDateFin, or never showed");
    return;
  }
  bool checked = urms->isChecked();
  for (auto _ : state) {
    clickBareCheckBox(urms, duration, end);
    if (urms->isChecked() == checked) {
      state.SkipWithError("a click left the bare cbURMS as it was");
      break;
    }
    checked = !checked;
    untimed(state);
  }
}
BENCHMARK(BM_BareCheckBoxClick)->Unit(benchmark::kMicrosecond);

// The click on the calculator's "URMS" and on the bare window's, in turn, each timed on this
// thread's CPU clock, so that a change of the machine's load falls on both alike. Counters: CPU
// microseconds per click on each window, and their ratio.
void BM_ClickRatioInterleaved(benchmark::State& state) {
  FixedClock fixedClock;
  if (!bareWindowHolds(state)) return;
  const Window window(new MainWindow);
  const std::unique_ptr<QWidget> bareWindow(bare::buildWindow(bareMoment()));
  auto* const bareUrms = bareWindow->findChild<QCheckBox*>(QStringLiteral("cbURMS"));
  auto* const bareDuration = bareWindow->findChild<QLineEdit*>(QStringLiteral("eDuree"));
  auto* const bareEnd = bareWindow->findChild<QLineEdit*>(QStringLiteral("eDateFin"));
  if (bareUrms == nullptr || bareDuration == nullptr || bareEnd == nullptr ||
      !showAndPaint(window.get()) || !showAndPaint(bareWindow.get())) {
    state.SkipWithError("a window never showed, or the bare one lacks a widget");
    return;
  }
  auto* const urms = window->widget<QCheckBox>("cbURMS");
  QString duration = shownText(*window, "eDuree");
  double windowSeconds = 0;
  double bareSeconds = 0;
  for (auto _ : state) {
    const double t0 = cpuSeconds();
    clickCheckBox(urms);
    const double t1 = cpuSeconds();
    processPendingEvents();
    const double t2 = cpuSeconds();
    clickBareCheckBox(bareUrms, bareDuration, bareEnd);
    const double t3 = cpuSeconds();
    windowSeconds += t1 - t0;
    bareSeconds += t3 - t2;
    if (shownText(*window, "eDuree") == duration) {
      state.SkipWithError("a click on URMS left eDuree as it was");
      break;
    }
    duration = shownText(*window, "eDuree");
    untimed(state);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bareSeconds > 0) {
    state.counters["window_us"] = 1e6 * windowSeconds / n;
    state.counters["bare_us"] = 1e6 * bareSeconds / n;
    state.counters["ratio"] = windowSeconds / bareSeconds;
  }
}
BENCHMARK(BM_ClickRatioInterleaved)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Creation

// Creating the window runs its layout, version title and whole start-up sequence. The window is
// then shown and painted once when `shown`, as the program opens, and destroyed. Not inlined,
// so that a profiler can single out one creation.
[[gnu::noinline]] void createOnce(bool shown) {
  Window window(new MainWindow);
  if (shown) {
    window->show();
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(window.get());
}

// The same for the bare window.
[[gnu::noinline]] void createBareOnce(bool shown) {
  std::unique_ptr<QWidget> window(bare::buildWindow(bareMoment()));
  if (shown) {
    window->show();
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(window.get());
}

// Times `creation` per iteration. The first one shown also sets up the painting: one creation
// runs before timing.
template <class Creation>
void creations(benchmark::State& state, Creation creation) {
  FixedClock fixedClock;
  if (!bareWindowHolds(state)) return;
  creation();
  processPendingEvents();
  for (auto _ : state) {
    creation();
    untimed(state);
  }
}

void BM_WindowCreation(benchmark::State& state) {
  creations(state, [] { createOnce(false); });
}
BENCHMARK(BM_WindowCreation)->Unit(benchmark::kMicrosecond);

void BM_BareWindowCreation(benchmark::State& state) {
  creations(state, [] { createBareOnce(false); });
}
BENCHMARK(BM_BareWindowCreation)->Unit(benchmark::kMicrosecond);

// Creation, show and first paint, as the program opens.
void BM_WindowCreationShown(benchmark::State& state) {
  creations(state, [] { createOnce(true); });
}
BENCHMARK(BM_WindowCreationShown)->Unit(benchmark::kMicrosecond);

void BM_BareWindowCreationShown(benchmark::State& state) {
  creations(state, [] { createBareOnce(true); });
}
BENCHMARK(BM_BareWindowCreationShown)->Unit(benchmark::kMicrosecond);

// The part of the creation that reads the program's version data: the window title, built from
// three lookups that each read the version data anew.
void BM_WindowTitleFromVersionData(benchmark::State& state) {
  FixedClock fixedClock;
  std::string title;
  {
    const Window window(new MainWindow);
    title = titleWithVersion("K306", InfoDeVersion());
    if (title != window->form().Caption() || title == "K306   version ") {
      state.SkipWithError("the title read here is not the window's, or the data is missing");
      return;
    }
  }
  for (auto _ : state) {
    const InfoDeVersion info;
    title = titleWithVersion("K306", info);
    benchmark::DoNotOptimize(title);
  }
}
BENCHMARK(BM_WindowTitleFromVersionData)->Unit(benchmark::kMicrosecond);

// Both windows created in turn, in alternating order, each creation timed on this thread's CPU
// clock: the ratio stays meaningful when the load of the machine changes during the run, which
// shifts two benchmarks run one after the other. Argument: 1 to show and paint each window.
// Counters: CPU microseconds per creation of each window, and their ratio.
void BM_CreationRatioInterleaved(benchmark::State& state) {
  FixedClock fixedClock;
  if (!bareWindowHolds(state)) return;
  const bool shown = state.range(0) != 0;
  createOnce(shown);
  createBareOnce(shown);
  processPendingEvents();
  double window = 0;
  double bare = 0;
  bool windowFirst = true;
  for (auto _ : state) {
    const double t0 = cpuSeconds();
    if (windowFirst) {
      createOnce(shown);
    } else {
      createBareOnce(shown);
    }
    const double t1 = cpuSeconds();
    if (windowFirst) {
      createBareOnce(shown);
    } else {
      createOnce(shown);
    }
    const double t2 = cpuSeconds();
    window += windowFirst ? t1 - t0 : t2 - t1;
    bare += windowFirst ? t2 - t1 : t1 - t0;
    windowFirst = !windowFirst;
    untimed(state);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bare > 0) {
    state.counters["window_us"] = 1e6 * window / n;
    state.counters["bare_us"] = 1e6 * bare / n;
    state.counters["ratio"] = window / bare;
  }
}
BENCHMARK(BM_CreationRatioInterleaved)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
