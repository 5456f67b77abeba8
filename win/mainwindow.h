// The Win32 window of TForm1: a top-level window holding the controls of the form's table as
// native child windows, scaled from 96 DPI to the DPI of its monitor, in the system's message
// font. It shows the models through their peers and turns the controls' notifications into the
// models' entry points.
#pragma once

#include "form/UcalculK306.h"
#include "win/accessible.h"
#include "win/controlpeer.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

namespace win {

// The caption of the program's error boxes: the application's title.
inline constexpr wchar_t kApplicationTitle[] = L"calcul K306";

// Shows `message` in the standard error box, owned by `owner` (may be null).
void showErrorBox(HWND owner, const std::string& message);

// The window is owned by a window of the application's own, captioned with the application's
// title: Windows gives the taskbar button (and Alt+Tab, Task Manager's name) to that one, a
// window of no size that hands activation on to the main window, and the main window keeps its
// caption. Minimising the main window minimises the application; restoring it brings it back.
class MainWindow {
 public:
  // Creates Form1, whose start-up sequence runs first, then the window, hidden, with a control per
  // row of the table attached to its model. While the window exists, an exception that no handler
  // catches shows in the standard error box over it, and the program goes on.
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  TForm1& form() const { return *form_; }
  // The window that carries the taskbar button.
  HWND application() const { return application_; }
  // Centres the window on its monitor's work area and shows it.
  void show(int showCommand);
  // Handles the keys a window of controls handles itself: Enter on a spin edit or a button, Tab
  // and Shift+Tab through the tab order, and hands the pointer's messages over the controls that
  // show a hint to their tooltip. True when the message needs nothing more.
  bool handleKeys(MSG& message);

 private:
  class FormPeer;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
  LRESULT handleApplication(UINT message, WPARAM wParam, LPARAM lParam);
  void createApplicationWindow(HICON icon, HICON smallIcon);
  void minimise();
  void restore();
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  // Where a control goes at the window's DPI: its window, and a spin edit's arrows to its right.
  struct Placement {
    int left;
    int top;
    int width;
    int height;
    int arrowsWidth;
  };
  Placement placement(const form::ControlSpec& spec) const;
  // The control's font, and the margins and field height its kind needs, at the window's DPI.
  ControlLook lookOf(const form::ControlSpec& spec) const;
  // Each control's window, made showing its model's state.
  void createControls();
  // A spin field's up-down arrows, to its right.
  HWND createArrows(HWND field, int id, const Placement& place);
  // The control's name for a screen reader, in the language the window shows when it is read.
  AccessibleName nameOf(const form::ControlSpec& spec) const;
  // After a user's action: tells screen readers of the names a new language has changed.
  void announceNewNames();
  void createFonts();
  // Puts every control in its place again, for a new DPI.
  void layOut();
  int scaled(int pixels) const;

  // The row of the control a child window belongs to (a combo box's field included), or -1.
  int rowOf(HWND child) const;
  // The model of the control in `row` when it is of that kind; nullptr for no row (-1) or
  // another kind.
  template <class Model>
  Model* modelAt(int row, form::Kind kind) const;
  // The look of the control in `row`; none for no row (-1).
  static unsigned lookAt(int row);
  // Each notification of a control, as the user's action on its model.
  void onCommand(int id, int code);
  // Undoes a keystroke that left in a spin field what its model does not accept as typing.
  void refuseTyping(HWND field, const TCSpinEdit& spin);
  void onScroll(HWND bar, int request, int thumb);
  LRESULT onNotify(const NMHDR& header);
  LRESULT onColour(UINT message, HDC dc, HWND child);
  void drawLogo(const DRAWITEMSTRUCT& item) const;
  void onDpiChanged(UINT dpi, const RECT& suggested);

  form::ScopedErrorHandler errorHandler_;
  std::unique_ptr<TForm1> form_;
  HINSTANCE instance_;
  HWND application_ = nullptr;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND lastFocus_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  lang::Language namesLanguage_ = lang::Language::English;  // of the names last announced
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HFONT largeBoldFont_ = nullptr;
  HDC measure_ = nullptr;  // measures texts in the controls' fonts
  HBRUSH silver_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> logo_;
  std::unique_ptr<FormPeer> formPeer_;
  std::vector<std::unique_ptr<ControlPeer>> peers_;  // in the order of form::kControls
};

}  // namespace win
