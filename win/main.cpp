// Program entry of calcul K306 on Windows: the error box, the form, its Win32 window and the
// message loop.
#include "form/UcalculK306.h"
#include "win/mainwindow.h"
#include "win/utf16.h"

#include <windows.h>

#include <exception>
#include <memory>

namespace {

// The caption of the program's error boxes.
constexpr wchar_t kApplicationTitle[] = L"calcul K306";

HWND errorOwner = nullptr;

void showError(const std::string& message) {
  MessageBoxW(errorOwner, win::utf16(message).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // An exception that no handler catches shows in the standard error box; the program goes on.
  form::replaceErrorHandler(showError);
  int status = 0;
  try {
    new TForm1;  // the allocation names it Form1
    std::unique_ptr<TForm1> form(Form1);
    win::MainWindow window(instance, *form);
    errorOwner = window.handle();
    window.show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (window.handleKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    errorOwner = nullptr;
    status = static_cast<int>(message.wParam);
  } catch (const std::exception& e) {
    showError(e.what());
    status = 1;
  } catch (...) {
    showError("Unexpected error.");
    status = 1;
  }
  return status;
}
