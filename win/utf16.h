// The program's texts are UTF-8; the W functions of Windows take UTF-16.
#pragma once

#include <windows.h>

#include <string>

namespace win {

std::wstring utf16(const std::string& text);
std::string utf8(const std::wstring& text);
// The text of a window, as UTF-8.
std::string windowText(HWND window);

}  // namespace win
