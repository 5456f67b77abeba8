// Program entry of calcul K306: the application object, its title, the window, the event loop.
#include "qt/mainwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <exception>
#include <memory>

namespace {

void showError(const QString& message) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
}

// Shows the window centred on its screen.
void showCentred(QWidget* window) {
  if (const QScreen* screen = window->screen()) {
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  window->show();
}

}  // namespace

int main(int argc, char* argv[]) {
  // The program takes no arguments of its own; Qt may still read its standard ones.
  QApplication application(argc, argv);
  std::unique_ptr<MainWindow> window;
  try {
    // The name of the running program and the caption of its error boxes. Not a display name:
    // on X11 that would be appended to the window's own caption.
    QApplication::setApplicationName(QStringLiteral("calcul K306"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.atelierohmique.CalculK306"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon32.png")));
    window = std::make_unique<MainWindow>();  // its Form1 runs the start-up sequence
    showCentred(window.get());
    QApplication::exec();
  } catch (const std::exception& e) {
    showError(QString::fromUtf8(e.what()));
  } catch (...) {
    showError(QStringLiteral("Unexpected error."));
  }
  window.reset();
  return 0;
}
