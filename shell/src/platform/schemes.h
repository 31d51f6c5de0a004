// The two URL schemes of the web view: "penwick" serves the application's own page from the
// asset table (origin penwick://app), "asset" serves local files by path within the scope.
#pragma once

#include <functional>
#include <string>

#include "shell_api/context.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace penwick {
class Router;
}

namespace penwick::platform {

inline constexpr const char *app_scheme = "penwick";
inline constexpr const char *app_origin = "penwick://app";

// The address of a page of the application: "index.html" -> "penwick://app/index.html".
std::string app_url(const std::string &page);
// Whether an address belongs to the application's own page (served by the shell itself).
bool is_app_url(const char *uri);

// What the schemes serve from: the page and the asset scope of the context, and, for messages
// posted to the bridge, the router and the window that shows a view.
struct SchemeSources {
  const Context &context;
  const Router &router;
  std::function<std::string(WebKitWebView *)> window_of; // "" for a view of no window
};

// Registers both schemes on the web context, before its first view loads anything. The
// sources must outlive the web context. Messages posted to the bridge go to the bridge.
void register_schemes(WebKitWebContext *web_context, const SchemeSources &sources);

} // namespace penwick::platform
