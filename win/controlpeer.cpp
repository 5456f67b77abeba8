// How each kind of control shows its model's state in its Win32 control.
#include "win/controlpeer.h"

#include "win/utf16.h"

#include <commctrl.h>

namespace win {

using form::Kind;

ControlPeer::ControlPeer(const form::ControlSpec& spec, HWND window, HWND upDown, HWND tooltip)
    : spec_(spec), window_(window), upDown_(upDown), tooltip_(tooltip) {
  if (spec_.look & form::kShowsHint) addTools();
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

void ControlPeer::setFieldText(const std::wstring& text) const {
  ProgramWrite write;
  SetWindowTextW(window_, text.c_str());
}

void ControlPeer::showText(const std::string& text) {
  setFieldText(utf16(text));
  fitWidth();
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
