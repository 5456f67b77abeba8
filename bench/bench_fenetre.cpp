// The calculator's window on Qt's offscreen platform: one recalculation from a real click on a
// quantity box, and the window's creation, each against the same work on a bare Qt window of the
// same widgets, which is the toolkit's floor.
#include "app/Infodeversion.h"
#include "app/UcalculK306.h"
#include "app/clock.h"
#include "bench/fenetre_nue.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>

namespace {

// 5 March 2007 09:04:03: every window here opens on this start date.
constexpr std::chrono::local_seconds kMars2007 =
    std::chrono::local_days{std::chrono::year{2007} / 3 / 5} + std::chrono::hours{9} +
    std::chrono::minutes{4} + std::chrono::seconds{3};

// The computer's clock replaced by the fixed instant for the time of one benchmark.
class HorlogeFixe {
 public:
  HorlogeFixe() : precedente_(replaceClock([] { return kMars2007; })) {}
  ~HorlogeFixe() { replaceClock(std::move(precedente_)); }
  HorlogeFixe(const HorlogeFixe&) = delete;
  HorlogeFixe& operator=(const HorlogeFixe&) = delete;

 private:
  Clock precedente_;
};

using Fenetre = std::unique_ptr<TForm1>;

// The bare window's plan, read once from a calculator window built with the fixed clock. The
// first window of the process also loads fonts and styles: whoever calls this first pays for it
// outside any timed region.
const PlanFenetreNue& Plan() {
  static const PlanFenetreNue plan = [] {
    HorlogeFixe horloge;
    const Fenetre modele(new TForm1);
    return PlanFenetreNue(*modele);
  }();
  return plan;
}

// The plan stands for the calculator's window, or the benchmark is skipped with the reason.
bool PlanValable(benchmark::State& state) {
  const PlanFenetreNue& plan = Plan();
  if (!plan.Defaut().isEmpty()) {
    state.SkipWithError(plan.Defaut().toStdString().c_str());
    return false;
  }
  if (plan.NombreDeWidgets() != 54) {
    state.SkipWithError("the calculator window no longer holds 54 widgets");
    return false;
  }
  return true;
}

// Shows a window and waits until it is on screen and painted once.
bool Affiche(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  if (!QTest::qWaitForWindowExposed(w)) return false;
  QApplication::processEvents();
  return true;
}

// Events the loop would have handled between two user actions: repaints and deferred deletions.
void TraiteEvenementsEnAttente() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A left click on a check box's indicator. Not inlined, so that a profiler can single it out.
[[gnu::noinline]] void CliqueCase(QCheckBox* boite) {
  QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, 8));
}

// Runs the event loop's work between two timed actions, out of the timed region.
void HorsMesure(benchmark::State& state) {
  state.PauseTiming();
  TraiteEvenementsEnAttente();
  state.ResumeTiming();
}

// This thread's CPU time, for the benchmarks that time two things in turn.
double SecondesCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// ---------------------------------------------------------------------------------------------
// One recalculation

// The opening window with "URMS" ticked shows the worked example: 3Days+00:48:07 in English.
bool CliqueURMSDonneLExemple(TForm1& fenetre) {
  CliqueCase(fenetre.cbURMS);
  const bool exemple = fenetre.cbURMS->Checked() &&
                       fenetre.eDuree->Text() == QStringLiteral("3Days+00:48:07") &&
                       fenetre.eDateFin->Text() == QStringLiteral("03/08/07 09:52:10");
  CliqueCase(fenetre.cbURMS);  // back to the opening state
  return exemple;
}

// One click on "URMS" until eDuree and eDateFin hold the new results: the toggle, the click
// handler, the record size, the free memory and the duration and end date written back. The
// repaint those writes ask for is the event loop's next job: it runs between two clicks, outside
// the timed region (a press repaints its button at once, and would otherwise paint the previous
// click's fields too), unless `avecPeinture` times it with the click.
void RecalculParClic(benchmark::State& state, bool avecPeinture) {
  HorlogeFixe horloge;
  const Fenetre fenetre(new TForm1);
  if (!Affiche(fenetre.get())) {
    state.SkipWithError("the window never showed on the offscreen platform");
    return;
  }
  if (!CliqueURMSDonneLExemple(*fenetre)) {
    state.SkipWithError("a click on URMS no longer gives 3Days+00:48:07 and 03/08/07 09:52:10");
    return;
  }
  TraiteEvenementsEnAttente();
  TCheckBox* const urms = fenetre->cbURMS;
  QString duree = fenetre->eDuree->Text();
  QString fin = fenetre->eDateFin->Text();
  for (auto _ : state) {
    CliqueCase(urms);
    if (avecPeinture) QApplication::processEvents();
    // Each click toggles between one and four values per record: both results must change, or
    // the click did not reach the calculation and the time means nothing.
    const QString nouvelleDuree = fenetre->eDuree->Text();
    const QString nouvelleFin = fenetre->eDateFin->Text();
    if (nouvelleDuree == duree || nouvelleFin == fin) {
      state.SkipWithError("a click on URMS left eDuree or eDateFin as it was");
      break;
    }
    duree = nouvelleDuree;
    fin = nouvelleFin;
    HorsMesure(state);
  }
}

void BM_WindowRecalculationClick(benchmark::State& state) { RecalculParClic(state, false); }
BENCHMARK(BM_WindowRecalculationClick)->Unit(benchmark::kMicrosecond);

// The same click followed by the repaint of what changed, into the offscreen backing store.
void BM_WindowRecalculationClickAndPaint(benchmark::State& state) { RecalculParClic(state, true); }
BENCHMARK(BM_WindowRecalculationClickAndPaint)->Unit(benchmark::kMicrosecond);

// The recalculation alone, without the click: the box toggled by the program (which raises no
// click), then its click handler run directly, down to the two results written back.
void BM_WindowRecalculationHandler(benchmark::State& state) {
  HorlogeFixe horloge;
  const Fenetre fenetre(new TForm1);
  if (!Affiche(fenetre.get())) {
    state.SkipWithError("the window never showed on the offscreen platform");
    return;
  }
  TCheckBox* const urms = fenetre->cbURMS;
  QString duree = fenetre->eDuree->Text();
  for (auto _ : state) {
    urms->setChecked(!urms->isChecked());
    fenetre->cbURMSClick(urms);
    const QString nouvelleDuree = fenetre->eDuree->Text();
    if (nouvelleDuree == duree) {
      state.SkipWithError("ticking URMS left eDuree as it was");
      break;
    }
    duree = nouvelleDuree;
    HorsMesure(state);
  }
}
BENCHMARK(BM_WindowRecalculationHandler)->Unit(benchmark::kMicrosecond);

// The floor of that click: the same click on the same check box of the bare window, which
// toggles and repaints the box but runs no handler and writes no result.
void BM_BareCheckBoxClick(benchmark::State& state) {
  if (!PlanValable(state)) return;
  const std::unique_ptr<QWidget> fenetre(Plan().Construire());
  auto* const urms = fenetre->findChild<QCheckBox*>(QStringLiteral("cbURMS"));
  if (urms == nullptr || !Affiche(fenetre.get())) {
    state.SkipWithError("the bare window has no cbURMS or never showed");
    return;
  }
  bool coche = urms->isChecked();
  for (auto _ : state) {
    CliqueCase(urms);
    if (urms->isChecked() == coche) {
      state.SkipWithError("a click left the bare cbURMS as it was");
      break;
    }
    coche = !coche;
    HorsMesure(state);
  }
}
BENCHMARK(BM_BareCheckBoxClick)->Unit(benchmark::kMicrosecond);

// The click on the calculator's "URMS" and on the bare window's, in turn, each timed on this
// thread's CPU clock, so that a change of the machine's load falls on both alike. Counters: CPU
// microseconds per click on each window, and their ratio.
void BM_ClickRatioInterleaved(benchmark::State& state) {
  HorlogeFixe horloge;
  if (!PlanValable(state)) return;
  const Fenetre fenetre(new TForm1);
  const std::unique_ptr<QWidget> fenetreNue(Plan().Construire());
  auto* const urmsNu = fenetreNue->findChild<QCheckBox*>(QStringLiteral("cbURMS"));
  if (urmsNu == nullptr || !Affiche(fenetre.get()) || !Affiche(fenetreNue.get())) {
    state.SkipWithError("a window never showed, or the bare one has no cbURMS");
    return;
  }
  QString duree = fenetre->eDuree->Text();
  double calcul = 0;
  double nu = 0;
  for (auto _ : state) {
    const double t0 = SecondesCpu();
    CliqueCase(fenetre->cbURMS);
    const double t1 = SecondesCpu();
    TraiteEvenementsEnAttente();
    const double t2 = SecondesCpu();
    CliqueCase(urmsNu);
    const double t3 = SecondesCpu();
    calcul += t1 - t0;
    nu += t3 - t2;
    if (fenetre->eDuree->Text() == duree) {
      state.SkipWithError("a click on URMS left eDuree as it was");
      break;
    }
    duree = fenetre->eDuree->Text();
    HorsMesure(state);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && nu > 0) {
    state.counters["window_us"] = 1e6 * calcul / n;
    state.counters["bare_us"] = 1e6 * nu / n;
    state.counters["ratio"] = calcul / nu;
  }
}
BENCHMARK(BM_ClickRatioInterleaved)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Creation

// Creating the window runs its layout, version title and whole start-up sequence. The window is
// then shown and painted once when `affichee`, as the program opens, and destroyed. Not inlined,
// so that a profiler can single out one creation.
[[gnu::noinline]] void UneCreation(bool affichee) {
  Fenetre fenetre(new TForm1);
  if (affichee) {
    fenetre->show();
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(fenetre.get());
}

// The same for the bare window.
[[gnu::noinline]] void UneCreationNue(bool affichee) {
  std::unique_ptr<QWidget> fenetre(Plan().Construire());
  if (affichee) {
    fenetre->show();
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(fenetre.get());
}

// Times `creation` per iteration. The first one shown also sets up the painting: one creation
// runs before timing.
template <class Creation>
void Creations(benchmark::State& state, Creation creation) {
  HorlogeFixe horloge;
  if (!PlanValable(state)) return;
  creation();
  TraiteEvenementsEnAttente();
  for (auto _ : state) {
    creation();
    HorsMesure(state);
  }
}

void BM_WindowCreation(benchmark::State& state) {
  Creations(state, [] { UneCreation(false); });
}
BENCHMARK(BM_WindowCreation)->Unit(benchmark::kMicrosecond);

void BM_BareWindowCreation(benchmark::State& state) {
  Creations(state, [] { UneCreationNue(false); });
}
BENCHMARK(BM_BareWindowCreation)->Unit(benchmark::kMicrosecond);

// Creation, show and first paint, as the program opens.
void BM_WindowCreationShown(benchmark::State& state) {
  Creations(state, [] { UneCreation(true); });
}
BENCHMARK(BM_WindowCreationShown)->Unit(benchmark::kMicrosecond);

void BM_BareWindowCreationShown(benchmark::State& state) {
  Creations(state, [] { UneCreationNue(true); });
}
BENCHMARK(BM_BareWindowCreationShown)->Unit(benchmark::kMicrosecond);

// The part of the creation that reads the program's version data: the window title, built from
// three lookups that each read the executable file anew.
void BM_WindowTitleFromVersionData(benchmark::State& state) {
  HorlogeFixe horloge;
  std::string titre;
  {
    const Fenetre fenetre(new TForm1);
    titre = titreFenetre("K306", InfoDeVersion());
    if (QString::fromStdString(titre) != fenetre->Caption() || titre == "K306   version ") {
      state.SkipWithError("the title read here is not the window's, or the data is missing");
      return;
    }
  }
  for (auto _ : state) {
    const InfoDeVersion info;
    titre = titreFenetre("K306", info);
    benchmark::DoNotOptimize(titre);
  }
}
BENCHMARK(BM_WindowTitleFromVersionData)->Unit(benchmark::kMicrosecond);

// Both windows created in turn, in alternating order, each creation timed on this thread's CPU
// clock: the ratio stays meaningful when the load of the machine changes during the run, which
// shifts two benchmarks run one after the other. Argument: 1 to show and paint each window.
// Counters: CPU microseconds per creation of each window, and their ratio.
void BM_CreationRatioInterleaved(benchmark::State& state) {
  HorlogeFixe horloge;
  if (!PlanValable(state)) return;
  const bool affichee = state.range(0) != 0;
  UneCreation(affichee);
  UneCreationNue(affichee);
  TraiteEvenementsEnAttente();
  double fenetre = 0;
  double nue = 0;
  bool fenetreDAbord = true;
  for (auto _ : state) {
    const double t0 = SecondesCpu();
    if (fenetreDAbord) {
      UneCreation(affichee);
    } else {
      UneCreationNue(affichee);
    }
    const double t1 = SecondesCpu();
    if (fenetreDAbord) {
      UneCreationNue(affichee);
    } else {
      UneCreation(affichee);
    }
    const double t2 = SecondesCpu();
    fenetre += fenetreDAbord ? t1 - t0 : t2 - t1;
    nue += fenetreDAbord ? t2 - t1 : t1 - t0;
    fenetreDAbord = !fenetreDAbord;
    HorsMesure(state);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && nue > 0) {
    state.counters["window_us"] = 1e6 * fenetre / n;
    state.counters["bare_us"] = 1e6 * nue / n;
    state.counters["ratio"] = fenetre / nue;
  }
}
BENCHMARK(BM_CreationRatioInterleaved)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
