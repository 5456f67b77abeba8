// The Win32 window of TForm1: creation from the control table, DPI scaling, fonts and colours,
// and the controls' notifications turned into the models' entry points.
#include "win/mainwindow.h"

#include "form/actions.h"
#include "form/table.h"
#include "win/accessible.h"
#include "win/contrast.h"
#include "win/controlids.h"
#include "win/resources.h"
#include "win/utf16.h"

#include <windows.h>

// GDI+ draws the logo from its PNG; its headers use the min and max that NOMINMAX keeps out of
// windows.h, and need objidl.h first.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>

#include <gdiplus.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <stdexcept>
#include <utility>

namespace win {

using form::Kind;

namespace {

constexpr wchar_t kWindowClass[] = L"calculK306.TForm1";
constexpr wchar_t kApplicationClass[] = L"calculK306.TApplication";
constexpr COLORREF kSilverColour = RGB(192, 192, 192);
// The arrows of a spin edit take this much of its width, at 96 DPI.
constexpr int kUpDownWidth = 16;
// A combo box's list opens below its field, this high at 96 DPI.
constexpr int kDropDownHeight = 120;
// Resizable, with the system menu and both boxes; the controls keep their places.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The window's standard style bits for a control of the table.
DWORD tabStyle(const form::ControlSpec& spec) {
  // Each control its own group, so that arrow keys stay in the control that has the focus.
  // Siblings clipped: where two controls overlap, the later one stays above when the other paints.
  return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
         (form::isTabStop(spec) ? WS_TABSTOP | WS_GROUP : 0);
}

// The layout's silver fields belong to the ordinary scheme. Under a high-contrast scheme, or any
// scheme whose field text would not read on silver (white text), the fields take the scheme's
// own colours instead.
bool silverFields() {
  HIGHCONTRASTW highContrast{};
  highContrast.cbSize = sizeof highContrast;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0) &&
      (highContrast.dwFlags & HCF_HIGHCONTRASTON)) {
    return false;
  }
  return contrast(GetSysColor(COLOR_WINDOWTEXT), kSilverColour) >= 4.5;
}

}  // namespace

void showErrorBox(HWND owner, const std::string& message) {
  MessageBoxW(owner, utf16(message).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

// Shows the window's caption as its title, and its enabled state; the rest of the peer interface
// has nothing to show on a window. Until the window exists it keeps the caption, which the window
// is created with.
class MainWindow::FormPeer final : public form::Peer {
 public:
  void setWindow(HWND window) { window_ = window; }
  const std::wstring& caption() const { return caption_; }
  void showText(const std::string& text) override {
    caption_ = utf16(text);
    if (window_ == nullptr) return;
    ProgramWrite write;
    SetWindowTextW(window_, caption_.c_str());
  }
  void showEnabled(bool enabled) override {
    if (window_ != nullptr && (IsWindowEnabled(window_) != FALSE) != enabled) {
      EnableWindow(window_, enabled);
    }
  }

 private:
  HWND window_ = nullptr;
  std::wstring caption_;
};

namespace {

ULONG_PTR gdiplusToken = 0;
IStream* logoStream = nullptr;

// The logo from the program's resources, or nullptr.
Gdiplus::Bitmap* loadLogo(HINSTANCE instance) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(kLogoResource), RT_RCDATA);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return nullptr;
  // GDI+ decodes from the stream when it draws: the stream lives as long as the picture.
  logoStream = SHCreateMemStream(static_cast<const BYTE*>(data), SizeofResource(instance, found));
  if (logoStream == nullptr) return nullptr;
  Gdiplus::Bitmap* logo = Gdiplus::Bitmap::FromStream(logoStream);
  if (logo != nullptr && logo->GetLastStatus() != Gdiplus::Ok) {
    delete logo;
    return nullptr;
  }
  return logo;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : errorHandler_([this](const std::string& message) { showErrorBox(window_, message); }),
      form_(std::make_unique<TForm1>()),
      instance_(instance) {
  Gdiplus::GdiplusStartupInput startup;
  Gdiplus::GdiplusStartup(&gdiplusToken, &startup, nullptr);
  logo_.reset(loadLogo(instance_));

  HICON icon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  HICON smallIcon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  createApplicationWindow(icon, smallIcon);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance_;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("RegisterClassEx failed.");
  }

  // The models show their state to their peers now, the start-up sequence having run: each
  // control's window is then created showing it, and written again only when it changes.
  formPeer_ = std::make_unique<FormPeer>();
  form_->attach(formPeer_.get());
  for (const form::ControlSpec& spec : form::kControls) {
    peers_.push_back(std::make_unique<ControlPeer>(spec));
    form_->controls()[form::rowOf(spec)]->attach(peers_.back().get());
  }

  // Created hidden at its size for 96 DPI; once it knows the DPI of its monitor it takes its size.
  window_ = CreateWindowExW(0, kWindowClass, formPeer_->caption().c_str(), kWindowStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, form::kClientWidth, form::kClientHeight,
                            application_, nullptr, instance_, this);
  if (window_ == nullptr) throw std::runtime_error("CreateWindowEx failed.");
  formPeer_->setWindow(window_);
  dpi_ = GetDpiForWindow(window_);
  silver_ = CreateSolidBrush(kSilverColour);
  measure_ = CreateCompatibleDC(nullptr);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, instance_, nullptr);
  createFonts();
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  createControls();
}

MainWindow::~MainWindow() {
  for (TControl* control : form_->controls()) control->attach(nullptr);
  form_->attach(nullptr);
  if (window_ != nullptr) DestroyWindow(window_);
  if (application_ != nullptr) DestroyWindow(application_);
  for (HFONT font : {font_, boldFont_, largeBoldFont_}) DeleteObject(font);
  DeleteObject(silver_);
  if (measure_ != nullptr) DeleteDC(measure_);
  logo_.reset();
  if (logoStream != nullptr) logoStream->Release();
  logoStream = nullptr;
  Gdiplus::GdiplusShutdown(gdiplusToken);
}

void MainWindow::createApplicationWindow(HICON icon, HICON smallIcon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = applicationProcedure;
  windowClass.hInstance = instance_;
  windowClass.lpszClassName = kApplicationClass;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("RegisterClassEx failed.");
  }
  // Of no size, so that nothing of it shows but its taskbar button; shown with the main window.
  application_ = CreateWindowExW(0, kApplicationClass, kApplicationTitle,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                 nullptr, nullptr, instance_, this);
  if (application_ == nullptr) throw std::runtime_error("CreateWindowEx failed.");
  // The taskbar asks the window for its icons before its class.
  SendMessageW(application_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(application_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

LRESULT CALLBACK MainWindow::applicationProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handleApplication(message, wParam, lParam);
}

LRESULT MainWindow::handleApplication(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Activated from its taskbar button or Alt+Tab: the main window takes over.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(application_) && IsWindowVisible(window_) &&
          IsWindowEnabled(window_)) {
        SetActiveWindow(window_);
      }
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          minimise();
          return 0;
        case SC_RESTORE:
          restore();
          return 0;
        case SC_CLOSE:
          PostMessageW(window_, WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    case WM_CLOSE:
      PostMessageW(window_, WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(application_, message, wParam, lParam);
}

void MainWindow::minimise() {
  ShowWindow(window_, SW_HIDE);
  ShowWindow(application_, SW_MINIMIZE);
}

void MainWindow::restore() {
  ShowWindow(application_, SW_RESTORE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

int MainWindow::scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

void MainWindow::createFonts() {
  // The face of the system's message font at this DPI, at the sizes the layout was drawn for.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_);
  LOGFONTW face = metrics.lfMessageFont;
  face.lfWidth = 0;
  const auto make = [&](int pixels, LONG weight) {
    LOGFONTW font = face;
    font.lfHeight = -scaled(pixels);
    font.lfWeight = weight;
    return CreateFontIndirectW(&font);
  };
  for (HFONT font : {font_, boldFont_, largeBoldFont_}) DeleteObject(font);
  font_ = make(form::kFontPixels, FW_NORMAL);
  boldFont_ = make(form::kFontPixels, FW_BOLD);
  largeBoldFont_ = make(form::kLargeFontPixels, FW_BOLD);
}

namespace {

// The window class and styles of a control of the table's kind.
struct NativeKind {
  const wchar_t* windowClass = WC_STATICW;
  DWORD style = 0;
  DWORD extended = 0;
};

NativeKind nativeKindOf(const form::ControlSpec& spec) {
  switch (spec.kind) {
    case Kind::Form:
    case Kind::Label:
      return {WC_STATICW, static_cast<DWORD>(SS_NOPREFIX |
                                             ((spec.look & form::kCentred) ? SS_CENTER : SS_LEFT) |
                                             ((spec.look & form::kShowsHint) ? SS_NOTIFY : 0))};
    case Kind::Image:
      return {WC_STATICW, SS_OWNERDRAW};
    case Kind::Button:
      return {WC_BUTTONW, BS_PUSHBUTTON};
    case Kind::CheckBox:
      return {WC_BUTTONW, BS_AUTOCHECKBOX};
    case Kind::Edit:
    case Kind::SpinEdit:
      return {
          WC_EDITW,
          static_cast<DWORD>(ES_AUTOHSCROLL | ((spec.look & form::kReadOnly) ? ES_READONLY : 0)),
          WS_EX_CLIENTEDGE};
    case Kind::ComboBox:
      return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL};
    case Kind::ScrollBar:
      return {WC_SCROLLBARW, SBS_HORZ};
    case Kind::ProgressBar:
      return {PROGRESS_CLASSW};
  }
  return {};
}

// The rows in the order their windows are made, which is their order among the window's children
// (each new child goes below the ones made before it, and the Tab key follows that order): the
// table's order, with each control that overlaps an earlier one just before it, so that it lies
// above (the used-memory bar over the scroll bar), and each label that names a field just before
// that field, where a screen reader looks for a field's name. Labels and the overlapping bar take
// no focus: the tab order stays the table's.
std::vector<std::size_t> creationOrder() {
  std::vector<std::size_t> order;
  for (std::size_t row = 0; row < form::kControls.size(); ++row) order.push_back(row);
  const auto moveBefore = [&](std::size_t moved, std::size_t before) {
    order.erase(std::find(order.begin(), order.end(), moved));
    order.insert(std::find(order.begin(), order.end(), before), moved);
  };
  for (std::size_t later = 1; later < form::kControls.size(); ++later) {
    const form::Rect& top = form::kControls[later].rect;
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      const form::Rect& below = form::kControls[earlier].rect;
      const bool overlap = top.left < below.left + below.width &&
                           below.left < top.left + top.width &&
                           top.top < below.top + below.height && below.top < top.top + top.height;
      if (overlap) moveBefore(later, earlier);
    }
  }
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.labelledBy.empty()) continue;
    moveBefore(form::rowOf(*form::findControl(spec.labelledBy)), form::rowOf(spec));
  }
  return order;
}

// Whether the system finds the control's name by itself, the one the table gives: a caption that
// is the control's name, or a field named by the label just before it. The other controls are
// given theirs (see win/accessible.h).
bool systemNames(const form::ControlSpec& spec) {
  switch (spec.kind) {
    case Kind::Label:
    case Kind::Button:
    case Kind::CheckBox:
      return !spec.fixedName;
    case Kind::Edit:
    case Kind::SpinEdit:
      return !spec.labelledBy.empty();
    default:
      return false;
  }
}

}  // namespace

void MainWindow::createControls() {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES;
  InitCommonControlsEx(&classes);

  ProgramWrite write;
  for (const std::size_t row : creationOrder()) {
    const form::ControlSpec& spec = form::kControls[row];
    ControlPeer& peer = *peers_[row];
    const int id = kFirstControlId + static_cast<int>(row);
    const NativeKind native = nativeKindOf(spec);
    const ControlLook look = lookOf(spec);
    // Made where it belongs at the window's DPI, showing its model's text, so that nothing moves
    // or is written again afterwards. A combo box's field shows its selected item.
    Placement place = placement(spec);
    if (spec.look & form::kAutoSize) {
      place.width = textWidth(measure_, look.font, peer.initialText());
    }
    const std::wstring text = spec.kind == Kind::ComboBox ? std::wstring() : peer.initialText();
    HWND child = CreateWindowExW(
        native.extended, native.windowClass, text.c_str(), tabStyle(spec) | native.style,
        place.left, place.top, place.width, place.height, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    peer.adopt(child, tooltip_, look);
    if (spec.kind == Kind::SpinEdit) peer.adoptArrows(createArrows(child, id, place));
    if (!systemNames(spec)) {
      serveAccessibleName(child, nameOf(spec));
      // A combo box's field, where its focus is, says the box's name too.
      if (peer.field() != child) serveAccessibleName(peer.field(), nameOf(spec));
    }
  }
  namesLanguage_ = form_->textsLanguage();
}

AccessibleName MainWindow::nameOf(const form::ControlSpec& spec) const {
  return [this, &spec] {
    return utf16(std::string(form::accessibleName(spec, form_->textsLanguage())));
  };
}

void MainWindow::announceNewNames() {
  const lang::Language language = form_->textsLanguage();
  if (language == namesLanguage_) return;
  // The names that the new language changes, each said once, in the order of the tab key.
  for (const auto& peer : peers_) {
    const form::ControlSpec& spec = peer->spec();
    if (form::accessibleName(spec, language) == form::accessibleName(spec, namesLanguage_)) {
      continue;
    }
    announceNameChange(peer->window());
    if (peer->field() != peer->window()) announceNameChange(peer->field());
  }
  namesLanguage_ = language;
}

HWND MainWindow::createArrows(HWND field, int id, const Placement& place) {
  // Arrows that report each press and change nothing themselves: the model steps the value.
  HWND upDown = CreateWindowExW(
      0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
      place.left + place.width, place.top, place.arrowsWidth, place.height, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + kUpDownOffset)), instance_, nullptr);
  SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  // Taking a buddy may give the arrows the system's width at 96 DPI: they get theirs back.
  RECT arrows{};
  GetWindowRect(upDown, &arrows);
  if (arrows.right - arrows.left != place.arrowsWidth ||
      arrows.bottom - arrows.top != place.height) {
    SetWindowPos(upDown, nullptr, place.left + place.width, place.top, place.arrowsWidth,
                 place.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageW(upDown, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
  return upDown;
}

MainWindow::Placement MainWindow::placement(const form::ControlSpec& spec) const {
  Placement place{scaled(spec.rect.left), scaled(spec.rect.top), scaled(spec.rect.width),
                  scaled(spec.rect.height), 0};
  if (spec.kind == Kind::SpinEdit) {
    place.arrowsWidth = scaled(kUpDownWidth);
    place.width -= place.arrowsWidth;
  }
  // A combo box's window holds its list below the field.
  if (spec.kind == Kind::ComboBox) place.height += scaled(kDropDownHeight);
  return place;
}

ControlLook MainWindow::lookOf(const form::ControlSpec& spec) const {
  ControlLook look;
  look.font = (spec.look & form::kLargeBold) ? largeBoldFont_
              : (spec.look & form::kBold)    ? boldFont_
                                             : font_;
  // Narrow margins in fields: the layout's fields were drawn for texts that just fit.
  if (spec.kind == Kind::Edit || spec.kind == Kind::SpinEdit) look.margin = scaled(1);
  // A combo box's field as high as the table says.
  if (spec.kind == Kind::ComboBox) look.fieldHeight = scaled(spec.rect.height) - scaled(6);
  look.dpi = dpi_;
  look.measure = measure_;
  return look;
}

void MainWindow::layOut() {
  for (const auto& peer : peers_) {
    peer->setLook(lookOf(peer->spec()));
    const Placement place = placement(peer->spec());
    if (peer->upDown() != nullptr) {
      SetWindowPos(peer->upDown(), nullptr, place.left + place.width, place.top, place.arrowsWidth,
                   place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(peer->window(), nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    peer->fitWidth();
  }
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::show(int showCommand) {
  RECT frame{0, 0, scaled(form::kClientWidth), scaled(form::kClientHeight)};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi_);
  const int width = static_cast<int>(frame.right - frame.left);
  const int height = static_cast<int>(frame.bottom - frame.top);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const int areaWidth = static_cast<int>(area.right - area.left);
  const int areaHeight = static_cast<int>(area.bottom - area.top);
  const int left = static_cast<int>(area.left) + std::max(0, (areaWidth - width) / 2);
  const int top = static_cast<int>(area.top) + std::max(0, (areaHeight - height) / 2);
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The taskbar button first, where the window will be; a minimised start minimises it.
  SetWindowPos(application_, nullptr, left + width / 2, top + height / 2, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
      showCommand == SW_SHOWMINNOACTIVE) {
    ShowWindow(application_, SW_SHOWMINNOACTIVE);
    return;
  }
  ShowWindow(application_, SW_SHOWNOACTIVATE);
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

template <class Model>
Model* MainWindow::modelAt(int row, Kind kind) const {
  if (row < 0 || form::kControls[static_cast<std::size_t>(row)].kind != kind) return nullptr;
  return static_cast<Model*>(form_->controls()[static_cast<std::size_t>(row)]);
}

unsigned MainWindow::lookAt(int row) {
  return row >= 0 ? form::kControls[static_cast<std::size_t>(row)].look : form::kPlain;
}

bool MainWindow::handleKeys(MSG& message) {
  if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
    for (const auto& peer : peers_) {
      if (!peer->hasTool(message.hwnd) || !(peer->spec().look & form::kShowsHint)) continue;
      SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
      break;
    }
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      GetParent(message.hwnd) == window_) {
    const int row = controlRow(GetDlgCtrlID(message.hwnd));
    if (row >= 0) {
      TControl& control = *form_->controls()[static_cast<std::size_t>(row)];
      if (form::deliver(control, form::Action::EndEditing) ||
          form::deliver(control, form::Action::Press)) {
        return true;
      }
    }
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

int MainWindow::rowOf(HWND child) const {
  for (HWND window = child; window != nullptr && window != window_; window = GetParent(window)) {
    if (GetParent(window) == window_) return controlRow(GetDlgCtrlID(window));
  }
  return -1;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (lParam != 0) onScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return onColour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      drawLogo(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // A new colour scheme (or high contrast turned on or off): the common controls hear of it,
      // and every control is drawn again in it.
      for (const auto& peer : peers_) SendMessageW(peer->window(), message, wParam, lParam);
      RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        minimise();
        return 0;
      }
      break;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      // Like a dialog: the control that had the focus gets it back with the window.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else {
        HWND focus = (lastFocus_ != nullptr && IsChild(window_, lastFocus_))
                         ? lastFocus_
                         : GetNextDlgTabItem(window_, nullptr, FALSE);
        if (focus != nullptr) SetFocus(focus);
      }
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::onCommand(int id, int code) {
  if (ProgramWrite::inProgress()) return;
  const int row = controlRow(id);
  if (row < 0 || id != kFirstControlId + row) return;
  TControl& control = *form_->controls()[static_cast<std::size_t>(row)];
  HWND window = peers_[static_cast<std::size_t>(row)]->window();
  switch (code) {
    case BN_CLICKED:
      // A check box has toggled by the time it says so; a button is pressed.
      if (control.kind() == Kind::CheckBox) {
        form::deliver(control, form::Action::Toggle, {},
                      SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
      } else {
        form::deliver(control, form::Action::Press);
      }
      break;
    case EN_CHANGE:
      if (control.kind() == Kind::SpinEdit && !TCSpinEdit::acceptsTyping(windowText(window))) {
        refuseTyping(window, static_cast<TCSpinEdit&>(control));
      } else {
        form::deliver(control, form::Action::Edit, windowText(window));
      }
      break;
    case EN_KILLFOCUS:
      form::deliver(control, form::Action::EndEditing);
      break;
    case CBN_SELCHANGE:
      form::deliver(control, form::Action::Pick, {},
                    static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)));
      break;
    case CBN_EDITCHANGE:
      form::deliver(control, form::Action::Edit, windowText(window));
      break;
    default:
      break;
  }
  // The language box's pick or typed name may have put the window in another language.
  announceNewNames();
}

void MainWindow::refuseTyping(HWND field, const TCSpinEdit& spin) {
  // The keystroke is undone: the field shows the text it had, the caret where the keystroke was.
  DWORD caret = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  const std::wstring before = utf16(spin.Text());
  const DWORD typedLength = static_cast<DWORD>(GetWindowTextLengthW(field));
  const DWORD back =
      typedLength > before.size() ? typedLength - static_cast<DWORD>(before.size()) : 0;
  {
    ProgramWrite write;
    SetWindowTextW(field, before.c_str());
  }
  const DWORD at = caret >= back ? caret - back : 0;
  SendMessageW(field, EM_SETSEL, at, at);
  MessageBeep(MB_OK);
}

void MainWindow::onScroll(HWND bar, int request, int thumb) {
  if (ProgramWrite::inProgress()) return;
  const int row = rowOf(bar);
  if (row < 0) return;
  TControl& control = *form_->controls()[static_cast<std::size_t>(row)];
  switch (request) {
    case SB_LINELEFT:
    case SB_LINERIGHT:
      form::deliver(control, form::Action::Step, {}, request == SB_LINERIGHT ? 1 : -1);
      break;
    case SB_PAGELEFT:
    case SB_PAGERIGHT:
      form::deliver(control, form::Action::Page, {}, request == SB_PAGERIGHT ? 1 : -1);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      form::deliver(control, form::Action::Move, {}, thumb);
      break;
    case SB_LEFT:
    case SB_RIGHT:
      form::deliver(control, form::Action::Move, {},
                    request == SB_RIGHT ? TScrollBar::Max : TScrollBar::Min);
      break;
    default:
      return;
  }
  // A Win32 scroll bar moves its thumb only when told: it shows where the model now is.
  ProgramWrite write;
  SetScrollPos(bar, SB_CTL, static_cast<TScrollBar&>(control).Position(), TRUE);
}

LRESULT MainWindow::onNotify(const NMHDR& header) {
  if (header.code != UDN_DELTAPOS || ProgramWrite::inProgress()) return 0;
  auto* spin = modelAt<TCSpinEdit>(controlRow(static_cast<int>(header.idFrom)), Kind::SpinEdit);
  if (spin == nullptr) return 0;
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  form::deliver(*spin, form::Action::Step, {}, change.iDelta > 0 ? 1 : -1);
  return TRUE;  // the arrows' own position stays: the model wrote the new value
}

LRESULT MainWindow::onColour(UINT message, HDC dc, HWND child) {
  // Text and background both from the scheme (or silver and the scheme's field text), so that a
  // scheme of light text on a dark face reads as well as the ordinary one.
  if ((lookAt(rowOf(child)) & form::kSilver) && silverFields()) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, kSilverColour);
    return reinterpret_cast<LRESULT>(silver_);
  }
  // Labels, check boxes and read-only fields on the dialog's face; fields the user types in on
  // the window colour.
  const bool face = message == WM_CTLCOLORSTATIC;
  const int text = face ? COLOR_BTNTEXT : COLOR_WINDOWTEXT;
  const int background = face ? COLOR_BTNFACE : COLOR_WINDOW;
  SetTextColor(dc, GetSysColor(text));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void MainWindow::drawLogo(const DRAWITEMSTRUCT& item) const {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (!logo_) return;
  // At its own size at 96 DPI, from the top-left corner, scaled smoothly above.
  Gdiplus::Graphics graphics(item.hDC);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.DrawImage(logo_.get(), 0, 0, scaled(static_cast<int>(logo_->GetWidth())),
                     scaled(static_cast<int>(logo_->GetHeight())));
}

void MainWindow::onDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  createFonts();
  layOut();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win
