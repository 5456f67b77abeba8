// The Win32 side of one control model: keeps the model's state until the control's window exists,
// creates nothing itself but takes the window made for it and shows that state in it at once, then
// shows each change; and tells the program's own writes from the user's actions.
#pragma once

#include "form/controls.h"
#include "form/table.h"

#include <windows.h>

#include <string>
#include <vector>

namespace win {

// Marks a write of the program in progress. Windows answers some writes with the notification a
// user's action raises (EN_CHANGE after WM_SETTEXT, for one); while a write is in progress those
// notifications are the program's own and the window does not report them to the models.
class ProgramWrite {
 public:
  ProgramWrite() { ++depth_; }
  ~ProgramWrite() { --depth_; }
  ProgramWrite(const ProgramWrite&) = delete;
  ProgramWrite& operator=(const ProgramWrite&) = delete;
  static bool inProgress() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

// How a control looks at the window's DPI: its font, a field's margins and a combo box's field
// height, and what the window measures texts with.
struct ControlLook {
  HFONT font = nullptr;
  int margin = -1;       // a field's left and right margins in pixels; none for -1
  int fieldHeight = -1;  // a combo box's field; none for -1
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  HDC measure = nullptr;  // a memory DC the window keeps for measuring texts
};

// The width of `text` in `font`, measured in `dc`.
int textWidth(HDC dc, HFONT font, const std::wstring& text);

class ControlPeer final : public form::Peer {
 public:
  explicit ControlPeer(const form::ControlSpec& spec);
  ~ControlPeer() override;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  const form::ControlSpec& spec() const { return spec_; }
  // The caption or text to create the control's window with: what the model has shown so far.
  const std::wstring& initialText() const { return text_; }

  // Takes the window made for the control (a spin edit's edit) and shows in it, in `look`, the
  // state the model has shown so far; `tooltip` shows the hints of the controls that show one.
  // The window was created with initialText().
  void adopt(HWND window, HWND tooltip, const ControlLook& look);
  // Takes a spin edit's arrows, made once its field shows its state.
  void adoptArrows(HWND upDown);

  HWND window() const { return window_; }
  HWND upDown() const { return upDown_; }
  // The control's field where it has a child of its own (a combo box's edit), else its window.
  HWND field() const { return field_ != nullptr ? field_ : window_; }
  // Whether the pointer's messages to `window` are the control's, for its tooltip.
  bool hasTool(HWND window) const;

  // A label sized to its caption: its width follows the caption in the control's font.
  void fitWidth() const;
  // Gives the control its look at another DPI, redrawn. Where the control's text (a combo box's
  // widest item) would not fit in the room the control has for it at this DPI, in this language,
  // it gets the same font narrowed just enough, so that no text is cut; a combo box's list is
  // made as wide as its widest item.
  void setLook(const ControlLook& look);

  void showText(const std::string& text) override;
  void showChecked(bool checked) override;
  void showItems(const std::vector<std::string>& items) override;
  void showSelection(int index) override;
  void showPosition(int position) override;
  void showHint(const std::string& hint) override;
  void showEnabled(bool enabled) override;

 private:
  // The windows the tooltip watches: the control, and a combo box's field as well.
  std::vector<HWND> tools() const;
  // Registers the control (and a combo box's field) with the tooltip, showing hint_.
  void addTools() const;
  // Writes the field's text when it shows another.
  void setFieldText(const std::wstring& text) const;
  // Narrows the font where the text needs it (see setLook).
  void fitText();
  // The width the control gives its text, and the widest text it must show, in `font`.
  int room() const;
  int widestText(HFONT font) const;
  // Gives the control `font`, and a field its margins again; a combo box keeps the height of
  // its field when asked.
  void applyFont(HFONT font, bool redraw, bool keepFieldHeight) const;

  const form::ControlSpec& spec_;
  HWND window_ = nullptr;
  HWND upDown_ = nullptr;
  HWND field_ = nullptr;
  HWND tooltip_ = nullptr;
  ControlLook look_;
  HFONT narrowFont_ = nullptr;  // this control's own, narrowed; nullptr when the text fits

  // What the model has shown: kept until the window exists, the hint for as long as it is shown.
  std::wstring text_;
  std::vector<std::wstring> items_;
  int selection_ = -1;
  bool checked_ = false;
  int position_ = 0;
  bool enabled_ = true;
  std::wstring hint_;
};

}  // namespace win
