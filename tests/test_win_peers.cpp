// The Win32 window in-process, over the real form: after the start-up and after every program
// write each native control shows its model's state; the notifications Windows answers program
// writes with (EN_CHANGE after WM_SETTEXT, CBN_EDITCHANGE) raise no user event, while the same
// notifications from the user's side reach the models; an exception no handler catches shows in
// the standard error box and the window goes on. Needs a display (scripts/build-windows.sh).
#include "form/UcalculK306.h"
#include "form/table.h"
#include "win/controlids.h"
#include "win/mainwindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using form::Kind;

std::string utf8(const wchar_t* text) {
  char buffer[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

std::string windowText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return utf8(buffer);
}

class WindowInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<win::MainWindow>(GetModuleHandleW(nullptr));
    form = &window->form();
    window->show(SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    window.reset();
    form = nullptr;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  HWND control(std::string_view name) const {
    return GetDlgItem(window->handle(), win::controlId(name));
  }

  // Counts the change or click events of a control, still running its handler.
  int* countEvents(TNotifyEvent& event) {
    auto count = std::make_shared<int>(0);
    counters.push_back(count);
    event = [count, handler = event](TObject* sender) {
      ++*count;
      if (handler) handler(sender);
    };
    return count.get();
  }

  // Every control shows what its model holds.
  void expectShowsModels(const std::string& after) const {
    EXPECT_EQ(windowText(window->handle()), form->Caption()) << after;
    for (TControl* model : form->controls()) {
      HWND shown = control(model->Name());
      const std::string name = model->Name() + " after " + after;
      switch (model->kind()) {
        case Kind::Label:
          EXPECT_EQ(windowText(shown), static_cast<TLabel*>(model)->Caption()) << name;
          break;
        case Kind::Button:
          EXPECT_EQ(windowText(shown), static_cast<TButton*>(model)->Caption()) << name;
          break;
        case Kind::CheckBox: {
          auto* box = static_cast<TCheckBox*>(model);
          EXPECT_EQ(windowText(shown), box->Caption()) << name;
          EXPECT_EQ(SendMessageW(shown, BM_GETCHECK, 0, 0) == BST_CHECKED, box->Checked()) << name;
          break;
        }
        case Kind::Edit:
          EXPECT_EQ(windowText(shown), static_cast<TEdit*>(model)->Text()) << name;
          break;
        case Kind::SpinEdit:
          EXPECT_EQ(windowText(shown), static_cast<TCSpinEdit*>(model)->Text()) << name;
          break;
        case Kind::ComboBox: {
          auto* box = static_cast<TComboBox*>(model);
          EXPECT_EQ(windowText(shown), box->Text()) << name;
          EXPECT_EQ(SendMessageW(shown, CB_GETCURSEL, 0, 0), box->ItemIndex()) << name;
          std::vector<std::string> items;
          for (int k = 0; k < SendMessageW(shown, CB_GETCOUNT, 0, 0); ++k) {
            wchar_t item[256] = {};
            SendMessageW(shown, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(item));
            items.push_back(utf8(item));
          }
          EXPECT_EQ(items, box->Items()) << name;
          break;
        }
        case Kind::ScrollBar:
          EXPECT_EQ(GetScrollPos(shown, SB_CTL), static_cast<TScrollBar*>(model)->Position())
              << name;
          break;
        case Kind::ProgressBar:
          EXPECT_EQ(SendMessageW(shown, PBM_GETPOS, 0, 0),
                    static_cast<TProgressBar*>(model)->Position())
              << name;
          break;
        default:
          break;
      }
    }
  }

  TForm1* form = nullptr;
  std::unique_ptr<win::MainWindow> window;
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(WindowInProcess, ShowsTheStartUpState) { expectShowsModels("start-up"); }

// Program writes: the handlers the models run for them, and no second event from the
// notification Windows sends back.
TEST_F(WindowInProcess, ProgramWritesRaiseOnlyTheModelsOwnEvents) {
  struct Case {
    const char* write;
    std::function<void(TForm1&)> act;
    std::function<TNotifyEvent&(TForm1&)> event;  // the event counted
    int events;
  };
  const Case cases[] = {
      {"a new start date", [](TForm1& f) { f.EDateDebut->SetText("12/31/99 23:59:59"); },
       [](TForm1& f) -> TNotifyEvent& { return f.EDateDebut->OnChange; }, 1},
      {"the same start date", [](TForm1& f) { f.EDateDebut->SetText(f.EDateDebut->Text()); },
       [](TForm1& f) -> TNotifyEvent& { return f.EDateDebut->OnChange; }, 0},
      {"a period of 60", [](TForm1& f) { f.csPINePeriode->SetText("60"); },
       [](TForm1& f) -> TNotifyEvent& { return f.csPINePeriode->OnChange; }, 1},
      {"a wiring item", [](TForm1& f) { f.cbCABLAGE->SetItemIndex(0); },
       [](TForm1& f) -> TNotifyEvent& { return f.cbCABLAGE->OnChange; }, 0},
      {"a language box text", [](TForm1& f) { f.cbLangue->SetText("Deutsch"); },
       [](TForm1& f) -> TNotifyEvent& { return f.cbLangue->OnChange; }, 0},
      {"a used share", [](TForm1& f) { f.sbProportion->SetPosition(20); },
       [](TForm1& f) -> TNotifyEvent& { return f.sbProportion->OnChange; }, 1},
  };
  for (const Case& c : cases) {
    int* events = countEvents(c.event(*form));
    const int itemIndex = form->cbCABLAGE->ItemIndex();
    const int languageIndex = form->cbLangue->ItemIndex();
    c.act(*form);
    EXPECT_EQ(*events, c.events) << c.write;
    // A program write into a combo box's field leaves its selection alone.
    if (std::string(c.write) != "a wiring item") {
      EXPECT_EQ(form->cbCABLAGE->ItemIndex(), itemIndex) << c.write;
    }
    EXPECT_EQ(form->cbLangue->ItemIndex(), languageIndex) << c.write;
    expectShowsModels(c.write);
  }
}

// The user's side of the same controls: the notifications reach the models' entry points.
TEST_F(WindowInProcess, UserActionsReachTheModels) {
  HWND main = window->handle();
  int* dateChanges = countEvents(form->EDateDebut->OnChange);
  SetWindowTextW(control("EDateDebut"), L"12/31/99 23:59:59");
  EXPECT_EQ(*dateChanges, 1);
  EXPECT_EQ(form->EDateDebut->Text(), "12/31/99 23:59:59");
  EXPECT_EQ(form->eDateFin->Text(), "01/13/00 03:14:03");

  // Typed digits wait for Enter; the up-down's arrow key steps the value at once.
  int* periodChanges = countEvents(form->csPINePeriode->OnChange);
  HWND period = control("csPINePeriode");
  SendMessageW(period, EM_SETSEL, 0, -1);
  SendMessageW(period, WM_CHAR, L'6', 0);
  SendMessageW(period, WM_CHAR, L'0', 0);
  EXPECT_EQ(form->csPINePeriode->Text(), "60");
  EXPECT_EQ(*periodChanges, 0);
  MSG enter{period, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(window->handleKeys(enter));
  EXPECT_EQ(*periodChanges, 1);
  EXPECT_EQ(form->csPINePeriode->Value(), 60);
  SendMessageW(period, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(form->csPINePeriode->Text(), "120");

  // A pick in a combo box's list, and text typed into its field.
  int* wiringChanges = countEvents(form->cbCABLAGE->OnChange);
  SendMessageW(control("cbCABLAGE"), CB_SETCURSEL, 1, 0);
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(win::controlId("cbCABLAGE"), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(control("cbCABLAGE")));
  EXPECT_EQ(*wiringChanges, 1);
  EXPECT_EQ(form->cbCABLAGE->ItemIndex(), 1);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(control("cbCABLAGE"), &info);
  SendMessageW(info.hwndItem, WM_CHAR, L'x', 0);
  EXPECT_EQ(*wiringChanges, 2);
  EXPECT_EQ(form->cbCABLAGE->ItemIndex(), -1);

  // The scroll bar's page area, a check box and a button.
  SendMessageW(main, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(control("sbProportion")));
  EXPECT_EQ(form->sbProportion->Position(), 10);
  SendMessageW(control("cbURMS"), BM_CLICK, 0, 0);
  EXPECT_TRUE(form->cbURMS->Checked());
  SendMessageW(control("bChangerDeType"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->eType->Text(), "K304");
  expectShowsModels("the user's actions");
}

TEST_F(WindowInProcess, AnUncaughtErrorShowsTheErrorBoxAndTheWindowGoesOn) {
  const TNotifyEvent handler = form->cbURMS->OnClick;
  form->cbURMS->OnClick = [](TObject*) { throw std::runtime_error("Recorder not found."); };
  // The box is modal: another thread reads it and closes it.
  std::atomic<bool> closed{false};
  std::string caption;
  std::string message;
  std::thread reader([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      HWND box = FindWindowW(L"#32770", win::kApplicationTitle);
      if (box != nullptr) {
        caption = windowText(box);
        message = windowText(GetDlgItem(box, 0xFFFF));  // the message's static control
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        closed = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  SendMessageW(control("cbURMS"), BM_CLICK, 0, 0);
  reader.join();
  EXPECT_TRUE(closed);
  EXPECT_EQ(caption, "calcul K306");
  EXPECT_EQ(message, "Recorder not found.");
  // The window goes on: the next events run their handlers.
  form->cbURMS->OnClick = handler;
  SendMessageW(control("cbURMS"), BM_CLICK, 0, 0);
  EXPECT_FALSE(form->cbURMS->Checked());
  SendMessageW(control("cbURMS"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->eDuree->Text(), "3Days+00:48:07");
}

// A screen reader names a field after the label just before it among the window's children.
TEST_F(WindowInProcess, EachLabelComesJustBeforeTheFieldItNames) {
  int labelled = 0;
  for (const form::ControlSpec& spec : form::kControls) {
    if (spec.labelledBy.empty()) continue;
    ++labelled;
    EXPECT_EQ(GetWindow(control(spec.name), GW_HWNDPREV), control(spec.labelledBy)) << spec.name;
  }
  EXPECT_GT(labelled, 0);
}

// Moved to a monitor of 144 DPI: every control and the fonts scaled from the table's 96 DPI.
TEST_F(WindowInProcess, ADpiChangeScalesTheLayoutAndTheFonts) {
  constexpr int kDpi = 144;
  const auto scaled = [](int pixels) { return MulDiv(pixels, kDpi, 96); };
  RECT suggested{0, 0, 1200, 800};
  SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi),
               reinterpret_cast<LPARAM>(&suggested));
  for (const form::ControlSpec& spec : form::kControls) {
    RECT rect{};
    GetWindowRect(control(spec.name), &rect);
    MapWindowPoints(nullptr, window->handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, scaled(spec.rect.left)) << spec.name;
    EXPECT_EQ(rect.top, scaled(spec.rect.top)) << spec.name;
    if (spec.kind == Kind::SpinEdit) {
      RECT arrows{};
      GetWindowRect(GetDlgItem(window->handle(), win::controlId(spec.name) + win::kUpDownOffset),
                    &arrows);
      MapWindowPoints(nullptr, window->handle(), reinterpret_cast<POINT*>(&arrows), 2);
      EXPECT_EQ(arrows.right - rect.left, scaled(spec.rect.width)) << spec.name;
    }
  }
  struct FontCase {
    const char* control;
    int pixels;
    LONG weight;
  };
  const FontCase fonts[] = {{"lPeriode", form::kFontPixels, FW_NORMAL},
                            {"lTrans", form::kFontPixels, FW_BOLD},
                            {"eType", form::kLargeFontPixels, FW_BOLD}};
  for (const FontCase& font : fonts) {
    LOGFONTW face{};
    ASSERT_TRUE(
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(font.control), WM_GETFONT, 0, 0)),
                   sizeof face, &face));
    EXPECT_EQ(face.lfHeight, -scaled(font.pixels)) << font.control;
    EXPECT_EQ(face.lfWeight, font.weight) << font.control;
  }
  expectShowsModels("a change of DPI");
}

// The hints of the controls that show one are their tooltips' texts, in the language shown.
TEST_F(WindowInProcess, HintsAreTheTooltipsTexts) {
  HWND tooltip = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM found) {
        wchar_t name[64] = {};
        GetClassNameW(candidate, name, 64);
        if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) return TRUE;
        *reinterpret_cast<HWND*>(found) = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  for (int language : {0, 2}) {
    form->cbLangue->SetItemIndex(language);
    form->cbLangueChange(form->cbLangue);
    for (const char* name : {"lProportion", "cbLangue"}) {
      wchar_t text[256] = {};
      TOOLINFOW info{};
      info.cbSize = sizeof info;
      info.hwnd = window->handle();
      info.uId = reinterpret_cast<UINT_PTR>(control(name));
      info.lpszText = text;
      SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(utf8(text), form->control(name)->Hint()) << name;
      EXPECT_FALSE(form->control(name)->Hint().empty()) << name;
    }
  }
}

// The width of `text` in the font `window` draws with.
int textWidth(HWND window, const std::wstring& text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

std::wstring wideText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

// Where a combo box's field shows its first character: at its left margin when the text is
// shown from its start, left of it when the field has scrolled.
int firstCharacterAt(HWND field) {
  const auto position = SendMessageW(field, EM_POSFROMCHAR, 0, 0);
  return static_cast<short>(LOWORD(position));
}

// At 96, 120, 144, 168 and 192 DPI, in the three languages, every text fits in its control as
// the control's own font draws it: captions in labels, check boxes and buttons, fields inside
// their margins, a combo box's items in its list; and a combo box's field shows its text from
// the first character after a pick and after the focus leaves it.
TEST_F(WindowInProcess, NoTextIsCutAtAnyScaleInAnyLanguage) {
  for (const int dpi : {96, 120, 144, 168, 192}) {
    RECT suggested{0, 0, 1600, 1000};
    SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    for (const int language : {0, 1, 2}) {
      form->cbLangue->SetItemIndex(language);
      form->cbLangueChange(form->cbLangue);
      for (const form::ControlSpec& spec : form::kControls) {
        HWND shown = control(spec.name);
        HWND text =
            spec.kind == Kind::ComboBox ? FindWindowExW(shown, nullptr, WC_EDITW, nullptr) : shown;
        ASSERT_NE(text, nullptr) << spec.name;
        const std::string where = std::string(spec.name) + " at " + std::to_string(dpi) +
                                  " DPI in language " + std::to_string(language);
        RECT client{};
        GetClientRect(text, &client);
        int room = client.right;
        switch (spec.kind) {
          case Kind::Edit:
          case Kind::SpinEdit:
          case Kind::ComboBox: {
            const auto margins = static_cast<DWORD>(SendMessageW(text, EM_GETMARGINS, 0, 0));
            room -= LOWORD(margins) + HIWORD(margins) + 1;
            break;
          }
          case Kind::CheckBox:
            room -= GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + MulDiv(4, dpi, 96);
            break;
          case Kind::Button:
            room -= 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) + 2;
            break;
          case Kind::Label:
            break;
          default:
            continue;
        }
        const std::wstring caption = wideText(text);
        EXPECT_LE(textWidth(text, caption), room)
            << where << ": \"" << utf8(caption.c_str()) << "\" is cut";
        if (spec.kind != Kind::ComboBox) continue;
        const int dropped = static_cast<int>(SendMessageW(shown, CB_GETDROPPEDWIDTH, 0, 0));
        const int listRoom = dropped - GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) -
                             2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi);
        const auto count = SendMessageW(shown, CB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k) {
          wchar_t item[256] = {};
          SendMessageW(shown, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(item));
          EXPECT_LE(textWidth(shown, item), listRoom)
              << where << ": the list cuts \"" << utf8(item) << "\"";
        }
      }
      // Each item of the firmware and wiring boxes picked as the user picks it, then the focus
      // moved on: the field starts at its first character.
      for (const char* name : {"cbVersion", "cbCABLAGE"}) {
        HWND box = control(name);
        HWND field = FindWindowExW(box, nullptr, WC_EDITW, nullptr);
        const auto margins = static_cast<DWORD>(SendMessageW(field, EM_GETMARGINS, 0, 0));
        const auto count = SendMessageW(box, CB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k) {
          SetFocus(field);
          SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(k), 0);
          SendMessageW(window->handle(), WM_COMMAND,
                       MAKEWPARAM(win::controlId(name), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
          const std::string what = std::string(name) + " item " + std::to_string(k) + " at " +
                                   std::to_string(dpi) + " DPI";
          EXPECT_GE(firstCharacterAt(field), 0) << what << ", after the pick";
          EXPECT_LE(firstCharacterAt(field), LOWORD(margins) + 1) << what << ", after the pick";
          SetFocus(control("cbFrequence"));
          EXPECT_GE(firstCharacterAt(field), 0) << what << ", after the focus left";
          EXPECT_LE(firstCharacterAt(field), LOWORD(margins) + 1)
              << what << ", after the focus left";
        }
      }
    }
  }
}

}  // namespace
