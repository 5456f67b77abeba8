// Names for screen readers (Microsoft Active Accessibility, which UI Automation reads through its
// MSAA proxy). The system names a caption-showing control after its caption and a field after the
// label just before it; every other control of the window is given its name here: its window
// answers WM_GETOBJECT with the system's own object for it, which says the name the window gives.
// Nothing is loaded, and no COM apartment entered, until a screen reader first asks.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

// The name of a control as the window gives it now (in the language the window shows).
using AccessibleName = std::function<std::wstring()>;

// Serves `name` as the name of `control`'s client object from now until the control is destroyed.
// Costs one change of the control's window procedure; the name is asked for each time a screen
// reader reads it.
void serveAccessibleName(HWND control, AccessibleName name);

// Tells screen readers that a control's name, or the value it shows, has changed.
void announceNameChange(HWND control);
void announceValueChange(HWND control);

}  // namespace win
