// The Win32 side of one control model: shows the model's state in its child window(s), and tells
// the program's own writes from the user's actions.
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

class ControlPeer final : public form::Peer {
 public:
  // `window` is the control's child window (a spin edit's edit), `upDown` a spin edit's arrows;
  // `tooltip` shows the hints of controls that show one.
  ControlPeer(const form::ControlSpec& spec, HWND window, HWND upDown, HWND tooltip);
  ~ControlPeer() override;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  const form::ControlSpec& spec() const { return spec_; }
  HWND window() const { return window_; }
  HWND upDown() const { return upDown_; }
  // The control's field where it has a child of its own (a combo box's edit), else its window.
  HWND field() const;

  // A label sized to its caption: its width follows the caption in the control's font.
  void fitWidth() const;
  // Gives the control its font at the window's DPI, and a field its left and right margins
  // (`margin` pixels; none for -1). Where the control's text (a combo box's widest item) would
  // not fit in the room the control has for it at this DPI, in this language, it gets the same
  // font narrowed just enough, so that no text is cut; a combo box's list is made as wide as its
  // widest item.
  void setFont(HFONT font, int margin);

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
  // Adds the control (and a combo box's field) to the tooltip, which then shows hint_.
  void addTools();
  void setFieldText(const std::wstring& text) const;
  // Narrows the font where the text needs it (see setFont).
  void fitText();
  // The width the control gives its text, and the widest text it must show, in `font`.
  int room() const;
  int widestText(HFONT font) const;
  void applyFont(HFONT font) const;

  const form::ControlSpec& spec_;
  HWND window_;
  HWND upDown_;
  HWND tooltip_;
  std::wstring hint_;
  HFONT font_ = nullptr;        // the window's font for this control
  HFONT narrowFont_ = nullptr;  // this control's own, narrowed; nullptr when the text fits
  int margin_ = -1;
};

}  // namespace win
