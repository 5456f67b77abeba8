// The contrast of two colours as the web's accessibility rules define it: the window chooses its
// field colours by it, and its tests measure the text they see on screen with it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace win {

// The relative luminance of a colour (sRGB, linearised).
inline double luminance(COLORREF colour) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
         0.0722 * channel(GetBValue(colour));
}

// From 1 (the same luminance) to 21 (black on white); 4.5 is what body text needs.
inline double contrast(COLORREF a, COLORREF b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace win
