// The child-window identifiers of the Win32 window: one per row of the form's control table, so
// that the program and anything driving it from outside find a control by its name.
#pragma once

#include "form/table.h"

#include <string_view>

namespace win {

// The identifier of row 0 of form::kControls; row k has kFirstControlId + k.
inline constexpr int kFirstControlId = 1000;
// A spin edit is an edit with an up-down beside it: the up-down's identifier is its edit's plus
// this.
inline constexpr int kUpDownOffset = 500;

// The identifier of the control of that name (its edit for a spin edit), or -1.
inline int controlId(std::string_view name) {
  const form::ControlSpec* spec = form::findControl(name);
  if (spec == nullptr) return -1;
  return kFirstControlId + static_cast<int>(form::rowOf(*spec));
}

// The row of form::kControls that an identifier stands for, or -1.
inline int controlRow(int id) {
  if (id >= kFirstControlId && id < kFirstControlId + form::kControlCount) {
    return id - kFirstControlId;
  }
  if (id >= kFirstControlId + kUpDownOffset &&
      id < kFirstControlId + kUpDownOffset + form::kControlCount) {
    return id - kFirstControlId - kUpDownOffset;
  }
  return -1;
}

}  // namespace win
