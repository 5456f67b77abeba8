// What a user can do to a control, in one vocabulary for every front end: the Qt window, the
// Win32 window and the web page each turn their toolkit's events into these actions and hand them
// to deliver(), which calls the model's entry point. No front end calls an entry point itself.
#pragma once

#include "form/controls.h"

#include <optional>
#include <string>
#include <string_view>

namespace form {

enum class Action {
  Toggle,      // a check box: number 1 when it now shows ticked, 0 when not
  Edit,        // an edit, a spin edit or a combo box's field: text is the whole text now shown
  Pick,        // a combo box: number is the item picked from the list
  Step,        // a spin edit or a scroll bar: number of steps on (positive) or back
  Page,        // a spin edit (one step a page) or a scroll bar (a large change a page)
  EndEditing,  // a spin edit: Enter, or the field losing the focus or its window the activation
  Move,        // a scroll bar: number is the position it was dragged or clicked to
  Press,       // a button
};

// The action's name as the web page writes it: "toggle", "edit", "pick", "step", "page",
// "end-editing", "move", "press".
std::string_view actionName(Action action);
// The action of that name, or none.
std::optional<Action> actionNamed(std::string_view name);

// Hands `action` to `control`'s model as the user did it, with its text or number. False, and
// nothing done, when the control's kind has no such action.
bool deliver(TControl& control, Action action, const std::string& text = {}, int number = 0);

}  // namespace form
