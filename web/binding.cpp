// The C interface the web page calls: it drives the window's form itself (form/, the same TForm1
// as the window's), so the page holds none of its rules. The page creates Form1, reports what the
// user did to a control by name (k306_event), and receives what each control now shows: one
// recording peer per control collects the shown state, and every call hands back, as JSON, the
// controls whose state changed since the previous call. The page's own additions (its texts, the
// chart of every period, the days-needed answer) are read from the engine with the form's state.
// Plain C types only (int, UTF-8 strings); a returned text stays valid until the next call. The
// page hands its strings over in memory it allocated (never on the stack, whose size is fixed),
// and every call made before k306_open refuses with a null pointer.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/capacity.h"
#include "calc/planning.h"
#include "dates/startdate.h"
#include "form/UcalculK306.h"
#include "form/controls.h"
#include "lang/language.h"
#include "lang/texts.h"
#include "text/integer.h"
#include "text/json.h"

namespace {

using lang::Language;

// Appends `text` as a JSON string.
void appendJson(std::string& out, std::string_view text) { out += text::jsonString(text); }

// What one control shows, as the form last told it; each part is sent once after it changed.
class RecordingPeer final : public form::Peer {
 public:
  explicit RecordingPeer(std::string name) : name_(std::move(name)) {}

  void showText(const std::string& text) override { mark(text_, text); }
  void showChecked(bool checked) override { mark(checked_, checked); }
  void showItems(const std::vector<std::string>& items) override { mark(items_, items); }
  void showSelection(int index) override { mark(selection_, index); }
  void showPosition(int position) override { mark(position_, position); }
  void showHint(const std::string& hint) override { mark(hint_, hint); }
  void showEnabled(bool enabled) override { mark(enabled_, enabled); }

  const std::string& name() const { return name_; }
  bool changed() const { return changed_; }

  // Appends "name":{...the parts that changed...} and forgets them.
  void take(std::string& out) {
    appendJson(out, name_);
    out += ":{";
    const std::size_t start = out.size();
    const auto field = [&](const char* key) -> std::string& {
      if (out.size() > start) out += ',';
      out += '"';
      out += key;
      out += "\":";
      return out;
    };
    if (text_) appendJson(field("text"), *text_);
    if (checked_) field("checked") += *checked_ ? "true" : "false";
    if (items_) {
      std::string& o = field("items");
      o += '[';
      for (std::size_t i = 0; i < items_->size(); ++i) {
        if (i > 0) o += ',';
        appendJson(o, (*items_)[i]);
      }
      o += ']';
    }
    if (selection_) field("selection") += std::to_string(*selection_);
    if (position_) field("position") += std::to_string(*position_);
    if (hint_) appendJson(field("hint"), *hint_);
    if (enabled_) field("enabled") += *enabled_ ? "true" : "false";
    out += '}';
    text_.reset();
    checked_.reset();
    items_.reset();
    selection_.reset();
    position_.reset();
    hint_.reset();
    enabled_.reset();
    changed_ = false;
  }

 private:
  template <class T, class V>
  void mark(std::optional<T>& part, const V& value) {
    part = value;
    changed_ = true;
  }

  std::string name_;
  bool changed_ = false;
  std::optional<std::string> text_;
  std::optional<bool> checked_;
  std::optional<std::vector<std::string>> items_;
  std::optional<int> selection_;
  std::optional<int> position_;
  std::optional<std::string> hint_;
  std::optional<bool> enabled_;
};

std::unique_ptr<TForm1> window;
std::vector<std::unique_ptr<RecordingPeer>> peers;
std::vector<std::string> errors;  // messages of errors no handler caught, since the last call

// The text handed back by the latest call that returns a text.
std::string returned;

const char* give(std::string text) {
  returned = std::move(text);
  return returned.c_str();
}

// {"controls":{...what changed...},"errors":[...]}, and forgets both.
const char* takeChanges() {
  std::string out = "{\"controls\":{";
  bool first = true;
  for (const auto& peer : peers) {
    if (!peer->changed()) continue;
    if (!first) out += ',';
    first = false;
    peer->take(out);
  }
  out += "},\"errors\":[";
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += ',';
    appendJson(out, errors[i]);
  }
  out += "]}";
  errors.clear();
  return give(std::move(out));
}

// The language the window shows, English while none is selected.
std::optional<Language> shownLanguage() {
  return lang::languageFromIndex(window->cbLangue->ItemIndex());
}

std::string durationText(std::uint32_t seconds, std::optional<Language> language) {
  return calc::durationText(seconds, language).value_or("");
}

// The free blocks and values per record as the window keeps them in its tags.
std::int32_t freeBlocks() { return window->sbProportion->Tag; }
std::int32_t valuesPerRecord() { return window->csPINePeriode->Tag; }

// What the user did to a control, as the page reports it.
enum What { Toggled, Edited, Picked, Stepped, EditingEnded, Moved, Pressed };

// Forwards one user action to the entry point of the control's model. An action the control's
// kind does not have, or a malformed value, does nothing.
void forward(TControl* control, int what, const char* value) {
  const std::optional<std::int32_t> number = text::readInteger(value);
  if (auto* box = dynamic_cast<TCheckBox*>(control); box && what == Toggled && number) {
    box->toggled(*number != 0);
  } else if (auto* spin = dynamic_cast<TCSpinEdit*>(control)) {
    if (what == Edited) spin->edited(value);
    if (what == Stepped && number) spin->stepped(*number);
    if (what == EditingEnded) {
      spin->editingEnded(std::string_view(value) == "enter" ? TCSpinEdit::EditingEnd::Enter
                                                            : TCSpinEdit::EditingEnd::FocusLost);
    }
  } else if (auto* edit = dynamic_cast<TEdit*>(control); edit && what == Edited) {
    edit->edited(value);
  } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
    if (what == Picked && number) combo->picked(*number);
    if (what == Edited) combo->edited(value);
  } else if (auto* bar = dynamic_cast<TScrollBar*>(control); bar && what == Moved && number) {
    bar->moved(*number);
  } else if (auto* button = dynamic_cast<TButton*>(control); button && what == Pressed) {
    button->pressed();
  }
}

}  // namespace

extern "C" {

// Creates Form1 (its start-up sequence runs) and shows every control to its recording peer;
// returns the whole state, as k306_event returns changes.
EMSCRIPTEN_KEEPALIVE const char* k306_open() {
  if (window) return nullptr;
  form::replaceErrorHandler([](const std::string& message) { errors.push_back(message); });
  window = std::make_unique<TForm1>();
  for (TControl* control : window->controls()) {
    peers.push_back(std::make_unique<RecordingPeer>(control->Name()));
    control->attach(peers.back().get());
  }
  return takeChanges();
}

// The user's action on the control named `name`: 0 toggled (value 1 or 0), 1 edited (the text),
// 2 picked (item index), 3 stepped (steps, up positive), 4 editing ended ("enter" or "focus"),
// 5 moved (position), 6 pressed. Returns the controls whose shown state changed, and the whole
// state of the control acted on: what the page changed before reporting is put back where the
// form did not take it (an item that does not exist, a position that is not a number...).
EMSCRIPTEN_KEEPALIVE const char* k306_event(const char* name, int what, const char* value) {
  if (!window || !name || !value) return nullptr;
  TControl* control = window->control(name);
  if (control && control != window.get()) {
    forward(control, what, value);
    const auto peer = std::find_if(peers.begin(), peers.end(),
                                   [&](const auto& p) { return p->name() == control->Name(); });
    if (peer != peers.end()) control->attach(peer->get());
  }
  return takeChanges();
}

// The start date the form computes from, in the order of the shown language: what the field last
// held that could be read, as its text.
EMSCRIPTEN_KEEPALIVE const char* k306_start() {
  if (!window) return nullptr;
  return give(dates::TexteDateDebut(window->DateDebut,
                                    lang::languageFromIndex(window->cbLangue->ItemIndex()))
                  .value_or(""));
}

// The bounds of every spin edit, as JSON: {"csPINeHarm1low":[0,50], ...}.
EMSCRIPTEN_KEEPALIVE const char* k306_limits() {
  if (!window) return nullptr;
  std::string out = "{";
  for (TControl* control : window->controls()) {
    const auto* spin = dynamic_cast<const TCSpinEdit*>(control);
    if (!spin) continue;
    if (out.size() > 1) out += ',';
    appendJson(out, spin->Name());
    out += ":[" + std::to_string(spin->MinValue) + ',' + std::to_string(spin->MaxValue) + ']';
  }
  return give(out + '}');
}

// A text of the page by its name in the text table, in the language of item `language` of the
// language box (English when none is selected).
EMSCRIPTEN_KEEPALIVE const char* k306_text(int language, const char* name) {
  if (!window || !name) return nullptr;
  const auto id = lang::textNamed(name);
  return id ? lang::text(*id, lang::languageFromIndex(language).value_or(Language::English)) : "";
}

// The names of the quantity boxes, in the window's order, as JSON: ["cbFrequence", ...].
EMSCRIPTEN_KEEPALIVE const char* k306_quantities() {
  if (!window) return nullptr;
  std::string out = "[";
  for (int q = 0; q < calc::QuantityCount; ++q) {
    if (q > 0) out += ',';
    appendJson(out, "cb" + std::string(calc::quantityCaption(static_cast<calc::Quantity>(q))));
  }
  return give(out + ']');
}

// Every allowed period with the recording time and its text for the window's state, as JSON:
// [[period, seconds, "duration"], ...].
EMSCRIPTEN_KEEPALIVE const char* k306_periods() {
  if (!window) return nullptr;
  std::string out = "[";
  for (const std::int32_t period : calc::kAllowedPeriods) {
    const std::uint32_t seconds = calc::recordingSeconds(freeBlocks(), valuesPerRecord(), period);
    if (out.size() > 1) out += ',';
    out += '[' + std::to_string(period) + ',' + std::to_string(seconds) + ',';
    appendJson(out, durationText(seconds, shownLanguage()));
    out += ']';
  }
  return give(out + ']');
}

// The days-needed answer for the typed `days`, with the window's state, as JSON:
// {"period": shortest period lasting that long or 0, "answer": the sentence}. Every text has an
// answer: the range is the answer to one that is not a whole number of days in range.
EMSCRIPTEN_KEEPALIVE const char* k306_days(const char* typed) {
  if (!window || !typed) return nullptr;
  const calc::DaysPlan plan =
      calc::planDays(calc::readPlannedDays(typed), freeBlocks(), valuesPerRecord());
  std::string out = "{\"period\":" + std::to_string(plan.period) + ",\"answer\":";
  appendJson(out, calc::daysPlanText(plan, shownLanguage().value_or(Language::English)));
  return give(out + '}');
}

}  // extern "C"
