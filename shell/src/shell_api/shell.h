// The portable face of Penwick's web-view application shell. Nothing here includes GTK, GLib or
// WebKit: the application code (run, the dispatcher, the menu, the run-event handler, the
// services) and the unit tests see only these types; the GTK/WebKitGTK backend in
// `platform/` implements them. The namespace names the layer these types describe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell_api/context.h"

namespace penwick::platform {

using Json = nlohmann::json;

// A value or an error text. Errors cross the bridge as their display text.
template <class T> class Result {
public:
  Result(T value) : value_(std::move(value)) {}
  static Result failure(std::string message) { return Result(Error{std::move(message)}); }
  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T &value() { return std::get<0>(value_); }
  const T &value() const { return std::get<0>(value_); }
  const std::string &error() const { return std::get<1>(value_).message; }

private:
  struct Error {
    std::string message;
  };
  explicit Result(Error e) : value_(std::move(e)) {}
  std::variant<T, Error> value_;
};

struct Unit {};
using Status = Result<Unit>;
inline Status success() { return Status(Unit{}); }

// Values the application hands to the shell, one per type, reachable for the life of the app.
class ManagedValues {
public:
  template <class T> void manage(std::shared_ptr<T> value) {
    values_[std::type_index(typeid(T))] = std::move(value);
  }
  template <class T> T *try_get() const {
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T *>(it->second.get());
  }

private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

// Answers one call from the page exactly once. May be kept and answered later (dialogs).
class Responder {
public:
  virtual ~Responder() = default;
  virtual void resolve(Json value) = 0;
  virtual void reject(Json value) = 0;
};

// One command from the page that is not a service call.
struct Invocation {
  std::string command;
  const Json &args;
  ManagedValues &state;
  std::shared_ptr<Responder> responder;

  // A named string argument, or the shell's refusal text:
  // "invalid args `key` for command `name`: reason".
  Result<std::string> string_arg(const std::string &key) const;
};

// Returns true when it handled (and answered) the command; false leaves the refusal
// "Command <name> not found" to the shell.
using CommandDispatcher = std::function<bool(Invocation &)>;

struct RunEvent {
  enum class Kind { Ready, Opened, ExitRequested, Exit, MenuClicked, WindowEvent };
  Kind kind;
  std::vector<std::string> urls; // Opened: the documents' URLs, in the system's order
};

class App;

// One item of the native menu model. A predefined item acts through the system's own action
// and never reaches the menu relay.
struct MenuEntry {
  enum class Kind { Item, Separator, Quit, Cut, Copy, Paste, SelectAll };
  Kind kind = Kind::Item;
  std::string id;
  std::string label;
  std::optional<std::string> accelerator; // "CmdOrCtrl+Shift+S" notation
};
struct Submenu {
  std::string label;
  std::vector<MenuEntry> entries;
};
using MenuBar = std::vector<Submenu>;
using MenuListener = std::function<void(App &, const std::string &id)>;

// A service call from the page, after the grants let it through.
struct ServiceCall {
  std::string operation;   // "dialog.open", "store.get", …
  Json args;               // the call's arguments
  std::string window;      // the calling window's label
  std::vector<Json> scope; // the scope entries of the matching grants
  std::shared_ptr<Responder> responder;
};
using ServiceOperation = std::function<void(App &, ServiceCall &)>;

// A platform service: its operations, its page script, and hooks for start and exit.
struct Service {
  std::string name;
  std::string page_script; // placed into every page before the page's own scripts run
  std::vector<std::pair<std::string, ServiceOperation>> operations;
  std::function<void(App &)> on_start; // when the application is built
  std::function<void(App &)> on_exit;  // when the event loop ends
};

class Window {
public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual std::string title() const = 0;
  virtual void set_title(const std::string &title) = 0;
  virtual Status set_icon(const Icon &icon) = 0;
  virtual void toggle_maximize() = 0;
};

// The running application, as the application code and the services see it.
class App {
public:
  virtual ~App() = default;
  virtual const Context &context() const = 0;
  virtual ManagedValues &state() = 0;
  virtual Window *get_window(const std::string &label) = 0;
  // Emits an event to every page listener in every web view, then to in-process listeners.
  virtual Status emit(const std::string &event, const Json &payload) = 0;
  // Feeds a message channel that the page opened for a resource (a file watch).
  virtual Status deliver(const std::string &window, std::int64_t channel, const Json &message) = 0;
  virtual Status set_menu(const MenuBar &menu) = 0;
  virtual void on_menu_event(MenuListener listener) = 0;
  // Runs work on the main thread (from a service's worker thread).
  virtual void run_on_main(std::function<void()> work) = 0;
  virtual void exit(int code) = 0;
};

using SetupHook = std::function<Status(App &)>;
using RunEventHandler = std::function<void(App &, const RunEvent &)>;

// The shell's configuration, filled by `run` before the application is built.
class Builder {
public:
  Builder &plugin(Service service);
  template <class T> Builder &manage(std::shared_ptr<T> value) {
    state_.manage(std::move(value));
    return *this;
  }
  Builder &invoke_handler(CommandDispatcher dispatcher);
  Builder &setup(SetupHook hook);

  // The application that a backend built from the configuration: runs the event loop and
  // never returns.
  class Built {
  public:
    virtual ~Built() = default;
    [[noreturn]] virtual void run(RunEventHandler handler) = 0;
  };

  std::vector<Service> services_;
  ManagedValues state_;
  CommandDispatcher dispatcher_;
  SetupHook setup_;
};

// A backend: turns the configuration and the application context into the running
// application. The composition root hands the platform's to `run`.
using BuildApp = std::function<Result<std::unique_ptr<Builder::Built>>(Builder, Context)>;

} // namespace penwick::platform
