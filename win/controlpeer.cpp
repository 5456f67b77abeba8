// How each kind of control shows its model's state in its Win32 control.
#include "win/controlpeer.h"

#include "win/utf16.h"

#include <commctrl.h>

#include <algorithm>

namespace win {

using form::Kind;

ControlPeer::ControlPeer(const form::ControlSpec& spec, HWND window, HWND upDown, HWND tooltip)
    : spec_(spec), window_(window), upDown_(upDown), tooltip_(tooltip) {
  if (spec_.look & form::kShowsHint) addTools();
}

ControlPeer::~ControlPeer() {
  if (narrowFont_ != nullptr) DeleteObject(narrowFont_);
}

HWND ControlPeer::field() const {
  if (spec_.kind == Kind::ComboBox) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(window_, &info) && info.hwndItem != nullptr) return info.hwndItem;
  }
  return window_;
}

std::vector<HWND> ControlPeer::tools() const {
  const HWND inner = field();
  if (inner == window_) return {window_};
  return {window_, inner};
}

void ControlPeer::addTools() {
  for (HWND tool : tools()) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(window_);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void ControlPeer::fitWidth() const {
  if (!(spec_.look & form::kAutoSize)) return;
  const std::wstring caption = utf16(windowText(window_));
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  RECT rect{};
  GetWindowRect(window_, &rect);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(GetParent(window_), nullptr, TRUE);
}

namespace {

// The width of `text` in `font`, as `window` draws it.
int textWidth(HWND window, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

void ControlPeer::setFont(HFONT font, int margin) {
  font_ = font;
  margin_ = margin;
  // A narrowing of the previous font (another DPI) is of no more use.
  applyFont(font_);
  if (narrowFont_ != nullptr) DeleteObject(narrowFont_);
  narrowFont_ = nullptr;
  fitText();
}

void ControlPeer::applyFont(HFONT font) const {
  if (reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)) == font) return;
  // A combo box takes the height of a new font for its field: it keeps the one it has.
  const auto fieldHeight =
      spec_.kind == Kind::ComboBox ? SendMessageW(window_, CB_GETITEMHEIGHT, -1, 0) : 0;
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (spec_.kind == Kind::ComboBox && fieldHeight > 0) {
    SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
  }
  // A new font gives an edit the margins of the font: the field's own come back.
  if (margin_ >= 0) {
    SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(margin_, margin_));
  }
}

int ControlPeer::room() const {
  HWND text = field();
  RECT client{};
  GetClientRect(text, &client);
  int width = client.right - client.left;
  switch (spec_.kind) {
    case Kind::Edit:
    case Kind::SpinEdit:
    case Kind::ComboBox: {
      // Inside the margins, and a pixel for the caret after the last character.
      const auto margins = static_cast<DWORD>(SendMessageW(text, EM_GETMARGINS, 0, 0));
      width -= LOWORD(margins) + HIWORD(margins) + 1;
      break;
    }
    case Kind::CheckBox: {
      // Right of the box and the gap after it.
      const UINT dpi = GetDpiForWindow(window_);
      width -= GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + MulDiv(4, static_cast<int>(dpi), 96);
      break;
    }
    case Kind::Button:
      width -= 2 * GetSystemMetricsForDpi(SM_CXEDGE, GetDpiForWindow(window_)) + 2;
      break;
    default:
      break;
  }
  return width;
}

int ControlPeer::widestText(HFONT font) const {
  int widest = textWidth(window_, font, utf16(windowText(window_)));
  if (spec_.kind == Kind::ComboBox) {
    const auto count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
      const auto length = SendMessageW(window_, CB_GETLBTEXTLEN, static_cast<WPARAM>(k), 0);
      if (length <= 0) continue;
      std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(window_, CB_GETLBTEXT, static_cast<WPARAM>(k),
                   reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(length));
      widest = std::max(widest, textWidth(window_, font, item));
    }
  }
  return widest;
}

void ControlPeer::fitText() {
  if (font_ == nullptr || (spec_.look & form::kAutoSize) || spec_.kind == Kind::Image ||
      spec_.kind == Kind::ScrollBar || spec_.kind == Kind::ProgressBar) {
    return;
  }
  // The window's font where the text fits in it; else the widest narrowing of the same face in
  // which it fits, found from the ratio of the widths and checked by measuring.
  const int room = this->room();
  const int needed = widestText(font_);
  HFONT chosen = font_;
  if (needed > room && room > 0) {
    LOGFONTW face{};
    GetObjectW(font_, sizeof face, &face);
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    LONG width = MulDiv(metrics.tmAveCharWidth, room, needed);
    LOGFONTW current{};
    if (narrowFont_ != nullptr) GetObjectW(narrowFont_, sizeof current, &current);
    for (; width > 0; --width) {
      if (narrowFont_ != nullptr && current.lfWidth == width) {
        if (widestText(narrowFont_) <= room) {
          chosen = narrowFont_;
          break;
        }
        continue;
      }
      face.lfWidth = width;
      HFONT narrow = CreateFontIndirectW(&face);
      if (widestText(narrow) <= room) {
        chosen = narrow;
        break;
      }
      DeleteObject(narrow);
    }
  }
  applyFont(chosen);
  if (narrowFont_ != nullptr && narrowFont_ != chosen) DeleteObject(narrowFont_);
  narrowFont_ = chosen != font_ ? chosen : nullptr;
  if (spec_.kind == Kind::ComboBox) {
    // The list as wide as its widest item, and never narrower than the box.
    const UINT dpi = GetDpiForWindow(window_);
    RECT box{};
    GetWindowRect(window_, &box);
    const int list = widestText(chosen) + 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) +
                     GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) +
                     MulDiv(4, static_cast<int>(dpi), 96);
    SendMessageW(window_, CB_SETDROPPEDWIDTH,
                 static_cast<WPARAM>(std::max<int>(list, box.right - box.left)), 0);
  }
}

void ControlPeer::setFieldText(const std::wstring& text) const {
  ProgramWrite write;
  SetWindowTextW(window_, text.c_str());
}

void ControlPeer::showText(const std::string& text) {
  setFieldText(utf16(text));
  fitWidth();
  fitText();
}

void ControlPeer::showChecked(bool checked) {
  ProgramWrite write;
  SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ControlPeer::showItems(const std::vector<std::string>& items) {
  ProgramWrite write;
  // Item by item, as the model replaces them: the field keeps its text.
  const std::wstring text = utf16(windowText(window_));
  const auto count = static_cast<std::size_t>(SendMessageW(window_, CB_GETCOUNT, 0, 0));
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::wstring item = utf16(items[k]);
    if (k < count) SendMessageW(window_, CB_DELETESTRING, k, 0);
    SendMessageW(window_, CB_INSERTSTRING, k, reinterpret_cast<LPARAM>(item.c_str()));
  }
  for (std::size_t k = count; k > items.size(); --k) {
    SendMessageW(window_, CB_DELETESTRING, k - 1, 0);
  }
  setFieldText(text);
  fitText();
}

void ControlPeer::showSelection(int index) {
  ProgramWrite write;
  // Selecting writes the item's text into the field, and selecting none empties it; the model
  // shows the field's text itself, so it is put back.
  const std::wstring text = utf16(windowText(window_));
  SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  setFieldText(text);
}

void ControlPeer::showPosition(int position) {
  ProgramWrite write;
  if (spec_.kind == Kind::ScrollBar) {
    SetScrollPos(window_, SB_CTL, position, TRUE);
  } else {
    SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }
}

void ControlPeer::showHint(const std::string& hint) {
  if (!(spec_.look & form::kShowsHint)) return;
  hint_ = utf16(hint);
  for (HWND tool : tools()) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(window_);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = hint_.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void ControlPeer::showEnabled(bool enabled) {
  EnableWindow(window_, enabled);
  if (upDown_ != nullptr) EnableWindow(upDown_, enabled);
}

}  // namespace win
