// The user's actions delivered to the models' entry points.
#include "form/actions.h"

#include <array>
#include <utility>

namespace form {

namespace {

// Both lookups scan this table in order. Each action appears once, so actionName and actionNamed
// undo each other; an action missing from it gives an empty name, and an unknown name gives none.
constexpr std::array<std::pair<Action, std::string_view>, 8> kNames{{
    {Action::Toggle, "toggle"},
    {Action::Edit, "edit"},
    {Action::Pick, "pick"},
    {Action::Step, "step"},
    {Action::Page, "page"},
    {Action::EndEditing, "end-editing"},
    {Action::Move, "move"},
    {Action::Press, "press"},
}};

// Edit only stores the typed text without an event. Step and Page both go to stepped(), so a page
// moves one Increment just as a step does.
bool deliverToSpinEdit(TCSpinEdit& spin, Action action, const std::string& text, int number) {
  switch (action) {
    case Action::Edit:
      spin.edited(text);
      return true;
    case Action::Step:
    case Action::Page:
      spin.stepped(number);
      return true;
    case Action::EndEditing:
      spin.editingEnded();
      return true;
    default:
      return false;
  }
}

// Step moves SmallChange per line and Page moves LargeChange per page. For example, Page with
// number 2 from position 30 asks for 50.
bool deliverToScrollBar(TScrollBar& bar, Action action, int number) {
  switch (action) {
    case Action::Step:
      bar.stepped(number);
      return true;
    case Action::Page:
      bar.paged(number);
      return true;
    case Action::Move:
      bar.moved(number);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view actionName(Action action) {
  for (const auto& [named, name] : kNames) {
    if (named == action) return name;
  }
  return {};
}

std::optional<Action> actionNamed(std::string_view name) {
  for (const auto& [action, named] : kNames) {
    if (named == name) return action;
  }
  return std::nullopt;
}

// Dispatches on kind() and then casts to the concrete class. The cast holds because each model's
// constructor passes its own Kind.
bool deliver(TControl& control, Action action, const std::string& text, int number) {
  switch (control.kind()) {
    case Kind::CheckBox:
      if (action != Action::Toggle) return false;
      static_cast<TCheckBox&>(control).toggled(number != 0);
      return true;
    case Kind::Button:
      if (action != Action::Press) return false;
      static_cast<TButton&>(control).pressed();
      return true;
    case Kind::Edit:
      if (action != Action::Edit) return false;
      static_cast<TEdit&>(control).edited(text);
      return true;
    case Kind::SpinEdit:
      return deliverToSpinEdit(static_cast<TCSpinEdit&>(control), action, text, number);
    case Kind::ComboBox:
      // A combo box takes two actions. Either one raises OnChange, even when nothing changed.
      if (action == Action::Pick) static_cast<TComboBox&>(control).picked(number);
      if (action == Action::Edit) static_cast<TComboBox&>(control).edited(text);
      return action == Action::Pick || action == Action::Edit;
    case Kind::ScrollBar:
      return deliverToScrollBar(static_cast<TScrollBar&>(control), action, number);
    // These kinds have no entry point a user can reach.
    case Kind::Form:
    case Kind::Label:
    case Kind::Image:
    case Kind::ProgressBar:
      return false;
  }
  // Reached only for a Kind value outside the named ones.
  return false;
}

}  // namespace form
