// Events from the shell to the page: which page listens to which event, the built-in
// "event.listen"/"event.unlisten" operations, and the calls into the page's inbox.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell_api/shell.h"

typedef struct _WebKitWebView WebKitWebView;

namespace penwick::platform {

class EventListeners {
public:
  void add(const std::string &window, const std::string &event, std::int64_t id);
  void remove(const std::string &window, const std::string &event, std::int64_t id);
  // A new document in the window: its old listeners went with the old page.
  void forget_window(const std::string &window);
  std::vector<std::string> windows_listening_to(const std::string &event) const;

private:
  struct Listener {
    std::string window, event;
    std::int64_t id;
    auto operator<=>(const Listener &) const = default;
  };
  std::set<Listener> listeners_;
};

// Event names as the page may use them: letters, digits, '-', '/', ':' and '_'.
bool valid_event_name(const std::string &name);

// The events part of the shell, registered ahead of the application's services.
Service events_service(EventListeners &listeners);

// window.__PENWICK_IPC__.emit(event, payload) in the page of `view`.
void emit_to_page(WebKitWebView *view, const std::string &event, const Json &payload);
// window.__PENWICK_IPC__.deliver(channel, message) in the page of `view`.
void deliver_to_page(WebKitWebView *view, std::int64_t channel, const Json &message);

} // namespace penwick::platform
