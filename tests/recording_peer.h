// A form::Peer for tests: what a front end was asked to show for one control, and every call in
// turn in a log that the peers of a window share.
#pragma once

#include "form/controls.h"

#include <string>
#include <utility>
#include <vector>

// The latest state shown, and every call in turn into `log`.
class RecordingPeer : public form::Peer {
 public:
  RecordingPeer(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}

  std::string text;
  bool checked = false;
  std::vector<std::string> items;
  int selection = -2;  // never shown
  int position = -1;   // never shown
  std::string hint;
  bool enabled = false;
  int calls = 0;

  void showText(const std::string& t) override {
    text = t;
    record("text " + t);
  }
  void showChecked(bool c) override {
    checked = c;
    record(c ? "checked" : "unchecked");
  }
  void showItems(const std::vector<std::string>& i) override {
    items = i;
    std::string all;
    for (const std::string& item : i) all += (all.empty() ? "" : "|") + item;
    record("items " + all);
  }
  void showSelection(int index) override {
    selection = index;
    record("selection " + std::to_string(index));
  }
  void showPosition(int p) override {
    position = p;
    record("position " + std::to_string(p));
  }
  void showHint(const std::string& h) override {
    hint = h;
    record("hint " + h);
  }
  void showEnabled(bool e) override {
    enabled = e;
    record(e ? "enabled" : "disabled");
  }

 private:
  void record(const std::string& what) {
    ++calls;
    log_->push_back(name_ + ": " + what);
  }
  std::string name_;
  std::vector<std::string>* log_;
};
