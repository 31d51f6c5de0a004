// The web view of a window: its settings, the services' page scripts, the command channel and
// the navigation rule that keeps it on the application's own page.
#pragma once

#include <string>

#include "shell_api/context.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace penwick::platform {

class ShellApp;

// A new web view (floating reference) for the window described by `config`.
WebKitWebView *create_web_view(ShellApp &app, WebKitWebContext *web_context,
                               const WindowConfig &config);

} // namespace penwick::platform
