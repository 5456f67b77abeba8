// A bare Win32 program showing what calcul-k306.exe shows once it has opened: the same native
// controls in the same order, with the same window classes, styles, identifiers, rectangles at the
// display's DPI, fonts, margins, texts, items, ticks and positions, the same colours, logo, icon,
// title and manifest, and the keyboard focus on the first tab stop. It has no form, no control
// model, no handler and no start-up sequence: its texts are those of the opening state in
// English, written in once. Its start is the floor the window's start is measured against
// (first_paint.cpp, requests.py); tests/test_win_window.cpp checks it against the real window,
// control by control and pixel by pixel.
#include "calc/capacity.h"
#include "calc/choices.h"
#include "form/table.h"
#include "lang/language.h"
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

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using form::Kind;
using win::utf16;

// The same style creates the window and sizes its frame in AdjustWindowRectExForDpi; the two must
// match, or the client area comes out the wrong size.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
// One colour serves both as the text background and as the brush the control-colour messages
// return, so text cells and control fill agree.
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr lang::Language kEnglish = lang::Language::English;
// The recording time the window opens on, in seconds, and the figures of its fields.
constexpr long long kOpeningSeconds = 1048444;
// A fixed text for the control whose spec name equals name; textOf checks these before the dates
// and design texts.
struct Figure {
  std::string_view name;
  const wchar_t* text;
};
constexpr Figure kFigures[] = {
    {"eType", L"K306"},       {"eNbTrans", L"50"},
    {"eNbEcrans", L"12"},     {"eNbAlarmes", L"4096"},
    {"csPINeHarm1low", L"0"}, {"csPINeHarm1high", L"50"},
    {"csPINeHarm2low", L"0"}, {"csPINeHarm2high", L"50"},
    {"csPINePeriode", L"1"},  {"eDuree", L"12Days+03:14:04"},
};

// It stays 96 until wWinMain reads the window's DPI, so scaled() returns its argument unchanged
// before that point.
UINT dpi = USER_DEFAULT_SCREEN_DPI;
Gdiplus::Bitmap* logo = nullptr;
HBRUSH silver = nullptr;

// MulDiv rounds to the nearest pixel: at 120 DPI, scaled(16) is 20; at 144 DPI it is 24.
int scaled(int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// A local time as the window writes it in English: month first, two-digit year.
std::wstring dateText(const SYSTEMTIME& t) {
  wchar_t text[32];
  // The year keeps only its last two digits, and each field is padded to two; the 17 characters
  // and terminator fit the 32-wide buffer.
  std::swprintf(text, 32, L"%02u/%02u/%02u %02u:%02u:%02u", t.wMonth, t.wDay, t.wYear % 100,
                t.wHour, t.wMinute, t.wSecond);
  return text;
}

// The start the window opens on, the clock's time, and the end the opening recording reaches.
std::wstring startText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return dateText(now);
}
// The sum is done in FILETIME ticks rather than on the SYSTEMTIME fields, so the system carries
// the seconds over into minutes, days, months and years.
std::wstring endText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME time{};
  SystemTimeToFileTime(&now, &time);
  ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
  // FILETIME counts 100-nanosecond ticks, hence 10000000 per second.
  ticks.QuadPart += kOpeningSeconds * 10000000ULL;
  time = {ticks.LowPart, ticks.HighPart};
  SYSTEMTIME end{};
  FileTimeToSystemTime(&time, &end);
  return dateText(end);
}

// The text the window shows in a control once it has opened.
std::wstring textOf(const form::ControlSpec& spec) {
  // Sources are tried in this order: a translated text, a quantity caption, a fixed figure, the
  // two dates, then the design text for check boxes and labels. Any other control starts empty.
  if (spec.text) return utf16(lang::translation(*spec.text, kEnglish));
  if (spec.quantity) return utf16(std::string(calc::quantityCaption(*spec.quantity)));
  for (const Figure& figure : kFigures) {
    if (figure.name == spec.name) return figure.text;
  }
  if (spec.name == "EDateDebut") return startText();
  if (spec.name == "eDateFin") return endText();
  if (spec.kind == Kind::CheckBox || spec.kind == Kind::Label) {
    return utf16(std::string(spec.designText));
  }
  return L"";
}

// A combo box's items, and the one selected.
std::vector<std::wstring> itemsOf(const form::ControlSpec& spec, int& selected) {
  std::vector<std::wstring> items;
  // Any combo box other than cbLangue and cbCABLAGE gets the firmware items.
  if (spec.name == "cbLangue") {
    for (const lang::LanguageData& language : lang::kLanguages) {
      items.push_back(utf16(std::string(language.ownName)));
    }
    selected = calc::kLanguageChoices.startItem;
  } else if (spec.name == "cbCABLAGE") {
    for (const lang::TextId item : lang::kWiringItems) {
      items.push_back(utf16(lang::translation(item, kEnglish)));
    }
    selected = calc::kWiringChoices.startItem;
  } else {
    for (const lang::TextId item : lang::kFirmwareItems) {
      items.push_back(utf16(lang::translation(item, kEnglish)));
    }
    selected = calc::kFirmwareChoices.startItem;
  }
  return items;
}

// The rows in the order of the window's children: each label that names a field just before it,
// and the used-memory bar just before the scroll bar it lies over.
std::vector<std::size_t> childOrder() {
  // Walks kControls once and skips each label that names a field and pbProportion when it meets
  // them. It emits each such label just before its field, and pbProportion just before
  // sbProportion.
  std::vector<std::size_t> order;
  const auto row = [](std::string_view name) { return form::rowOf(*form::findControl(name)); };
  for (const form::ControlSpec& spec : form::kControls) {
    // A label counts as placed later only if some control's labelledBy names it; other labels keep
    // their own place.
    const bool placedLater = spec.name == "pbProportion" || (spec.kind == Kind::Label && [&] {
                               for (const form::ControlSpec& field : form::kControls) {
                                 if (field.labelledBy == spec.name) return true;
                               }
                               return false;
                             }());
    if (placedLater) continue;
    if (spec.name == "sbProportion") order.push_back(row("pbProportion"));
    if (!spec.labelledBy.empty()) order.push_back(row(spec.labelledBy));
    order.push_back(form::rowOf(spec));
  }
  return order;
}

// Only the colour, owner-draw, activation and destroy messages are handled; everything else goes
// to DefWindowProcW.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HWND child = reinterpret_cast<HWND>(lParam);
      // A combo box's edit field is a child of the combo box, so its parent gives the control
      // identifier.
      if (GetParent(child) != window) child = GetParent(child);  // a combo box's field
      const int row = win::controlRow(GetDlgCtrlID(child));
      // Rows marked kSilver get a silver background and the silver brush. A negative row, an
      // identifier outside the control range, falls through to the system colours.
      if (row >= 0 && (form::kControls[static_cast<std::size_t>(row)].look & form::kSilver)) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, kSilver);
        return reinterpret_cast<LRESULT>(silver);
      }
      // Static controls, including read-only edits, which send WM_CTLCOLORSTATIC, take the button
      // face; editable fields take the window colour.
      const int background = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
      SetTextColor(dc,
                   GetSysColor(message == WM_CTLCOLORSTATIC ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(background));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    // The image control is the only one created SS_OWNERDRAW. It is filled with the button face,
    // then the logo is drawn at its top left, scaled from its own pixel size.
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
      if (logo != nullptr) {
        Gdiplus::Graphics graphics(item.hDC);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(logo, 0, 0, scaled(static_cast<int>(logo->GetWidth())),
                           scaled(static_cast<int>(logo->GetHeight())));
      }
      return TRUE;
    }
    case WM_ACTIVATE:
      // Each activation puts the focus on the first tab stop; a deactivation is ignored.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
      return 0;
    case WM_DESTROY:
      // Ends the message loop in wWinMain, which then releases the logo, stream and GDI+.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

// GDI+ is started before the logo is decoded, and shut down only after the bitmap is deleted.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  Gdiplus::GdiplusStartupInput startup;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &startup, nullptr);
  // Resource 101 holds the logo's encoded bytes; a memory stream over them lets GDI+ decode the
  // picture.
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(101), RT_RCDATA);
  IStream* stream =
      SHCreateMemStream(static_cast<const BYTE*>(LockResource(LoadResource(instance, found))),
                        SizeofResource(instance, found));
  // The stream is released at the end, after the bitmap that was decoded from it is deleted.
  logo = Gdiplus::Bitmap::FromStream(stream);
  silver = CreateSolidBrush(kSilver);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"bareWindow";
  // Icon resource 1 is loaded twice, at the system's large and small icon sizes.
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  RegisterClassExW(&windowClass);
  // It is created at the unscaled client size before its DPI is known; the SetWindowPos below
  // gives the frame its real size and place.
  HWND window =
      CreateWindowExW(0, L"bareWindow", L"K306 calcul Atelier Ohmique version " K306_VERSION,
                      kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, form::kClientWidth,
                      form::kClientHeight, nullptr, nullptr, instance, nullptr);
  // Every scaled() call from here on uses this DPI.
  dpi = GetDpiForWindow(window);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                                 nullptr, instance, nullptr);

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // The system's message font at this DPI supplies the face; only the height and weight are
  // replaced.
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  LOGFONTW face = metrics.lfMessageFont;
  face.lfWidth = 0;
  // A negative height asks for a character height, so the font matches kFontPixels scaled to the
  // DPI.
  face.lfHeight = -scaled(form::kFontPixels);
  face.lfWeight = FW_NORMAL;
  HFONT font = CreateFontIndirectW(&face);
  face.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectW(&face);
  // The large font is made while the weight is still FW_BOLD, so it is large and bold.
  face.lfHeight = -scaled(form::kLargeFontPixels);
  HFONT large = CreateFontIndirectW(&face);
  SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // A memory DC used only to measure the text of autosized controls.
  HDC measure = CreateCompatibleDC(nullptr);

  // The common control classes must be registered before the up-down and progress controls are
  // created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                                   ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  // Controls whose mouse messages the loop relays to the tooltip.
  std::vector<HWND> hinted;
  for (const std::size_t row : childOrder()) {
    const form::ControlSpec& spec = form::kControls[row];
    // The identifier is the control's row plus kFirstControlId; win::controlRow turns it back into
    // a row in the window procedure.
    const int id = win::kFirstControlId + static_cast<int>(row);
    const wchar_t* windowClassName = WC_STATICW;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                  (form::isTabStop(spec) ? WS_TABSTOP | WS_GROUP : 0);
    DWORD extended = 0;
    int width = scaled(spec.rect.width);
    int height = scaled(spec.rect.height);
    // Large bold wins over bold, and bold over the normal font.
    HFONT controlFont = (spec.look & form::kLargeBold) ? large
                        : (spec.look & form::kBold)    ? bold
                                                       : font;
    std::wstring text = textOf(spec);
    switch (spec.kind) {
      case Kind::Form:
      case Kind::Label:
        style |= SS_NOPREFIX | ((spec.look & form::kCentred) ? SS_CENTER : SS_LEFT) |
                 ((spec.look & form::kShowsHint) ? SS_NOTIFY : 0);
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
        style |= ES_AUTOHSCROLL | ((spec.look & form::kReadOnly) ? ES_READONLY : 0);
        extended = WS_EX_CLIENTEDGE;
        break;
      case Kind::ComboBox:
        windowClassName = WC_COMBOBOXW;
        style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
        // A drop-down's height includes its list: 120 pixels more, scaled, below the field.
        height += scaled(120);
        // The combo box shows its selected item, so the text is not passed at creation.
        text.clear();
        break;
      case Kind::ScrollBar:
        windowClassName = WC_SCROLLBARW;
        break;
      case Kind::ProgressBar:
        windowClassName = PROGRESS_CLASSW;
        break;
    }
    // The field is narrowed by the arrows' width so the edit and its up-down control together span
    // the spec's width.
    if (spec.kind == Kind::SpinEdit) width -= scaled(16);
    // An autosized control takes the width of its text in its own font; its height stays the
    // spec's.
    if (spec.look & form::kAutoSize) {
      SelectObject(measure, controlFont);
      SIZE size{};
      GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &size);
      width = size.cx;
    }
    HWND child =
        CreateWindowExW(extended, windowClassName, text.c_str(), style, scaled(spec.rect.left),
                        scaled(spec.rect.top), width, height, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
    switch (spec.kind) {
      case Kind::Edit:
      case Kind::SpinEdit:
        SendMessageW(child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELONG(scaled(1), scaled(1)));
        break;
      case Kind::CheckBox:
        // cbFrequence is the only check box that opens checked.
        if (spec.name == "cbFrequence") SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        break;
      case Kind::ComboBox: {
        int selected = -1;
        for (const std::wstring& item : itemsOf(spec, selected)) {
          SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageW(child, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        // An index of -1 sets the height of the selection field, here the spec's height less 6
        // pixels, both scaled.
        SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     scaled(spec.rect.height) - scaled(6));
        break;
      }
      case Kind::ScrollBar: {
        // The range is 0 to 100, with a page and a position of 0.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 0, 0, 0};
        SetScrollInfo(child, SB_CTL, &info, FALSE);
        break;
      }
      case Kind::ProgressBar:
        SendMessageW(child, PBM_SETRANGE32, 0, 100);
        break;
      default:
        break;
    }
    if (spec.kind == Kind::SpinEdit) {
      // The arrows sit just right of the narrowed field, at the field's top and height.
      HWND upDown = CreateWindowExW(
          0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
          scaled(spec.rect.left) + width, scaled(spec.rect.top), scaled(16), height, window,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + win::kUpDownOffset)), instance,
          nullptr);
      SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(child), 0);
      // A buddy gives the arrows the system's width at 96 DPI: at another DPI they get theirs.
      RECT arrows{};
      GetWindowRect(upDown, &arrows);
      if (arrows.right - arrows.left != scaled(16)) {
        SetWindowPos(upDown, nullptr, scaled(spec.rect.left) + width, scaled(spec.rect.top),
                     scaled(16), height, SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (spec.look & form::kShowsHint) {
      // The hint, shown by the tooltip from the pointer's messages the loop hands it.
      const std::wstring hint = utf16(lang::translation(*spec.hint, kEnglish));
      std::vector<HWND> tools{child};
      // A combo box's edit field covers most of it, so the field is registered as a second tool
      // with the same hint.
      if (spec.kind == Kind::ComboBox)
        tools.push_back(FindWindowExW(child, nullptr, WC_EDITW, nullptr));
      for (HWND tool : tools) {
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        // With TTF_IDISHWND, uId holds the tool's window handle instead of a rectangle.
        info.uFlags = TTF_IDISHWND;
        info.hwnd = window;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = const_cast<wchar_t*>(hint.c_str());
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        hinted.push_back(tool);
      }
    }
  }
  // At its size for the DPI, in the middle of the work area.
  RECT frame{0, 0, scaled(form::kClientWidth), scaled(form::kClientHeight)};
  // Grows the scaled client rectangle by the frame and title bar at this DPI.
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  // Centres the frame in the work area. When the frame is larger than the work area, the max with
  // 0 pins it to the area's top-left corner.
  SetWindowPos(window, nullptr,
               monitor.rcWork.left +
                   std::max(0L, (monitor.rcWork.right - monitor.rcWork.left - frameWidth) / 2),
               monitor.rcWork.top +
                   std::max(0L, (monitor.rcWork.bottom - monitor.rcWork.top - frameHeight) / 2),
               frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  // Showing the window activates it, and WM_ACTIVATE then moves the focus to the first tab stop.
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Mouse messages of hinted controls are relayed first, because IsDialogMessageW can consume a
    // message and skip the rest.
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST &&
        std::find(hinted.begin(), hinted.end(), message.hwnd) != hinted.end()) {
      SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    }
    // IsDialogMessageW gives the keyboard navigation between tab stops and groups; the messages it
    // handles are not dispatched again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The bitmap is deleted before its stream is released and before GDI+ shuts down.
  delete logo;
  stream->Release();
  DeleteDC(measure);
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
