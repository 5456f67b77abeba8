// Program entry of calcul K306 on Windows: the form, its Win32 window and the message loop.
#include "form/UcalculK306.h"
#include "win/mainwindow.h"

#include <windows.h>

#include <exception>
#include <memory>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  try {
    new TForm1;  // the allocation names it Form1
    std::unique_ptr<TForm1> form(Form1);
    win::MainWindow window(instance, *form);
    window.show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (window.handleKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
  } catch (const std::exception& e) {
    // The window could not open.
    win::showErrorBox(nullptr, e.what());
  } catch (...) {
    win::showErrorBox(nullptr, "Unexpected error.");
  }
  // The error has been shown; the program ends as it does when the window is closed.
  return 0;
}
