// Program entry of calcul K306: the application object, its title, the window, the event loop.
#include "app/UcalculK306.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <exception>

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
  try {
    // The name of the running program and the caption of its error boxes. Not a display name:
    // on X11 that would be appended to the window's own caption.
    QApplication::setApplicationName(QStringLiteral("calcul K306"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.atelierohmique.CalculK306"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon32.png")));
    new TForm1;  // the allocation names it Form1
    showCentred(Form1);
    QApplication::exec();
  } catch (const std::exception& e) {
    showError(QString::fromUtf8(e.what()));
  } catch (...) {
    showError(QStringLiteral("Unexpected error."));
  }
  delete Form1;
  return 0;
}
