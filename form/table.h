// The window's controls, each declared once: name, kind, the member of TForm1 that holds it and
// the handler bound to its event, rectangle at 96 DPI, the layout's look and text, what names it
// for a screen reader, the key of the text a language switch writes and the quantity it records.
// The order of the rows is the order of creation and of the Tab key. TForm1 creates and binds its
// models from it, and every front end its widgets: no front end types a rectangle, a tab order, a
// name or a look of its own.
#pragma once

#include "calc/capacity.h"
#include "form/controls.h"
#include "lang/texts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

class TForm1;

namespace form {

// Left, top, width and height in pixels at 96 DPI, in the window's client area.
struct Rect {
  int left;
  int top;
  int width;
  int height;
};

// The window's client area at 96 DPI.
inline constexpr int kClientWidth = 727;
inline constexpr int kClientHeight = 440;

// The look of a control in the layout, as flags.
enum Look : unsigned {
  kPlain = 0,
  kBold = 1u << 0,       // the window's font in bold
  kLargeBold = 1u << 1,  // the window's font at 16 pixels, bold (eType)
  kSilver = 1u << 2,     // silver background (red, green and blue 192)
  kReadOnly = 1u << 3,   // an edit the user cannot change
  kCentred = 1u << 4,    // a label whose caption is centred in a fixed size
  kAutoSize = 1u << 5,   // a label whose width follows its caption, left edge fixed
  kShowsHint = 1u << 6,  // its hint is shown while the pointer rests on it
  kNoFocus = 1u << 7,    // never takes the focus
};

// The window's font: "MS Sans Serif" at 11 pixels; kLargeBold at 16.
inline constexpr int kFontPixels = 11;
inline constexpr int kLargeFontPixels = 16;

// The member of TForm1 that holds a control's model, typed by the model's kind.
using ControlMember =
    std::variant<TLabel * TForm1::*, TImage * TForm1::*, TButton * TForm1::*, TCheckBox * TForm1::*,
                 TEdit * TForm1::*, TCSpinEdit * TForm1::*, TComboBox * TForm1::*,
                 TScrollBar * TForm1::*, TProgressBar * TForm1::*>;
// A handler of TForm1 bound to a control's event: OnClick of a check box or a button, OnChange of
// the others.
using ControlHandler = void (TForm1::*)(TObject* Sender);

// One control, declared once: everything the form binds and every front end creates it from.
struct ControlSpec {
  std::string_view name;
  Kind kind;
  ControlMember member;
  ControlHandler handler = nullptr;  // nullptr: no event of the control is handled
  Rect rect;
  unsigned look = kPlain;
  // The layout's own caption or text (French, seen only before start-up translates it).
  std::string_view designText{};
  // What names the control for a screen reader: the label beside it (that label's name), or else
  // a name of its own from the catalogue; with neither, its caption names it.
  std::string_view labelledBy{};
  std::optional<lang::TextId> fixedName{};
  // The caption (or text) a language switch writes into the control, if any, and its hint.
  std::optional<lang::TextId> text{};
  std::optional<lang::TextId> hint{};
  // The quantity a check box records, whose caption it shows.
  std::optional<calc::Quantity> quantity{};
};

// Whether the Tab key stops at the control: every control but the labels, the picture and those
// that never take the focus. The Tab key visits the stops in the order of kControls.
constexpr bool isTabStop(const ControlSpec& spec) {
  return spec.kind != Kind::Label && spec.kind != Kind::Image && (spec.look & kNoFocus) == 0;
}

inline constexpr int kControlCount = 54;

// The controls in their order of creation: the labels and the picture, then the rest in tab
// order. Where two controls overlap, the later one lies above (pbProportion over sbProportion).
extern const std::array<ControlSpec, kControlCount> kControls;

// What a screen reader reads as the control's name in `language`: the text of the label that
// names it, its own name from the catalogue, or else its caption in that language. The text
// lives as long as the program.
std::string_view accessibleName(const ControlSpec& spec, lang::Language language);

// The row of the control of that name, or nullptr.
const ControlSpec* findControl(std::string_view name);

// The index of a row of kControls.
inline std::size_t rowOf(const ControlSpec& spec) {
  return static_cast<std::size_t>(&spec - kControls.data());
}

}  // namespace form
