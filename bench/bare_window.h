// A bare Qt window holding the same widgets as the calculator's window once it has opened: the
// same Qt classes, names, rectangles, fonts, palettes, texts, items, picture, buddies, names for
// screen readers, focus policies and tab order, made with plain Qt calls from the control table,
// the catalogue's English texts, the engine's layout values and the figures the window opens on.
// No form stands behind it: no models, no handlers, no start-up sequence, no version data, no
// screen-reader extras. Creating it is the toolkit's floor against which the window's own creation
// is measured; test_bare_window holds it against the real window, widget by widget and pixel by
// pixel, so that it stays the same window.
//
// The one class that differs: the window's spin fields are direct QAbstractSpinBox subclasses
// with both arrows always enabled; a plain QAbstractSpinBox has both disabled, so the bare window
// has a QSpinBox that wraps around, whose arrows are both enabled too.
#pragma once

#include "tests/opening_results.h"

#include <QString>

class QWidget;

namespace bare {

// What depends on the build and the moment: the caption (the window's title from its version
// data) and the start and end dates shown.
struct Moment {
  QString title;
  QString start;
  QString end;
};

// The bare window, not yet shown; the caller owns it.
QWidget* buildWindow(const Moment& moment);

// The duration and end date a click on "URMS" makes the window show, from its opening state at the
// tests' clock, and the ones the next click brings back: what the bare click writes in turn.
struct Results {
  const char* duration;
  const char* end;
};
inline constexpr Results kUrmsTicked{"3Days+00:48:07", "03/08/07 09:52:10"};
inline constexpr Results kUrmsCleared{opening::kDurationEnglish, opening::kEndAtTestClock};

}  // namespace bare
