// The shell's own part that needs WebKit (the web view's print dialog), and the GTK window and
// web view behind a window label. The portable parts (window, resources) are in services/.
#pragma once

#include "shell_api/shell.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

namespace penwick::platform {

Service webview_service();

// The GTK window and web view of the window labelled `label`, or nullptr.
GtkWindow *native_window(App &app, const std::string &label);
WebKitWebView *native_web_view(App &app, const std::string &label);

// A4 with 1.5 cm margins on every side: the page setup of every print of a web view.
void use_document_page_setup(WebKitPrintOperation *operation);

} // namespace penwick::platform
