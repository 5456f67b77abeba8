// The bare window as a program of its own, started as calcul-k306 is: the same application
// object, names and icon, the bare window (bench/bare_window.h) centred on the screen and shown,
// then the event loop until the window is closed. The floor of the whole process, from its start
// to its first frame, that bench/first_frame.cpp times calcul-k306 against.
#include "bench/bare_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("calcul K306"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.atelierohmique.CalculK306"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon32.png")));
  // The caption the window's version data gives, and dates of the length the window shows.
  const std::unique_ptr<QWidget> window(
      bare::buildWindow({QStringLiteral("K306 calcul Atelier Ohmique version " K306_VERSION),
                         QString::fromLatin1(opening::kStartAtTestClock),
                         QString::fromLatin1(opening::kEndAtTestClock)}));
  if (const QScreen* screen = window->screen()) {
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  window->show();
  QApplication::exec();
  return 0;
}
