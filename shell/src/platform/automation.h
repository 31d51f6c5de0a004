// Automation mode (PENWICK_AUTOMATION=1): lets WebKitWebDriver drive the main web view. It is
// switched on by the environment only, never by the command line, and is off in a normal start.
#pragma once

#include <functional>

#include "shell_api/context.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace penwick::platform {

bool automation_requested();
// In automation mode the application is its own instance, so that a running copy cannot
// swallow the driver's launch; PENWICK_AUTOMATION_SINGLE_INSTANCE=1 keeps the normal single
// instance, for tests of the hand-over to a running instance.
bool single_instance_in_automation();

// Allows automation on the web context (before its first view exists) and answers the
// driver's sessions with the application's identity and the view that `main_view` returns.
void allow_automation(WebKitWebContext *web_context, const Context &context,
                      std::function<WebKitWebView *()> main_view);

} // namespace penwick::platform
