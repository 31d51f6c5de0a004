// The GTK window and web view behind a window of the portable face.
#include "platform/builtin_services.h"
#include "platform/main_window.h"

namespace penwick::platform {

GtkWindow *native_window(App &app, const std::string &label) {
  auto *window = dynamic_cast<MainWindow *>(app.get_window(label));
  return window ? window->gtk_window() : nullptr;
}

WebKitWebView *native_web_view(App &app, const std::string &label) {
  auto *window = dynamic_cast<MainWindow *>(app.get_window(label));
  return window ? window->web_view() : nullptr;
}

} // namespace penwick::platform
