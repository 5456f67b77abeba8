// A bare Win32 program holding the same native controls as calcul-k306.exe: the same window
// classes, styles, rectangles scaled to the DPI, fonts, texts, items, icon, logo and manifest,
// but no form, no control model, no handler and no start-up sequence. Its start is the floor
// against which the window's start is measured (first_paint.cpp).
#include "form/table.h"
#include "lang/texts.h"
#include "win/controlids.h"
#include "win/utf16.h"

#include <windows.h>

// GDI+'s headers use the min and max that NOMINMAX keeps out of windows.h, and need objidl.h.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>

#include <gdiplus.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <string>

namespace {

using form::Kind;
using win::utf16;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
UINT dpi = USER_DEFAULT_SCREEN_DPI;
Gdiplus::Bitmap* logo = nullptr;
HBRUSH silver = nullptr;

int scaled(int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// The text the window shows in a control once it has opened, or one as long.
std::wstring textOf(const form::ControlSpec& spec) {
  if (spec.text) return utf16(lang::translation(*spec.text, lang::Language::English));
  switch (spec.kind) {
    case Kind::CheckBox:
      return utf16(std::string(spec.name.substr(2)));
    case Kind::Edit:
      return L"12Days+03:14:04";
    case Kind::SpinEdit:
      return L"50";
    case Kind::ComboBox:
      return L"Three-phase 4 wire";
    default:
      return spec.fixedName ? utf16(lang::translation(*spec.fixedName, lang::Language::English))
                            : L"";
  }
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(
          message == WM_CTLCOLOREDIT ? silver : GetSysColorBrush(COLOR_BTNFACE));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
      if (logo != nullptr) {
        Gdiplus::Graphics graphics(item.hDC);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.DrawImage(logo, 0, 0, scaled(static_cast<int>(logo->GetWidth())),
                           scaled(static_cast<int>(logo->GetHeight())));
      }
      return TRUE;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  Gdiplus::GdiplusStartupInput startup;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &startup, nullptr);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(101), RT_RCDATA);
  IStream* stream =
      SHCreateMemStream(static_cast<const BYTE*>(LockResource(LoadResource(instance, found))),
                        SizeofResource(instance, found));
  logo = Gdiplus::Bitmap::FromStream(stream);
  silver = CreateSolidBrush(RGB(192, 192, 192));

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"bareWindow";
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  RegisterClassExW(&windowClass);
  HWND window =
      CreateWindowExW(0, L"bareWindow", L"bare window", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      form::kClientWidth, form::kClientHeight, nullptr, nullptr, instance, nullptr);
  dpi = GetDpiForWindow(window);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                                 nullptr, instance, nullptr);

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  LOGFONTW face = metrics.lfMessageFont;
  face.lfHeight = -scaled(form::kFontPixels);
  HFONT font = CreateFontIndirectW(&face);
  face.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectW(&face);
  face.lfHeight = -scaled(form::kLargeFontPixels);
  HFONT large = CreateFontIndirectW(&face);

  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                                   ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& spec = form::kControls[row];
    const int id = win::kFirstControlId + static_cast<int>(row);
    const wchar_t* windowClassName = WC_STATICW;
    DWORD style = WS_CHILD | WS_VISIBLE | (form::isTabStop(spec) ? WS_TABSTOP | WS_GROUP : 0);
    DWORD extended = 0;
    int width = scaled(spec.rect.width);
    int height = scaled(spec.rect.height);
    switch (spec.kind) {
      case Kind::Form:
      case Kind::Label:
        style |= SS_NOPREFIX | SS_CENTER;
        break;
      case Kind::Image:
        style |= SS_OWNERDRAW;
        break;
      case Kind::Button:
        windowClassName = WC_BUTTONW;
        break;
      case Kind::CheckBox:
        windowClassName = WC_BUTTONW;
        style |= BS_AUTOCHECKBOX;
        break;
      case Kind::Edit:
      case Kind::SpinEdit:
        windowClassName = WC_EDITW;
        style |= ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        break;
      case Kind::ComboBox:
        windowClassName = WC_COMBOBOXW;
        style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
        height += scaled(120);
        break;
      case Kind::ScrollBar:
        windowClassName = WC_SCROLLBARW;
        break;
      case Kind::ProgressBar:
        windowClassName = PROGRESS_CLASSW;
        break;
    }
    if (spec.kind == Kind::SpinEdit) width -= scaled(16);
    HWND child =
        CreateWindowExW(extended, windowClassName, textOf(spec).c_str(), style,
                        scaled(spec.rect.left), scaled(spec.rect.top), width, height, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>((spec.look & form::kLargeBold) ? large
                                          : (spec.look & form::kBold)    ? bold
                                                                         : font),
                 FALSE);
    if (spec.kind == Kind::SpinEdit) {
      HWND upDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                    WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                    scaled(spec.rect.left) + width, scaled(spec.rect.top),
                                    scaled(16), height, window, nullptr, instance, nullptr);
      SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(child), 0);
    }
    if (spec.kind == Kind::ComboBox) {
      const wchar_t* items[] = {L"Single-phase", L"Two-phase", L"Three-phase 3 wire",
                                L"Three-phase 4 wire"};
      for (const wchar_t* item : items) {
        SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      SendMessageW(child, CB_SETCURSEL, 3, 0);
    }
    if (spec.look & form::kShowsHint) {
      TOOLINFOW info{};
      info.cbSize = sizeof info;
      info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      info.hwnd = window;
      info.uId = reinterpret_cast<UINT_PTR>(child);
      info.lpszText = const_cast<wchar_t*>(L"language");
      SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
  }
  RECT frame{0, 0, scaled(form::kClientWidth), scaled(form::kClientHeight)};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  delete logo;
  stream->Release();
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
