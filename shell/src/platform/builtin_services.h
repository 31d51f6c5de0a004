// The shell's own parts that the page calls like services: the window's title and maximize
// toggle, the web view's print dialog, and the release of resources.
#pragma once

#include "platform/shell.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

namespace penwick::platform {

Service window_service();
Service webview_service();
Service resources_service();

// The GTK window and web view of the window labelled `label`, or nullptr.
GtkWindow *native_window(App &app, const std::string &label);
WebKitWebView *native_web_view(App &app, const std::string &label);

// A4 with 1.5 cm margins on every side: the page setup of every print of a web view.
void use_document_page_setup(WebKitPrintOperation *operation);

} // namespace penwick::platform
