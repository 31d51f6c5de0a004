// The window part: read and set the title, toggle maximized. Nothing else that changes the
// window is offered to the page.
#include "platform/builtin_services.h"

#include "platform/main_window.h"
#include "service_args.h"

namespace penwick::platform {

namespace {

// On a null return the call has already been rejected, for a bad or missing label or an unknown
// window, so callers only return.
Window *window_of(App &app, ServiceCall &call) {
  auto label = string_field(call, "label");
  if (refused(label, call)) return nullptr;
  Window *window = app.get_window(label.value());
  if (!window) call.responder->reject("window not found: " + label.value());
  return window;
}

void title(App &app, ServiceCall &call) {
  if (Window *window = window_of(app, call)) call.responder->resolve(window->title());
}

void set_title(App &app, ServiceCall &call) {
  // The window is resolved before "value" is read, so an unknown window is reported even when the
  // value is also missing.
  Window *window = window_of(app, call);
  if (!window) return;
  auto value = string_field(call, "value");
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

Service window_service() {
  Service service;
  service.name = "window";
  service.operations = {
      {"window.title", title},
      {"window.set_title", set_title},
      {"window.toggle_maximize", toggle_maximize},
  };
  return service;
}

// Only a MainWindow has native handles: an unknown label or any other kind of Window gives null.
GtkWindow *native_window(App &app, const std::string &label) {
  auto *window = dynamic_cast<MainWindow *>(app.get_window(label));
  return window ? window->gtk_window() : nullptr;
}

// Null in the same cases as native_window; print relies on this to reject an unknown label.
WebKitWebView *native_web_view(App &app, const std::string &label) {
  auto *window = dynamic_cast<MainWindow *>(app.get_window(label));
  return window ? window->web_view() : nullptr;
}

} // namespace penwick::platform
