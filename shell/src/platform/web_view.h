// The web view of a window: its settings, the services' page scripts, the command channel and
// the navigation rule that keeps it on the application's own page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell_api/context.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace penwick {
class Router;
}

namespace penwick::platform {

// What a web view needs of the application; must outlive every view made from it.
struct WebViewParts {
  const Router &router;                  // where the page's calls go
  std::vector<std::string> page_scripts; // the services' page scripts, in registration order
  bool automation = false;
  // A new document was committed in the window's view (its old page's listeners are gone).
  std::function<void(const std::string &window)> new_document;
};

// A new web view (floating reference) for the window described by `config`.
WebKitWebView *create_web_view(const WebViewParts &parts, WebKitWebContext *web_context,
                               const WindowConfig &config);

} // namespace penwick::platform
