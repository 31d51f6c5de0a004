// The window part: read and set the title, toggle maximized. Nothing else that changes the
// window is offered to the page.
#include "bridge/service_args.h"
#include "services/services.h"

namespace penwick {

namespace {

using platform::App;
using platform::ServiceCall;
using platform::Window;

// Reads the label and looks up the window; when it returns null the call has already been refused,
// whether for a bad label or an unknown window, so callers just return.
Window *window_of(App &app, ServiceCall &call) {
  auto label = string_field(call, "label");
  if (refused(label, call)) return nullptr;
  Window *window = app.get_window(label.value());
  if (!window) call.responder->reject("window not found: " + label.value());
  return window;
}

void title(App &app, ServiceCall &call) {
  // Nothing is answered here on null, since window_of has already refused the call.
  if (Window *window = window_of(app, call)) call.responder->resolve(window->title());
}

void set_title(App &app, ServiceCall &call) {
  Window *window = window_of(app, call);
  if (!window) return;
  auto value = string_field(call, "value");
  // The window is looked up before the value is read, so an unknown window is refused even when
  // the value is also missing.
  if (refused(value, call)) return;
  window->set_title(value.value());
  call.responder->resolve(nullptr);
}

void toggle_maximize(App &app, ServiceCall &call) {
  Window *window = window_of(app, call);
  if (!window) return;
  window->toggle_maximize();
  call.responder->resolve(nullptr);
}

} // namespace

platform::Service window_service() {
  platform::Service service;
  service.name = "window";
  service.operations = {
      {"window.title", title},
      {"window.set_title", set_title},
      {"window.toggle_maximize", toggle_maximize},
  };
  return service;
}

} // namespace penwick
