// Program entry of calcul K306 on Windows: the form, its Win32 window and the message loop.
#include "win/mainwindow.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  try {
    win::MainWindow window(instance);  // its Form1 runs the start-up sequence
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
