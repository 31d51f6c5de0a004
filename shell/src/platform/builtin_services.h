// The shell's own parts that the page calls like services: the window's title and maximize
// toggle, the web view's print dialog, and the release of resources.
#pragma once

#include "platform/shell.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace penwick::platform {

Service window_service();
Service webview_service();
Service resources_service();

// The GTK window and web view of the window labelled `label`, or nullptr.
GtkWindow *native_window(App &app, const std::string &label);
WebKitWebView *native_web_view(App &app, const std::string &label);

} // namespace penwick::platform
