// Entry of the benchmark program: the application object the window needs (on Qt's offscreen
// platform unless another one is asked for), then every benchmark Google Benchmark selects.
#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt takes its own options out of argv first; Google Benchmark then reads what is left.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("calcul K306"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
