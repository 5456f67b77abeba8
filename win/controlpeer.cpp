// How each kind of control shows its model's state in its Win32 control. Every write is made only
// when the control shows something else: each one is a round trip to the window system under
// wine, and redraws the control.
#include "win/controlpeer.h"

#include "win/accessible.h"
#include "win/utf16.h"

#include <commctrl.h>

#include <algorithm>

namespace win {

using form::Kind;

namespace {

std::wstring liveText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring itemText(HWND box, LRESULT index) {
  const auto length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(item.data()));
  item.resize(static_cast<std::size_t>(length));
  return item;
}

}  // namespace

int textWidth(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  return size.cx;
}

ControlPeer::ControlPeer(const form::ControlSpec& spec) : spec_(spec) {}

ControlPeer::~ControlPeer() {
  if (narrowFont_ != nullptr) DeleteObject(narrowFont_);
}

void ControlPeer::adopt(HWND window, HWND tooltip, const ControlLook& look) {
  ProgramWrite write;
  window_ = window;
  tooltip_ = tooltip;
  look_ = look;
  if (spec_.kind == Kind::ComboBox) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(window_, &info)) field_ = info.hwndItem;
    for (const std::wstring& item : items_) {
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    if (selection_ >= 0) SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(selection_), 0);
    setFieldText(text_);
  }
  switch (spec_.kind) {
    case Kind::CheckBox:
      if (checked_) SendMessageW(window_, BM_SETCHECK, BST_CHECKED, 0);
      break;
    case Kind::ScrollBar: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      info.nMin = TScrollBar::Min;
      info.nMax = TScrollBar::Max;
      info.nPos = position_;
      SetScrollInfo(window_, SB_CTL, &info, FALSE);
      break;
    }
    case Kind::ProgressBar:
      SendMessageW(window_, PBM_SETRANGE32, TProgressBar::Min, TProgressBar::Max);
      if (position_ != 0) SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
      break;
    default:
      break;
  }
  if (!enabled_) EnableWindow(window_, FALSE);
  if (spec_.look & form::kShowsHint) addTools();
  // The look's font, then the margins and field height it would otherwise reset, then the fitted
  // font, before the arrows watch the field: each message to it then costs nothing more.
  applyFont(look_.font, false, false);
  if (look_.fieldHeight >= 0) {
    SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), look_.fieldHeight);
  }
  fitText();
  text_.clear();
  items_.clear();
}

void ControlPeer::adoptArrows(HWND upDown) {
  upDown_ = upDown;
  if (!IsWindowEnabled(window_)) EnableWindow(upDown_, FALSE);
}

std::vector<HWND> ControlPeer::tools() const {
  if (field() == window_) return {window_};
  return {window_, field()};
}

bool ControlPeer::hasTool(HWND window) const {
  return window != nullptr && (window == window_ || window == field_);
}

void ControlPeer::addTools() const {
  // Without TTF_SUBCLASS: the window hands the tooltip the pointer's messages from its message
  // loop (TTM_RELAYEVENT), which costs nothing for every other message these controls receive.
  for (HWND tool : tools()) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = GetParent(window_);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(hint_.c_str());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void ControlPeer::fitWidth() const {
  if (!(spec_.look & form::kAutoSize)) return;
  const int width = textWidth(look_.measure, look_.font, liveText(window_));
  RECT rect{};
  GetWindowRect(window_, &rect);
  if (rect.right - rect.left == width) return;
  // The parent redraws what the label no longer covers.
  SetWindowPos(window_, nullptr, 0, 0, width, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlPeer::setLook(const ControlLook& look) {
  look_ = look;
  // A narrowing of the previous font (another DPI) is of no more use.
  applyFont(look_.font, true, false);
  if (narrowFont_ != nullptr) DeleteObject(narrowFont_);
  narrowFont_ = nullptr;
  if (look_.fieldHeight >= 0) {
    SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), look_.fieldHeight);
  }
  fitText();
}

void ControlPeer::applyFont(HFONT font, bool redraw, bool keepFieldHeight) const {
  if (reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)) != font) {
    // A combo box takes the height of a new font for its field: it keeps the one it has.
    const auto fieldHeight = spec_.kind == Kind::ComboBox && keepFieldHeight
                                 ? SendMessageW(window_, CB_GETITEMHEIGHT, -1, 0)
                                 : 0;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    if (spec_.kind == Kind::ComboBox && fieldHeight > 0) {
      SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
    }
    // A font gives an edit the margins of the font: the field's own come back.
    if (look_.margin >= 0) {
      SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELONG(look_.margin, look_.margin));
    }
  }
}

int ControlPeer::room() const {
  HWND text = field();
  RECT client{};
  GetClientRect(text, &client);
  int width = client.right - client.left;
  const int dpi = static_cast<int>(look_.dpi);
  switch (spec_.kind) {
    case Kind::Edit:
    case Kind::SpinEdit:
    case Kind::ComboBox: {
      // Inside the margins, and a pixel for the caret after the last character.
      const auto margins = static_cast<DWORD>(SendMessageW(text, EM_GETMARGINS, 0, 0));
      width -= LOWORD(margins) + HIWORD(margins) + 1;
      break;
    }
    case Kind::CheckBox:
      // Right of the box and the gap after it.
      width -= GetSystemMetricsForDpi(SM_CXMENUCHECK, look_.dpi) + MulDiv(4, dpi, 96);
      break;
    case Kind::Button:
      width -= 2 * GetSystemMetricsForDpi(SM_CXEDGE, look_.dpi) + 2;
      break;
    default:
      break;
  }
  return width;
}

int ControlPeer::widestText(HFONT font) const {
  int widest = textWidth(look_.measure, font, liveText(field()));
  if (spec_.kind == Kind::ComboBox) {
    const auto count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
      widest = std::max(widest, textWidth(look_.measure, font, itemText(window_, k)));
    }
  }
  return widest;
}

void ControlPeer::fitText() {
  if (look_.font == nullptr || (spec_.look & form::kAutoSize) || spec_.kind == Kind::Image ||
      spec_.kind == Kind::ScrollBar || spec_.kind == Kind::ProgressBar) {
    return;
  }
  // The window's font where the text fits in it; else the widest narrowing of the same face in
  // which it fits, found from the ratio of the widths and checked by measuring.
  const int room = this->room();
  const int needed = widestText(look_.font);
  HFONT chosen = look_.font;
  if (needed > room && room > 0) {
    LOGFONTW face{};
    GetObjectW(look_.font, sizeof face, &face);
    HGDIOBJ old = SelectObject(look_.measure, look_.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(look_.measure, &metrics);
    SelectObject(look_.measure, old);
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
  applyFont(chosen, true, true);
  if (narrowFont_ != nullptr && narrowFont_ != chosen) DeleteObject(narrowFont_);
  narrowFont_ = chosen != look_.font ? chosen : nullptr;
  if (spec_.kind == Kind::ComboBox) {
    // The list as wide as its widest item, and never narrower than the box.
    RECT box{};
    GetWindowRect(window_, &box);
    const int list = widestText(chosen) + 2 * GetSystemMetricsForDpi(SM_CXEDGE, look_.dpi) +
                     GetSystemMetricsForDpi(SM_CXVSCROLL, look_.dpi) +
                     MulDiv(4, static_cast<int>(look_.dpi), 96);
    const auto width = static_cast<WPARAM>(std::max<int>(list, box.right - box.left));
    if (static_cast<WPARAM>(SendMessageW(window_, CB_GETDROPPEDWIDTH, 0, 0)) != width) {
      SendMessageW(window_, CB_SETDROPPEDWIDTH, width, 0);
    }
  }
}

void ControlPeer::setFieldText(const std::wstring& text) const {
  if (liveText(window_) == text) return;
  ProgramWrite write;
  SetWindowTextW(window_, text.c_str());
}

void ControlPeer::showText(const std::string& text) {
  if (window_ == nullptr) {
    text_ = utf16(text);
    return;
  }
  const std::wstring wide = utf16(text);
  if (liveText(window_) == wide) return;
  setFieldText(wide);
  fitWidth();
  fitText();
  // A result the window computed: a screen reader following it hears the new one.
  if (spec_.kind == Kind::Edit && (spec_.look & form::kReadOnly)) announceValueChange(window_);
}

void ControlPeer::showChecked(bool checked) {
  if (window_ == nullptr) {
    checked_ = checked;
    return;
  }
  if ((SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked) return;
  ProgramWrite write;
  SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ControlPeer::showItems(const std::vector<std::string>& items) {
  if (window_ == nullptr) {
    items_.clear();
    for (const std::string& item : items) items_.push_back(utf16(item));
    return;
  }
  ProgramWrite write;
  // Item by item, as the model replaces them: the field keeps its text.
  const std::wstring text = liveText(window_);
  const auto count = static_cast<std::size_t>(SendMessageW(window_, CB_GETCOUNT, 0, 0));
  bool changed = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::wstring item = utf16(items[k]);
    if (k < count) {
      if (itemText(window_, static_cast<LRESULT>(k)) == item) continue;
      SendMessageW(window_, CB_DELETESTRING, k, 0);
    }
    SendMessageW(window_, CB_INSERTSTRING, k, reinterpret_cast<LPARAM>(item.c_str()));
    changed = true;
  }
  for (std::size_t k = count; k > items.size(); --k) {
    SendMessageW(window_, CB_DELETESTRING, k - 1, 0);
    changed = true;
  }
  if (!changed) return;
  setFieldText(text);
  fitText();
}

void ControlPeer::showSelection(int index) {
  if (window_ == nullptr) {
    selection_ = index;
    return;
  }
  if (SendMessageW(window_, CB_GETCURSEL, 0, 0) == index) return;
  ProgramWrite write;
  // Selecting writes the item's text into the field, and selecting none empties it; the model
  // shows the field's text itself, so it is put back.
  const std::wstring text = liveText(window_);
  SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  setFieldText(text);
}

void ControlPeer::showPosition(int position) {
  if (window_ == nullptr) {
    position_ = position;
    return;
  }
  ProgramWrite write;
  if (spec_.kind == Kind::ScrollBar) {
    if (GetScrollPos(window_, SB_CTL) != position) SetScrollPos(window_, SB_CTL, position, TRUE);
  } else if (SendMessageW(window_, PBM_GETPOS, 0, 0) != position) {
    SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }
}

void ControlPeer::showHint(const std::string& hint) {
  if (!(spec_.look & form::kShowsHint)) return;
  const std::wstring wide = utf16(hint);
  if (wide == hint_) return;
  hint_ = wide;
  if (window_ == nullptr) return;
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
  if (window_ == nullptr) {
    enabled_ = enabled;
    return;
  }
  if ((IsWindowEnabled(window_) != FALSE) == enabled) return;
  EnableWindow(window_, enabled);
  if (upDown_ != nullptr) EnableWindow(upDown_, enabled);
}

}  // namespace win
