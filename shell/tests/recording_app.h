// An App for unit tests: records what the application code asks of the shell.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell_api/shell.h"

namespace penwick::testing {

// A window labelled "main" that keeps its title in memory. It records the width of every icon it
// is given and counts maximize toggles.
class RecordingWindow : public platform::Window {
public:
  std::string label() const override { return "main"; }
  std::string title() const override { return title_; }
  void set_title(const std::string &title) override { title_ = title; }
  platform::Status set_icon(const platform::Icon &icon) override {
    // The width is recorded before the refusal check, so a refused icon still shows up in
    // icons_set.
    icons_set.push_back(icon.width);
    if (refuse_icon) return platform::Status::failure("icon refused");
    return platform::success();
  }
  void toggle_maximize() override { ++maximize_toggles; }

  std::vector<std::uint32_t> icons_set;
  bool refuse_icon = false;
  int maximize_toggles = 0;

private:
  std::string title_;
};

// An App whose calls succeed and are recorded. Only set_menu can fail, and only when menu_error is
// set.
class RecordingApp : public platform::App {
public:
  const platform::Context &context() const override { return context_; }
  platform::ManagedValues &state() override { return state_; }
  platform::Window *get_window(const std::string &label) override {
    // There is a window only for label "main", and only while has_window is true.
    return (has_window && label == "main") ? &window : nullptr;
  }
  platform::Status emit(const std::string &event, const platform::Json &payload) override {
    emitted.emplace_back(event, payload);
    return platform::success();
  }
  // Deliveries are accepted and discarded.
  platform::Status deliver(const std::string &, std::int64_t, const platform::Json &) override {
    return platform::success();
  }
  platform::Status set_menu(const platform::MenuBar &menu) override {
    // A failing set_menu records nothing.
    if (!menu_error.empty()) return platform::Status::failure(menu_error);
    menus_set.push_back(menu);
    return platform::success();
  }
  void on_menu_event(platform::MenuListener listener) override {
    listeners.push_back(std::move(listener));
  }
  // Runs the work at once on the calling thread, so it has finished by the time the call returns.
  void run_on_main(std::function<void()> work) override { work(); }
  void exit(int) override {}

  // Plays the platform's part: a click on the item with `id`.
  void click(const std::string &id) {
    for (auto &listener : listeners)
      listener(*this, id);
  }

  platform::Context context_;
  platform::ManagedValues state_;
  RecordingWindow window;
  bool has_window = true;
  std::string menu_error;
  std::vector<platform::MenuBar> menus_set;
  std::vector<platform::MenuListener> listeners;
  std::vector<std::pair<std::string, platform::Json>> emitted;
};

} // namespace penwick::testing
