// Test entry for widget tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("calcul K306"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
