// The Win32 window as a user meets it: calcul-k306.exe is started as its own process, found by
// its title and driven from here as a user would, with clicks and keys through SendInput, picks in
// its lists and moves of its scroll bar as the controls themselves report them. Its results are
// checked against k306-capacity's run given the same choices, its texts against the texts of the
// three languages, its layout against the form's control table at the DPI of the display.
//   K306_WINDOW          the program to start (default: the one just built)
//   K306_EXPECTED_DPI    the DPI the display is set to (default 96)
//   K306_SCREENSHOT      where the Screenshot test writes the window's picture (a .bmp)
// The bare program the window's start is measured against (bench/win32/bare_window.cpp) is
// started too, and checked to show the same window.
#include "cli/run.h"
#include "dates/clock.h"
#include "form/table.h"
#include "lang/language.h"
#include "lang/texts.h"
#include "win/contrast.h"
#include "win/controlids.h"
#include "win/utf16.h"

#include "opening_results.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <oleacc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using win::contrast;

using form::Kind;
using lang::Language;
using lang::TextId;
using win::utf16;
using win::utf8;

// A Unix path as wine's Z: drive shows it; a Windows path as it is.
std::wstring windowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return utf16(path);
}

std::string environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

const std::wstring kTitle = utf16("K306 calcul Atelier Ohmique version " K306_VERSION);

// Waits up to `seconds` for `done` to hold, looking again every 20 ms.
bool waitFor(const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// What k306-capacity says for these arguments, run in-process as the program runs it: its lines
// "name: value" by name.
std::map<std::string, std::string> capacity(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const cli::RunResult result = cli::run(views, dates::localNow());
  std::map<std::string, std::string> lines;
  std::size_t start = 0;
  while (start < result.out.size()) {
    std::size_t end = result.out.find('\n', start);
    if (end == std::string::npos) end = result.out.size();
    const std::string line = result.out.substr(start, end - start);
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
    start = end + 1;
  }
  return lines;
}

// The rows of the control table that the Tab key visits, in tab order: the order of the rows.
std::vector<const form::ControlSpec*> tabStops() {
  std::vector<const form::ControlSpec*> stops;
  for (const form::ControlSpec& spec : form::kControls) {
    if (form::isTabStop(spec)) stops.push_back(&spec);
  }
  return stops;
}

// The running program and its window.
class Window {
 public:
  Window() : Window(environment("K306_WINDOW", K306_WINDOW_PATH)) {}
  explicit Window(const std::string& program) {
    const std::wstring path = windowsPath(program);
    std::wstring command = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << utf8(path);
      return;
    }
    waitFor([&] { return (window_ = findOwnWindow()) != nullptr; }, 30);
    if (window_ == nullptr) {
      ADD_FAILURE() << "no window titled \"" << utf8(kTitle) << "\" after 30 s";
      return;
    }
    thread_ = GetWindowThreadProcessId(window_, nullptr);
    WaitForInputIdle(process_.hProcess, 10000);
    // Ready for input: in front, with the focus on one of its controls.
    if (bringToFront() && !waitFor([&] { return !focus().empty(); }, 5)) {
      ADD_FAILURE() << "no control of the window has the focus after 5 s";
    }
  }

  ~Window() {
    if (process_.hProcess == nullptr) return;
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the window did not close";
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }

  bool found() const { return window_ != nullptr; }
  HANDLE process() const { return process_.hProcess; }
  HWND handle() const { return window_; }

  HWND control(std::string_view name) const { return GetDlgItem(window_, win::controlId(name)); }
  HWND upDown(std::string_view name) const {
    return GetDlgItem(window_, win::controlId(name) + win::kUpDownOffset);
  }

  static std::string text(HWND window) {
    wchar_t buffer[512] = {};
    SendMessageW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
    return utf8(buffer);
  }
  std::string text(std::string_view name) const { return text(control(name)); }
  bool checked(std::string_view name) const {
    return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  int selection(std::string_view name) const {
    return static_cast<int>(SendMessageW(control(name), CB_GETCURSEL, 0, 0));
  }
  std::vector<std::string> items(std::string_view name) const {
    std::vector<std::string> items;
    const auto count = SendMessageW(control(name), CB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
      wchar_t buffer[256] = {};
      SendMessageW(control(name), CB_GETLBTEXT, static_cast<WPARAM>(k),
                   reinterpret_cast<LPARAM>(buffer));
      items.push_back(utf8(buffer));
    }
    return items;
  }
  // The control that has the focus, by its name ("" for none of the table's).
  std::string focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return "";
    for (HWND h = info.hwndFocus; h != nullptr && h != window_; h = GetParent(h)) {
      if (GetParent(h) == window_) {
        const int row = win::controlRow(GetDlgCtrlID(h));
        return row >= 0 ? std::string(form::kControls[static_cast<std::size_t>(row)].name) : "";
      }
    }
    return "";
  }

  // Input from here reaches the window only once it is the foreground window and active: until
  // then wine hands keys and clicks to whatever had the foreground, or to no window at all. Each
  // way of giving input below first makes sure of that, reading it back with a bounded wait, and
  // then reads back that its input arrived; a lost input is a failure of that step, said as such.

  // Brings the window to the front; false, with the failure said, when it does not get there.
  bool bringToFront() const {
    const auto inFront = [&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return GetForegroundWindow() == window_ && GetGUIThreadInfo(thread_, &info) &&
             info.hwndActive == window_;
    };
    if (inFront()) return true;
    SetForegroundWindow(window_);
    if (waitFor(inFront, 5)) return true;
    ADD_FAILURE()
        << "input would be lost: the window is not the active foreground window after 5 s";
    return false;
  }

  // Makes sure keys go to `name`: the window in front, `name` with the keyboard focus.
  bool keysGoTo(std::string_view name) const {
    if (!bringToFront()) return false;
    if (waitFor([&] { return focus() == name; }, 5)) return true;
    ADD_FAILURE() << "keys for " << name << " would be lost: the focus is on \"" << focus() << "\"";
    return false;
  }

  // Waits for the keyboard focus to reach `name` after an input; `input` names it for the
  // failure.
  bool focusReaches(std::string_view name, std::string_view input) const {
    if (waitFor([&] { return focus() == name; }, 5)) return true;
    ADD_FAILURE() << input << " was lost: the focus is on \"" << focus() << "\", not " << name;
    return false;
  }

  // Moves the pointer to a point of a control's window, in its window's coordinates relative to
  // its size (0.5, 0.5: the middle), and reads it back over the control. False, with the failure
  // said (what the move was for: `purpose`), when it does not get there.
  bool pointTo(HWND target, double x, double y, std::string_view purpose) const {
    if (!bringToFront()) return false;
    const POINT point = pointIn(target, x, y);
    INPUT move = mouse(point, 0);
    SendInput(1, &move, sizeof(INPUT));
    const auto overTarget = [&] {
      POINT cursor{};
      if (!GetCursorPos(&cursor)) return false;
      HWND under = WindowFromPoint(cursor);
      return under == target || IsChild(target, under);
    };
    if (waitFor(overTarget, 5)) return true;
    POINT cursor{};
    GetCursorPos(&cursor);
    ADD_FAILURE() << purpose << ": the pointer is at (" << cursor.x << ", " << cursor.y
                  << "), not over the control at (" << point.x << ", " << point.y << ")";
    return false;
  }

  // A left click at a point of a control's window (see pointTo). The button's events carry the
  // pointer's position, so that no pointer move of the display's own between them takes the click
  // elsewhere. False, with the failure said, when it cannot be sent.
  bool click(HWND target, double x = 0.5, double y = 0.5) const {
    if (!pointTo(target, x, y, "a click would be lost")) return false;
    const POINT point = pointIn(target, x, y);
    INPUT buttons[2] = {mouse(point, MOUSEEVENTF_LEFTDOWN), mouse(point, MOUSEEVENTF_LEFTUP)};
    SendInput(2, buttons, sizeof(INPUT));
    return true;
  }
  bool click(std::string_view name) const { return click(control(name)); }

  // Clicks a check box and waits for its tick to change.
  void toggle(std::string_view name) const {
    const bool before = checked(name);
    if (!click(name)) return;
    if (!waitFor([&] { return checked(name) != before; }, 5)) {
      ADD_FAILURE() << "the click on " << name << " was lost: it is still "
                    << (before ? "ticked" : "not ticked");
    }
  }

  // Types the characters of `text` into `name`, which has the focus, and waits for the field to
  // show `shows`.
  void type(std::string_view name, const std::string& text, const std::string& shows) const {
    if (!keysGoTo(name)) return;
    std::vector<INPUT> inputs;
    for (wchar_t c : utf16(text)) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
      inputs.push_back(input);
      input.ki.dwFlags |= KEYEVENTF_KEYUP;
      inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (!waitFor([&] { return this->text(name) == shows; }, 5)) {
      ADD_FAILURE() << "the keys \"" << text << "\" typed into " << name
                    << " were lost: it shows \"" << this->text(name) << "\", not \"" << shows
                    << "\"";
    }
  }

  // Presses a key, with Shift held if asked, in `name`, which has the focus. The caller reads
  // back what the key does.
  void press(std::string_view name, WORD key, bool shift = false) const {
    if (!keysGoTo(name)) return;
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, DWORD flags) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = vk;
      input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  }

  // Clicks into an edit, selects its whole text and types `text` over it, as a user does.
  void typeInto(std::string_view name, const std::string& text) const {
    if (!click(name) || !focusReaches(name, "the click on " + std::string(name))) return;
    SendMessageW(control(name), EM_SETSEL, 0, -1);
    type(name, text, text);
  }

  // Picks item `index` of a combo box, as its list reports a user's pick.
  void pick(std::string_view name, int index) const {
    SendMessageW(control(name), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(win::controlId(name), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control(name)));
  }

  // Moves the scroll bar as its arrows, page areas or thumb report it.
  void scroll(std::string_view name, int request, int position = 0) const {
    SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(request, position),
                 reinterpret_cast<LPARAM>(control(name)));
  }

 private:
  static POINT pointIn(HWND target, double x, double y) {
    RECT rect{};
    GetWindowRect(target, &rect);
    return {static_cast<LONG>(rect.left + (rect.right - rect.left) * x),
            static_cast<LONG>(rect.top + (rect.bottom - rect.top) * y)};
  }
  // The pointer's input at a point of the screen, with the buttons' `flags`.
  static INPUT mouse(POINT point, DWORD flags) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((point.x * 65535.0 + screenWidth / 2) / (screenWidth - 1));
    input.mi.dy = static_cast<LONG>((point.y * 65535.0 + screenHeight / 2) / (screenHeight - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
  }

  HWND findOwnWindow() const {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, kTitle.c_str())) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == process_.dwProcessId && IsWindowVisible(window)) return window;
    }
    return nullptr;
  }

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  DWORD thread_ = 0;
};

// The colours of part of the window.
struct Region {
  COLORREF background = 0;  // the commonest colour
  int readablePixels = 0;   // pixels contrasting 4.5:1 at least with it
  double bestContrast = 1;
};

std::string hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                GetBValue(colour));
  return text;
}

// The window's client area as the screen shows it, top row first, in 0x00RRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  COLORREF at(int x, int y) const {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The colours of a rectangle of the picture.
  Region region(const RECT& rect) const {
    std::map<COLORREF, int> counts;
    for (LONG y = std::max(0L, rect.top); y < std::min<LONG>(height, rect.bottom); ++y) {
      for (LONG x = std::max(0L, rect.left); x < std::min<LONG>(width, rect.right); ++x) {
        ++counts[at(x, y)];
      }
    }
    Region region;
    int most = 0;
    for (const auto& [colour, count] : counts) {
      if (count > most) {
        most = count;
        region.background = colour;
      }
    }
    for (const auto& [colour, count] : counts) {
      const double ratio = contrast(colour, region.background);
      region.bestContrast = std::max(region.bestContrast, ratio);
      if (ratio >= 4.5) region.readablePixels += count;
    }
    return region;
  }
};

// The window's client area as the screen shows it now.
Picture grab(HWND window) {
  // The client area: without a window manager the frame is not drawn.
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  Picture picture;
  picture.width = rect.right - rect.left;
  picture.height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(first, first + static_cast<std::size_t>(picture.width) * picture.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The window drawn again in full, once its picture has stopped changing: another process paints
// it, in its own time.
Picture capture(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  Picture picture = grab(window);
  waitFor(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Picture again = grab(window);
        const bool same = again.pixels == picture.pixels;
        picture = std::move(again);
        return same;
      },
      5);
  return picture;
}

// The recording the window shows: its duration and end, and k306-capacity's for the same choices
// and the start the window shows.
void expectSameRecording(const Window& window, std::vector<std::string> arguments,
                         const std::string& lang, const std::string& label) {
  arguments.insert(arguments.end(), {"--lang", lang, "--start", window.text("EDateDebut")});
  const auto expected = capacity(arguments);
  ASSERT_TRUE(expected.count("duration")) << label << ": k306-capacity gave no duration";
  // The window recomputes within the event; a click reaches it through the input queue.
  waitFor([&] { return window.text("eDuree") == expected.at("duration"); }, 5);
  EXPECT_EQ(window.text("eDuree"), expected.at("duration")) << label;
  EXPECT_EQ(window.text("eDateFin"), expected.at("end")) << label;
}

// Coordinates in the display's own pixels, as the window, which scales itself, uses them.
[[maybe_unused]] const bool dpiAware =
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

// Tests that act on the window: each has a window of its own, just started.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.found()); }
  Window window;
};

// Tests that only look at the window as it opened, and move the focus: one window for them all,
// started once (each start costs about a second under wine).
class OpenedWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared = new Window; }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(window.found()); }
  static inline Window* shared = nullptr;
  const Window& window = *shared;
};

TEST_F(OpenedWindowTest, StartUpState) {
  EXPECT_EQ(Window::text(window.handle()), utf8(kTitle));
  struct Field {
    const char* name;
    std::string text;
  };
  const Field fields[] = {
      {"cbLangue", "English"},
      {"cbVersion", lang::translation(TextId::firmware15, Language::English)},
      {"cbCABLAGE", lang::translation(TextId::wiringThreePhase4, Language::English)},
  };
  for (const Field& field : fields) EXPECT_EQ(window.text(field.name), field.text) << field.name;
  for (const opening::Field& field : opening::kFields) {
    EXPECT_EQ(window.text(field.name), field.text) << field.name;
  }
  EXPECT_EQ(window.selection("cbLangue"), 1);
  EXPECT_EQ(window.selection("cbVersion"), 1);
  EXPECT_EQ(window.selection("cbCABLAGE"), 3);
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.kind == Kind::CheckBox) {
      EXPECT_EQ(window.checked(spec.name), spec.name == "cbFrequence") << spec.name;
    }
  }
  EXPECT_EQ(SendMessageW(window.control("sbProportion"), SBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessageW(window.control("pbProportion"), PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(window.focus(), "cbFrequence");
  // The start is the clock's date and time when the window opened, written month first.
  const std::time_t now = std::time(nullptr);
  char today[32];
  std::strftime(today, sizeof today, "%m/%d/%y", std::localtime(&now));
  EXPECT_EQ(window.text("EDateDebut").substr(0, 8), today);
  expectSameRecording(window, {}, "en", "start-up");
}

// Each step is a user's action on the same window; the arguments say the same choices to
// k306-capacity, all steps so far together.
TEST_F(WindowTest, ResultsFollowEveryKindOfControl) {
  struct Step {
    const char* action;
    std::function<void(const Window&)> act;
    std::vector<std::string> arguments;
    const char* knownDuration;  // where one is known by heart
  };
  const Step steps[] = {
      {"click URMS",
       [](const Window& w) { w.toggle("cbURMS"); },
       {"--record", "Frequence,URMS"},
       "3Days+00:48:07"},
      {"type 60 and Enter into the period",
       [](const Window& w) {
         w.typeInto("csPINePeriode", "60");
         w.press("csPINePeriode", VK_RETURN);
       },
       {"--record", "Frequence,URMS", "--period", "60"},
       nullptr},
      {"click the period's up arrow",
       [](const Window& w) {
         if (!w.click(w.upDown("csPINePeriode"), 0.5, 0.25)) return;
         if (!waitFor([&] { return w.text("csPINePeriode") == "120"; }, 5)) {
           ADD_FAILURE() << "the click on the up arrow was lost: the period shows "
                         << w.text("csPINePeriode");
         }
       },
       {"--record", "Frequence,URMS", "--period", "120"},
       nullptr},
      {"tick Harm1, type 12 and 40 into its bounds, Tab out",
       [](const Window& w) {
         w.toggle("cbHarm1");
         w.typeInto("csPINeHarm1low", "12");
         w.press("csPINeHarm1low", VK_TAB);
         if (!w.focusReaches("csPINeHarm1high", "Tab")) return;
         SendMessageW(w.control("csPINeHarm1high"), EM_SETSEL, 0, -1);
         w.type("csPINeHarm1high", "4", "4");
         // Typed text is delivered when the field is left: the low bound is not pushed down.
         EXPECT_EQ(w.text("csPINeHarm1low"), "12");
         w.type("csPINeHarm1high", "0", "40");
         w.press("csPINeHarm1high", VK_TAB);
         w.focusReaches("cbHarm1OddOnly", "Tab");
       },
       {"--record", "Frequence,URMS", "--period", "120", "--harm1", "12:40"},
       nullptr},
      {"pick single-phase wiring",
       [](const Window& w) { w.pick("cbCABLAGE", 0); },
       {"--record", "Frequence,URMS", "--period", "120", "--harm1", "12:40", "--wiring", "single"},
       nullptr},
      {"scroll the used memory one page, then drag it to 35",
       [](const Window& w) {
         w.scroll("sbProportion", SB_PAGERIGHT);
         EXPECT_EQ(SendMessageW(w.control("pbProportion"), PBM_GETPOS, 0, 0), 10);
         w.scroll("sbProportion", SB_THUMBPOSITION, 35);
       },
       {"--record", "Frequence,URMS", "--period", "120", "--harm1", "12:40", "--wiring", "single",
        "--used", "35"},
       nullptr},
      {"change the type",
       [](const Window& w) {
         if (!w.click("bChangerDeType")) return;
         if (!waitFor([&] { return w.text("eType") == "K304"; }, 5)) {
           ADD_FAILURE() << "the click on bChangerDeType was lost: the type is " << w.text("eType");
         }
       },
       {"--record", "Frequence,URMS", "--period", "120", "--harm1", "12:40", "--wiring", "single",
        "--used", "35", "--type", "K304"},
       nullptr},
      {"pick firmware 1.4",
       [](const Window& w) { w.pick("cbVersion", 0); },
       {"--record", "Frequence,URMS", "--period", "120", "--harm1", "12:40", "--wiring", "single",
        "--used", "35", "--type", "K304", "--firmware", "1.4"},
       nullptr},
  };
  for (const Step& step : steps) {
    {
      SCOPED_TRACE(step.action);
      step.act(window);
    }
    // Every later step builds on this one: a lost input stops the test where it was lost.
    ASSERT_FALSE(HasFailure()) << "at the step \"" << step.action << "\"";
    expectSameRecording(window, step.arguments, "en", step.action);
    if (step.knownDuration != nullptr) {
      EXPECT_EQ(window.text("eDuree"), step.knownDuration) << step.action;
    }
  }
  EXPECT_EQ(window.text("csPINeHarm1high"), "40");
  EXPECT_EQ(window.text("csPINePeriode"), "120");
  EXPECT_EQ(SendMessageW(window.control("sbProportion"), SBM_GETPOS, 0, 0), 35);
  EXPECT_EQ(SendMessageW(window.control("pbProportion"), PBM_GETPOS, 0, 0), 35);
}

TEST_F(WindowTest, StartDateAndTodayButton) {
  window.typeInto("EDateDebut", "12/31/99 23:59:59");
  ASSERT_FALSE(HasFailure());
  expectSameRecording(window, {}, "en", "start typed");
  EXPECT_EQ(window.text("eDateFin"), "01/13/00 03:14:03");
  // Enter on the focused Today button, reached with the Tab key.
  const auto stops = tabStops();
  std::size_t from = 0;
  std::size_t to = 0;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    if (stops[k]->name == "EDateDebut") from = k;
    if (stops[k]->name == "bAujourdhuit") to = k;
  }
  for (std::size_t k = from; k < to; ++k) {
    window.press(stops[k]->name, VK_TAB);
    ASSERT_TRUE(window.focusReaches(stops[k + 1]->name, "Tab from " + std::string(stops[k]->name)));
  }
  const std::time_t before = std::time(nullptr);
  window.press("bAujourdhuit", VK_RETURN);
  waitFor([&] { return window.text("EDateDebut") != "12/31/99 23:59:59"; }, 5);
  const std::time_t after = std::time(nullptr);
  std::tm shown{};
  const std::string start = window.text("EDateDebut");
  ASSERT_EQ(std::sscanf(start.c_str(), "%2d/%2d/%2d %2d:%2d:%2d", &shown.tm_mon, &shown.tm_mday,
                        &shown.tm_year, &shown.tm_hour, &shown.tm_min, &shown.tm_sec),
            6)
      << start;
  shown.tm_mon -= 1;
  shown.tm_year += 100;
  shown.tm_isdst = -1;
  const std::time_t at = std::mktime(&shown);
  EXPECT_GE(at, before) << start;
  EXPECT_LE(at, after) << start;
  expectSameRecording(window, {}, "en", "Today");
}

TEST_F(WindowTest, TextsOfTheThreeLanguages) {
  const char* codes[] = {"fr", "en", "de"};
  for (Language language : {Language::French, Language::German, Language::English}) {
    const int index = static_cast<int>(language);
    window.pick("cbLangue", index);
    for (const form::ControlSpec& spec : form::kControls) {
      if (spec.text) {
        EXPECT_EQ(window.text(spec.name), lang::translation(*spec.text, language))
            << spec.name << " in " << lang::languageName(language);
      }
    }
    std::vector<std::string> wiring;
    for (const TextId item : lang::kWiringItems)
      wiring.push_back(lang::translation(item, language));
    EXPECT_EQ(window.items("cbCABLAGE"), wiring) << lang::languageName(language);
    EXPECT_EQ(window.text("cbCABLAGE"), wiring[3]) << lang::languageName(language);
    EXPECT_EQ(Window::text(window.handle()), utf8(kTitle));
    expectSameRecording(window, {}, codes[index], std::string(lang::languageName(language)));
  }
  // French as a French user reads it.
  window.pick("cbLangue", 0);
  EXPECT_EQ(window.text("lPeriode"), "Période en secondes");
  EXPECT_EQ(window.text("bAujourdhuit"), "Aujourd'hui ==>");
  EXPECT_EQ(window.text("lDateDebutFormat"), "jj/mm/aa hh:mn:ss");
  EXPECT_EQ(window.text("eDuree"), opening::kDurationFrench);
}

// The taskbar shows a button for each visible top-level window that has no owner and is no tool
// window, or that asks for one: the program's one such window says the application's title, and
// owns the main window, which keeps its own caption. (Wine's plain desktop has no taskbar: the
// test reads the rule the taskbar applies.)
TEST_F(OpenedWindowTest, TaskbarButtonSaysTheApplicationTitle) {
  struct Search {
    DWORD process;
    std::vector<HWND> buttons;
  } search{GetProcessId(window.process()), {}};
  EnumWindows(
      [](HWND top, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(top, &owner);
        const LONG_PTR extended = GetWindowLongPtrW(top, GWL_EXSTYLE);
        const bool shown =
            (GetWindow(top, GW_OWNER) == nullptr && !(extended & WS_EX_TOOLWINDOW)) ||
            (extended & WS_EX_APPWINDOW);
        if (owner == found.process && IsWindowVisible(top) && shown) found.buttons.push_back(top);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  ASSERT_EQ(search.buttons.size(), 1u);
  EXPECT_EQ(Window::text(search.buttons[0]), "calcul K306");
  EXPECT_EQ(GetWindow(window.handle(), GW_OWNER), search.buttons[0]);
  EXPECT_EQ(Window::text(window.handle()), utf8(kTitle));
}

// Every control where the table puts it, scaled to the display's DPI; the client area too.
TEST_F(OpenedWindowTest, LayoutFollowsTheTableAtTheDisplaysDpi) {
  const int dpi = std::atoi(environment("K306_EXPECTED_DPI", "96").c_str());
  const auto scaled = [&](int pixels) { return MulDiv(pixels, dpi, 96); };
  RECT client{};
  GetClientRect(window.handle(), &client);
  EXPECT_EQ(client.right, scaled(form::kClientWidth));
  EXPECT_EQ(client.bottom, scaled(form::kClientHeight));
  for (const form::ControlSpec& spec : form::kControls) {
    HWND control = window.control(spec.name);
    ASSERT_NE(control, nullptr) << spec.name;
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, scaled(spec.rect.left)) << spec.name;
    EXPECT_EQ(rect.top, scaled(spec.rect.top)) << spec.name;
    int width = rect.right - rect.left;
    if (spec.kind == Kind::SpinEdit) {
      RECT arrows{};
      GetWindowRect(window.upDown(spec.name), &arrows);
      MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&arrows), 2);
      EXPECT_EQ(arrows.left, rect.right) << spec.name;
      width = arrows.right - rect.left;
    }
    if (!(spec.look & form::kAutoSize)) {
      EXPECT_EQ(width, scaled(spec.rect.width)) << spec.name;
    }
    if (spec.kind != Kind::ComboBox) {
      EXPECT_EQ(rect.bottom - rect.top, scaled(spec.rect.height)) << spec.name;
    }
  }
}

// The window's client area as the screen shows it, kept for people to look at.
TEST_F(OpenedWindowTest, Screenshot) {
  const std::string path = environment("K306_SCREENSHOT", "");
  if (path.empty()) GTEST_SKIP() << "K306_SCREENSHOT names no file";
  const Picture picture = capture(window.handle());
  ASSERT_FALSE(picture.pixels.empty());
  // A 24-bit bitmap, bottom row first, as image programs read it everywhere.
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = picture.width;
  header.biHeight = picture.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
  std::vector<char> image(rowBytes * picture.height, 0);
  for (int y = 0; y < picture.height; ++y) {
    char* row = image.data() + rowBytes * (picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      const COLORREF colour = picture.at(x, y);
      row[3 * x] = static_cast<char>(GetBValue(colour));
      row[3 * x + 1] = static_cast<char>(GetGValue(colour));
      row[3 * x + 2] = static_cast<char>(GetRValue(colour));
    }
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(image.size());
  std::ofstream out(windowsPath(path).c_str(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  EXPECT_TRUE(out.good()) << path;
}

// Every text of the window in the display's colour scheme (the ordinary one, or the high-contrast
// scheme win_window.sh sets): in each label, check box, field and combo box, some of the text's
// pixels stand out from the control's background by 4.5:1 at least; the background is the
// scheme's, and the layout's silver under the ordinary scheme.
TEST_F(OpenedWindowTest, EveryTextReadsInTheColourScheme) {
  // Silver fields belong to the ordinary scheme: under a high-contrast one (which wine cannot
  // turn on) or one whose field text does not read on silver, fields take the scheme's colours.
  HIGHCONTRASTW highContrast{};
  highContrast.cbSize = sizeof highContrast;
  SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0);
  const bool ordinary = environment("K306_SCHEME", "ordinary") == "ordinary";
  const bool silver = !(highContrast.dwFlags & HCF_HIGHCONTRASTON) &&
                      contrast(GetSysColor(COLOR_WINDOWTEXT), RGB(192, 192, 192)) >= 4.5;
  EXPECT_TRUE(!ordinary || silver) << "the ordinary scheme has silver fields";
  const Picture picture = capture(window.handle());
  ASSERT_FALSE(picture.pixels.empty());
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.kind != Kind::Label && spec.kind != Kind::CheckBox && spec.kind != Kind::Edit &&
        spec.kind != Kind::SpinEdit && spec.kind != Kind::ComboBox) {
      continue;
    }
    HWND control = window.control(spec.name);
    // Where the text is drawn: a check box's caption right of its box, a combo box's field.
    HWND area = control;
    RECT rect{};
    GetClientRect(control, &rect);
    if (spec.kind == Kind::CheckBox) {
      rect.left += MulDiv(GetSystemMetrics(SM_CXMENUCHECK) + 2, GetDpiForWindow(control), 96);
    }
    if (spec.kind == Kind::ComboBox) {
      // The combo box's field: its edit (GetComboBoxInfo does not reach another process).
      area = FindWindowExW(control, nullptr, WC_EDITW, nullptr);
      ASSERT_NE(area, nullptr) << spec.name;
      GetClientRect(area, &rect);
    }
    MapWindowPoints(area, window.handle(), reinterpret_cast<POINT*>(&rect), 2);
    const Region region = picture.region(rect);
    const COLORREF expected =
        (spec.look & form::kSilver) && silver ? RGB(192, 192, 192)
        : spec.kind == Kind::Label || spec.kind == Kind::CheckBox || (spec.look & form::kReadOnly)
            ? GetSysColor(COLOR_BTNFACE)
            : GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(region.background, expected) << spec.name << ": the background is "
                                           << hex(region.background) << ", not " << hex(expected);
    EXPECT_GE(region.readablePixels, 3)
        << spec.name << " (\"" << window.text(spec.name)
        << "\"): no text pixel contrasts 4.5:1 with " << hex(region.background)
        << "; the most contrasting is " << region.bestContrast << ":1";
  }
}

TEST_F(OpenedWindowTest, TabWalksTheTableTabOrder) {
  const auto stops = tabStops();
  ASSERT_EQ(window.focus(), stops.front()->name);
  for (std::size_t k = 1; k <= stops.size(); ++k) {
    const std::string_view expected = stops[k % stops.size()]->name;
    window.press(stops[k - 1]->name, VK_TAB);
    ASSERT_TRUE(window.focusReaches(expected, "Tab number " + std::to_string(k)));
  }
  window.press(stops.front()->name, VK_TAB, true);
  ASSERT_TRUE(window.focusReaches(stops.back()->name, "Shift+Tab from the first control"));
  // The scroll bar takes the focus when clicked too: here its right arrow.
  ASSERT_TRUE(window.click(window.control("sbProportion"), 0.97, 0.5));
  ASSERT_TRUE(window.focusReaches("sbProportion", "the click on the scroll bar's arrow"));
  waitFor([&] { return SendMessageW(window.control("pbProportion"), PBM_GETPOS, 0, 0) == 1; }, 5);
  EXPECT_EQ(SendMessageW(window.control("pbProportion"), PBM_GETPOS, 0, 0), 1);
}

// A hint shows where the pointer rests: over the used-memory label, then over the language box's
// field, the program's tooltip appears.
TEST_F(OpenedWindowTest, AHintShowsWhereThePointerRests) {
  const DWORD process = GetProcessId(window.process());
  const auto tooltipShown = [process] {
    struct Search {
      DWORD process;
      bool shown;
    } search{process, false};
    EnumWindows(
        [](HWND top, LPARAM data) -> BOOL {
          auto& found = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(top, &owner);
          wchar_t name[64] = {};
          GetClassNameW(top, name, 64);
          if (owner == found.process && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 &&
              IsWindowVisible(top)) {
            found.shown = true;
          }
          return !found.shown;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
  };
  HWND field = FindWindowExW(window.control("cbLangue"), nullptr, WC_EDITW, nullptr);
  for (HWND hinted : {window.control("lProportion"), field}) {
    // Away first, over a control without a hint, until no tooltip shows.
    ASSERT_TRUE(window.pointTo(window.control("eType"), 0.5, 0.5, "moving away"));
    waitFor([&] { return !tooltipShown(); }, 5);
    ASSERT_TRUE(window.pointTo(hinted, 0.3, 0.5, "resting on a hinted control"));
    EXPECT_TRUE(waitFor(tooltipShown, 5))
        << "no tooltip over " << (hinted == field ? "cbLangue's field" : "lProportion");
  }
  ASSERT_TRUE(window.pointTo(window.control("eType"), 0.5, 0.5, "moving away"));
}

// What a screen reader reads as the name of a window's client object (MSAA), or a note saying
// why there is none.
std::string accessibleNameOf(HWND window) {
  IAccessible* object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object));
  if (FAILED(found) || object == nullptr) return "<no object>";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT read = object->get_accName(self, &name);
  object->Release();
  const std::string text = read == S_OK && name != nullptr ? utf8(name) : "<no name>";
  SysFreeString(name);
  return text;
}

// A single-threaded apartment for the test's thread while it reads objects of the window.
class Apartment {
 public:
  Apartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~Apartment() {
    if (entered_) CoUninitialize();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

 private:
  bool entered_;
};

// In each language, each of the table's controls is named as the form's table names it (the name
// the Qt window gives it): its caption, the label beside it, or a name of its own; a combo box's
// field, which has the focus when the box has it, says the box's name.
TEST_F(WindowTest, EveryControlHasItsNameInTheWindowsLanguage) {
  const Apartment apartment;
  for (const Language language : {Language::French, Language::German, Language::English}) {
    window.pick("cbLangue", static_cast<int>(language));
    const std::string in = std::string(" in ") + std::string(lang::languageName(language));
    for (const form::ControlSpec& spec : form::kControls) {
      const std::string expected(form::accessibleName(spec, language));
      ASSERT_FALSE(expected.empty()) << spec.name;
      EXPECT_EQ(accessibleNameOf(window.control(spec.name)), expected) << spec.name << in;
      if (spec.kind == Kind::ComboBox) {
        HWND field = FindWindowExW(window.control(spec.name), nullptr, WC_EDITW, nullptr);
        EXPECT_EQ(accessibleNameOf(field), expected) << spec.name << "'s field" << in;
      }
    }
  }
}

// Win events of one kind raised by the window's process, heard out of context as a screen reader
// hears them: the hook's thread (this one) receives them while it pumps its messages.
class WinEvents {
 public:
  WinEvents(DWORD event, DWORD process) : process_(process) {
    current_ = this;
    // Every process's events, sorted here: wine 8 delivers none to a hook given a process.
    hook_ = SetWinEventHook(event, event, nullptr, &WinEvents::heard, 0, 0,
                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  }
  ~WinEvents() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  WinEvents(const WinEvents&) = delete;
  WinEvents& operator=(const WinEvents&) = delete;

  bool hooked() const { return hook_ != nullptr; }
  // Pumps this thread's messages for `seconds`.
  void pump(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }
  // The events heard for the client object of `window` since the last call, which forgets them.
  int take(HWND window) {
    int count = 0;
    for (auto it = heard_.begin(); it != heard_.end();) {
      if (it->first == window && it->second == OBJID_CLIENT) {
        ++count;
        it = heard_.erase(it);
      } else {
        ++it;
      }
    }
    return count;
  }

 private:
  static void CALLBACK heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (current_ != nullptr && process == current_->process_) {
      current_->heard_.emplace_back(window, object);
    }
  }
  static inline WinEvents* current_ = nullptr;
  DWORD process_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<std::pair<HWND, LONG>> heard_;
};

// Each new result is announced once: ticking a box, picking the other firmware (which changes
// what ARMS records) and another language each raise one value change on the duration and one on
// the end, where their texts change, and none where they do not.
TEST_F(WindowTest, EachNewResultRaisesOneValueChange) {
  WinEvents events(EVENT_OBJECT_VALUECHANGE, GetProcessId(window.process()));
  ASSERT_TRUE(events.hooked());
  struct Step {
    const char* action;
    std::function<void(const Window&)> act;
  };
  const Step steps[] = {
      {"tick ARMS", [](const Window& w) { w.toggle("cbARMS"); }},
      {"pick firmware 1.4", [](const Window& w) { w.pick("cbVersion", 0); }},
      {"pick French", [](const Window& w) { w.pick("cbLangue", 0); }},
      {"pick French again", [](const Window& w) { w.pick("cbLangue", 0); }},
      {"untick ARMS", [](const Window& w) { w.toggle("cbARMS"); }},
  };
  HWND duration = window.control("eDuree");
  HWND end = window.control("eDateFin");
  events.pump(0.5);
  events.take(duration);
  events.take(end);
  for (const Step& step : steps) {
    const std::string durationBefore = Window::text(duration);
    const std::string endBefore = Window::text(end);
    step.act(window);
    ASSERT_FALSE(HasFailure()) << step.action;
    const int changes =
        (Window::text(duration) != durationBefore) + (Window::text(end) != endBefore);
    // Events come in their own time: a while for them, and for any that should not come.
    events.pump(1);
    EXPECT_EQ(events.take(duration), Window::text(duration) != durationBefore ? 1 : 0)
        << step.action << ": eDuree went from \"" << durationBefore << "\" to \""
        << Window::text(duration) << "\"";
    EXPECT_EQ(events.take(end), Window::text(end) != endBefore ? 1 : 0)
        << step.action << ": eDateFin went from \"" << endBefore << "\" to \"" << Window::text(end)
        << "\"";
    if (std::string(step.action) != "pick French again") {
      EXPECT_GT(changes, 0) << step.action << " changed no result";
    }
  }
}

// A new language renames the controls whose names it translates: each raises one name change.
TEST_F(WindowTest, ANewLanguageRaisesANameChangeForEachNameItChanges) {
  WinEvents events(EVENT_OBJECT_NAMECHANGE, GetProcessId(window.process()));
  ASSERT_TRUE(events.hooked());
  window.pick("cbLangue", static_cast<int>(Language::German));
  events.pump(3);
  for (const form::ControlSpec& spec : form::kControls) {
    const bool renamed = form::accessibleName(spec, Language::German) !=
                         form::accessibleName(spec, Language::English);
    EXPECT_EQ(events.take(window.control(spec.name)) > 0, renamed) << spec.name;
  }
}

// The used memory from the keyboard alone: Tab reaches the scroll bar, whose arrow keys step it by
// its small change and whose page keys by its large change, Home and End to its ends; the bar over
// it and the results follow.
TEST_F(WindowTest, TheUsedMemoryScrollBarTakesTheKeyboard) {
  const auto stops = tabStops();
  std::size_t at = 0;
  while (stops[at]->name != window.focus()) ++at;
  while (stops[at]->name != "sbProportion") {
    window.press(stops[at]->name, VK_TAB);
    ++at;
    ASSERT_TRUE(window.focusReaches(stops[at]->name, "Tab"));
  }
  struct Key {
    WORD key;
    const char* name;
    int position;
  };
  const Key keys[] = {{VK_RIGHT, "Right", 1},    {VK_NEXT, "Page Down", 11},
                      {VK_RIGHT, "Right", 12},   {VK_LEFT, "Left", 11},
                      {VK_PRIOR, "Page Up", 1},  {VK_END, "End", 100},
                      {VK_PRIOR, "Page Up", 90}, {VK_HOME, "Home", 0},
                      {VK_LEFT, "Left", 0},      {VK_DOWN, "Down", 1},
                      {VK_UP, "Up", 0}};
  HWND bar = window.control("sbProportion");
  for (const Key& key : keys) {
    window.press("sbProportion", key.key);
    waitFor([&] { return SendMessageW(bar, SBM_GETPOS, 0, 0) == key.position; }, 5);
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), key.position) << key.name;
    EXPECT_EQ(SendMessageW(window.control("pbProportion"), PBM_GETPOS, 0, 0), key.position)
        << key.name;
    expectSameRecording(window, {"--used", std::to_string(key.position)}, "en", key.name);
  }
}

// A child window as another process sees it: enough to tell two windows' controls apart.
struct Child {
  std::string className;
  LONG style = 0;
  LONG extended = 0;
  int id = 0;
  RECT rect{};  // in the parent's client area
  std::string text;
  std::vector<std::string> items;  // a combo box's list, and the item selected
  LRESULT selection = 0;
  LRESULT check = 0;
  int position = 0;  // a scroll bar's or a progress bar's
};

// The date fields follow the clock: two programs started one after the other may show two
// moments. Their texts are compared by their shape, digits left out.
bool followsTheClock(int id) {
  return id == win::controlId("EDateDebut") || id == win::controlId("eDateFin");
}
std::string shapeOf(std::string text) {
  for (char& c : text) c = (c >= '0' && c <= '9') ? '9' : c;
  return text;
}

// The children of a window, in their order among its children (which is the tab order).
std::vector<Child> childrenOf(HWND parent) {
  std::vector<Child> children;
  for (HWND window = GetWindow(parent, GW_CHILD); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    Child child;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    child.className = utf8(name);
    child.style = GetWindowLongW(window, GWL_STYLE);
    child.extended = GetWindowLongW(window, GWL_EXSTYLE);
    child.id = GetDlgCtrlID(window);
    GetWindowRect(window, &child.rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&child.rect), 2);
    child.text = Window::text(window);
    if (followsTheClock(child.id)) child.text = shapeOf(child.text);
    if (lstrcmpiW(name, WC_COMBOBOXW) == 0) {
      const auto count = SendMessageW(window, CB_GETCOUNT, 0, 0);
      for (LRESULT k = 0; k < count; ++k) {
        wchar_t item[256] = {};
        SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(item));
        child.items.push_back(utf8(item));
      }
      child.selection = SendMessageW(window, CB_GETCURSEL, 0, 0);
    }
    if (lstrcmpiW(name, WC_BUTTONW) == 0) child.check = SendMessageW(window, BM_GETCHECK, 0, 0);
    if (lstrcmpiW(name, WC_SCROLLBARW) == 0) child.position = GetScrollPos(window, SB_CTL);
    if (lstrcmpiW(name, PROGRESS_CLASSW) == 0) {
      child.position = static_cast<int>(SendMessageW(window, PBM_GETPOS, 0, 0));
    }
    children.push_back(std::move(child));
  }
  return children;
}

// The name of the table's control an identifier stands for, or the identifier.
std::string controlName(int id) {
  const int row = win::controlRow(id);
  if (row < 0) return std::to_string(id);
  std::string name(form::kControls[static_cast<std::size_t>(row)].name);
  return id >= win::kFirstControlId + win::kUpDownOffset ? name + "'s arrows" : name;
}

// The bare program the window's start is measured against is the window it says it is: the same
// controls in the same order, each of the same class, styles, identifier, rectangle, text, items,
// tick and position, and the same pixels (the date fields, which follow the clock, left out).
TEST(BareWindowTest, ShowsTheSameWindowAsTheProgram) {
  std::vector<Child> real;
  std::vector<Child> bare;
  Picture realPicture;
  Picture barePicture;
  {
    Window window;
    ASSERT_TRUE(window.found());
    real = childrenOf(window.handle());
    realPicture = capture(window.handle());
  }
  {
    Window window(K306_BARE_WINDOW_PATH);
    ASSERT_TRUE(window.found());
    bare = childrenOf(window.handle());
    barePicture = capture(window.handle());
  }
  ASSERT_EQ(bare.size(), real.size()) << "the bare window has another number of controls";
  for (std::size_t k = 0; k < real.size(); ++k) {
    const Child& r = real[k];
    const Child& b = bare[k];
    const std::string what = "child " + std::to_string(k) + ", " + controlName(r.id);
    EXPECT_EQ(b.id, r.id) << what << ": the bare window has " << controlName(b.id) << " here";
    EXPECT_EQ(b.className, r.className) << what;
    EXPECT_EQ(b.style, r.style) << what << ": style " << std::hex << b.style << " against "
                                << r.style;
    EXPECT_EQ(b.extended, r.extended) << what;
    EXPECT_TRUE(EqualRect(&b.rect, &r.rect))
        << what << ": (" << b.rect.left << ", " << b.rect.top << ", " << b.rect.right << ", "
        << b.rect.bottom << ") against (" << r.rect.left << ", " << r.rect.top << ", "
        << r.rect.right << ", " << r.rect.bottom << ")";
    EXPECT_EQ(b.text, r.text) << what;
    EXPECT_EQ(b.items, r.items) << what;
    EXPECT_EQ(b.selection, r.selection) << what;
    EXPECT_EQ(b.check, r.check) << what;
    EXPECT_EQ(b.position, r.position) << what;
  }
  ASSERT_EQ(barePicture.width, realPicture.width);
  ASSERT_EQ(barePicture.height, realPicture.height);
  std::map<std::string, int> differences;
  for (int y = 0; y < realPicture.height; ++y) {
    for (int x = 0; x < realPicture.width; ++x) {
      if (barePicture.at(x, y) == realPicture.at(x, y)) continue;
      // Where the pixel is: the topmost control there, or the window's own face.
      std::string where = "the window's face";
      for (const Child& child : real) {
        if (x >= child.rect.left && x < child.rect.right && y >= child.rect.top &&
            y < child.rect.bottom) {
          where = controlName(child.id);
          if (followsTheClock(child.id)) where.clear();
          break;
        }
      }
      if (!where.empty()) ++differences[where];
    }
  }
  for (const auto& [where, count] : differences) {
    ADD_FAILURE() << count << " pixels differ in " << where;
  }
}

}  // namespace
