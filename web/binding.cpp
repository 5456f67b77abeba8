// The C interface the web page calls: it drives the window's form itself (form/, the same TForm1
// as the window's), so the page holds none of its rules. The page creates Form1, reports what the
// user did to a control by name (k306_event), and receives what each control now shows: one
// recording peer per control collects the shown state, and every call hands back, as JSON, the
// controls whose state changed since the previous call. The page's own additions (its texts, the
// chart of every period, the days-needed answer) are read from the engine with the form's state;
// the chart and the days-needed answer also come with those changes whenever what they are
// computed from changed, so that one call per user action brings everything the page shows.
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
#include "form/actions.h"
#include "form/controls.h"
#include "form/table.h"
#include "lang/language.h"
#include "lang/texts.h"
#include "text/integer.h"
#include "text/json.h"

namespace {

using lang::Language;

// Appends `text` as a JSON string.
void appendJson(std::string& out, std::string_view text) { text::appendJsonString(out, text); }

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

std::vector<std::string> errors;  // messages of errors no handler caught, since the last call

// The page's side of the form, as each window has its own: Form1 (whose start-up sequence runs
// first), a recording peer attached to each control, and, while it lives, the error handler that
// collects what no handler caught for the page to show.
class Page {
 public:
  Page()
      : errorHandler_([](const std::string& message) { errors.push_back(message); }),
        form_(std::make_unique<TForm1>()) {
    for (TControl* control : form_->controls()) {
      peers_.push_back(std::make_unique<RecordingPeer>(control->Name()));
      control->attach(peers_.back().get());
    }
  }

  TForm1& form() const { return *form_; }
  const std::vector<std::unique_ptr<RecordingPeer>>& peers() const { return peers_; }

  // The user's action on the control named `name`, through the form's vocabulary; then the whole
  // state of that control is shown again, so that what the page changed before reporting is put
  // back where the form did not take it (an item that does not exist, a position that is not a
  // number...).
  void act(const char* name, const char* action, const char* value) {
    const form::ControlSpec* spec = form::findControl(name);
    const std::optional<form::Action> what = form::actionNamed(action);
    if (spec == nullptr || !what) return;
    const std::size_t row = form::rowOf(*spec);
    TControl& control = *form_->controls()[row];
    const std::optional<std::int32_t> number = text::readInteger(value);
    const bool needsNumber = *what != form::Action::Edit && *what != form::Action::EndEditing &&
                             *what != form::Action::Press;
    if (!needsNumber || number) form::deliver(control, *what, value, number.value_or(0));
    control.attach(peers_[row].get());
  }

 private:
  form::ScopedErrorHandler errorHandler_;
  std::unique_ptr<TForm1> form_;
  std::vector<std::unique_ptr<RecordingPeer>> peers_;  // in the order of form::kControls
};

std::unique_ptr<Page> page;

// The text handed back by the latest call that returns a text.
std::string returned;

const char* give(std::string text) {
  returned = std::move(text);
  return returned.c_str();
}

// The language of the window's results: none while the language box holds typed text, as the
// window then shows no duration.
std::optional<Language> shownLanguage() {
  return lang::languageFromIndex(page->form().cbLangue->ItemIndex());
}

std::string durationText(std::uint32_t seconds, std::optional<Language> language) {
  return calc::durationText(seconds, language).value_or("");
}

// The free blocks and values per record as the window keeps them in its tags.
std::int32_t freeBlocks() { return page->form().sbProportion->Tag; }
std::int32_t valuesPerRecord() { return page->form().csPINePeriode->Tag; }

// What the chart of every period is computed from: the memory state and the language of the
// window's results.
struct ChartInputs {
  std::int32_t freeBlocks = 0;
  std::int32_t valuesPerRecord = 0;
  std::optional<Language> language;

  bool operator==(const ChartInputs&) const = default;
};

ChartInputs chartInputs() { return {freeBlocks(), valuesPerRecord(), shownLanguage()}; }

// Appends every allowed period with its recording time and that time's text, as JSON:
// [[period, seconds, "duration"], ...].
void appendChart(std::string& out, const ChartInputs& inputs) {
  out += '[';
  for (std::size_t i = 0; i < calc::kAllowedPeriods.size(); ++i) {
    const std::int32_t period = calc::kAllowedPeriods[i];
    const std::uint32_t seconds =
        calc::recordingSeconds(inputs.freeBlocks, inputs.valuesPerRecord, period);
    out += i > 0 ? ",[" : "[";
    out += std::to_string(period);
    out += ',';
    out += std::to_string(seconds);
    out += ',';
    appendJson(out, durationText(seconds, inputs.language));
    out += ']';
  }
  out += ']';
}

// What the days-needed answer is computed from: the days typed, the memory state and the
// language of the texts on screen (which stays the last one picked while the language box holds
// typed text).
struct DaysInputs {
  std::string typed;
  std::int32_t freeBlocks = 0;
  std::int32_t valuesPerRecord = 0;
  Language language = Language::English;

  bool operator==(const DaysInputs&) const = default;
};

DaysInputs daysInputs(std::string typed) {
  return {std::move(typed), freeBlocks(), valuesPerRecord(), page->form().textsLanguage()};
}

// {"period": shortest period lasting the days typed or 0, "answer": the sentence}.
std::string daysJson(const DaysInputs& inputs) {
  const calc::DaysPlan plan = calc::planDays(calc::readPlannedDays(inputs.typed), inputs.freeBlocks,
                                             inputs.valuesPerRecord);
  std::string out = "{\"period\":" + std::to_string(plan.period) + ",\"answer\":";
  appendJson(out, calc::daysPlanText(plan, inputs.language));
  out += '}';
  return out;
}

// What the chart was last handed over for.
std::optional<ChartInputs> chartHandedOver;

// The days-needed answer last handed over, and what it was computed from; the days field's text
// is the one of the latest k306_days, empty before it.
struct DaysAnswer {
  DaysInputs inputs;
  std::string json;
};
std::optional<DaysAnswer> daysHandedOver;

// {"controls":{...what changed...},"errors":[...]}, and forgets both; with "chart":[...] when
// what it is computed from changed since it was last handed over, and "days":{...} when the
// answer itself changed (a new memory state leaves as it was the range, the answer to a text
// that is no number of days).
const char* takeChanges() {
  std::string out = "{\"controls\":{";
  bool first = true;
  for (const auto& peer : page->peers()) {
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
  out += ']';
  errors.clear();
  if (const ChartInputs chart = chartInputs(); chart != chartHandedOver) {
    out += ",\"chart\":";
    appendChart(out, chart);
    chartHandedOver = chart;
  }
  DaysInputs days = daysInputs(daysHandedOver ? daysHandedOver->inputs.typed : "");
  if (!daysHandedOver || days != daysHandedOver->inputs) {
    std::string json = daysJson(days);
    if (!daysHandedOver || json != daysHandedOver->json) {
      out += ",\"days\":";
      out += json;
    }
    daysHandedOver = DaysAnswer{std::move(days), std::move(json)};
  }
  out += '}';
  return give(std::move(out));
}

}  // namespace

extern "C" {

// Creates Form1 (its start-up sequence runs) and shows every control to its recording peer;
// returns the whole state, as k306_event returns changes, with the chart and the days-needed
// answer for an empty days field.
EMSCRIPTEN_KEEPALIVE const char* k306_open() {
  if (page) return nullptr;
  page = std::make_unique<Page>();
  return takeChanges();
}

// The user's action on the control named `name`, named as form::Action names it ("toggle" with
// 1 or 0, "edit" with the text, "pick" with the item index, "step" and "page" with the steps up
// (positive) or down, "end-editing", "move" with the position, "press"). Returns the controls
// whose shown state changed, the control acted on whole, and the chart and the days-needed answer
// when they changed.
EMSCRIPTEN_KEEPALIVE const char* k306_event(const char* name, const char* action,
                                            const char* value) {
  if (!page || !name || !action || !value) return nullptr;
  page->act(name, action, value);
  return takeChanges();
}

// The start date the form computes from, in the order of the shown language: what the field last
// held that could be read, as its text.
EMSCRIPTEN_KEEPALIVE const char* k306_start() {
  if (!page) return nullptr;
  return give(dates::TexteDateDebut(page->form().DateDebut,
                                    lang::languageFromIndex(page->form().cbLangue->ItemIndex()))
                  .value_or(""));
}

// "1" when typing may leave `typed` in a spin field, "0" when the keystroke is to be undone: the
// form's one rule of what a spin field accepts.
EMSCRIPTEN_KEEPALIVE const char* k306_accepts(const char* typed) {
  if (!page || !typed) return nullptr;
  return TCSpinEdit::acceptsTyping(typed) ? "1" : "0";
}

// The bounds of every spin edit, the scroll bar and the progress bar, as JSON:
// {"csPINeHarm1low":[0,50], ..., "sbProportion":[0,100], "pbProportion":[0,100]}.
EMSCRIPTEN_KEEPALIVE const char* k306_limits() {
  if (!page) return nullptr;
  std::string out = "{";
  const auto bounds = [&](const std::string& name, int low, int high) {
    if (out.size() > 1) out += ',';
    appendJson(out, name);
    out += ":[" + std::to_string(low) + ',' + std::to_string(high) + ']';
  };
  for (TControl* control : page->form().controls()) {
    if (const auto* spin = dynamic_cast<const TCSpinEdit*>(control)) {
      bounds(spin->Name(), spin->MinValue, spin->MaxValue);
    } else if (control->kind() == form::Kind::ScrollBar) {
      bounds(control->Name(), TScrollBar::Min, TScrollBar::Max);
    } else if (control->kind() == form::Kind::ProgressBar) {
      bounds(control->Name(), TProgressBar::Min, TProgressBar::Max);
    }
  }
  return give(out + '}');
}

// A text of the page by its name in the text catalogue, in the language of item `language` of the
// language box (the fallback language, English, when none is selected). The name "htmlLang" gives
// the language's code, the page's <html lang>.
EMSCRIPTEN_KEEPALIVE const char* k306_text(int language, const char* name) {
  if (!page || !name) return nullptr;
  const Language chosen = lang::languageFromIndex(language).value_or(lang::kFallbackLanguage);
  // The codes are string literals: their views end where a C string does.
  if (std::string_view(name) == "htmlLang") return lang::dataOf(chosen).code.data();
  const auto id = lang::textIdNamed(name);
  return id ? lang::translation(*id, chosen) : "";
}

// The names of the quantity boxes, in the window's order, as JSON: ["cbFrequence", ...].
EMSCRIPTEN_KEEPALIVE const char* k306_quantities() {
  if (!page) return nullptr;
  std::string out = "[";
  for (const form::ControlSpec& spec : form::kControls) {
    if (!spec.quantity) continue;
    if (out.size() > 1) out += ',';
    appendJson(out, spec.name);
  }
  return give(out + ']');
}

// Every allowed period with the recording time and its text for the window's state, as JSON:
// [[period, seconds, "duration"], ...].
EMSCRIPTEN_KEEPALIVE const char* k306_periods() {
  if (!page) return nullptr;
  std::string out;
  appendChart(out, chartInputs());
  return give(std::move(out));
}

// The days-needed answer for the typed `days`, with the window's state, as JSON:
// {"period": shortest period lasting that long or 0, "answer": the sentence}. Every text has an
// answer: the range is the answer to one that is not a whole number of days in range. `typed` is
// kept as the days field's text: its answer comes again with the form's changes whenever they
// change it.
EMSCRIPTEN_KEEPALIVE const char* k306_days(const char* typed) {
  if (!page || !typed) return nullptr;
  DaysInputs inputs = daysInputs(typed);
  std::string json = daysJson(inputs);
  daysHandedOver = DaysAnswer{std::move(inputs), json};
  return give(std::move(json));
}

}  // extern "C"
