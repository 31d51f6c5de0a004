// The page-to-shell command channel: the script message handler "penwick" with replies. Each
// message is the JSON text {cmd, args}; a name with a "." is a service call, checked against
// the grants, anything else goes to the command dispatcher. Every message is answered once.
#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace penwick::platform {

class ShellApp;

// Opens the channel for the page of `view` in window `window`.
void attach_bridge(ShellApp &app, WebKitUserContentManager *content, WebKitWebView *view,
                   const std::string &window);

} // namespace penwick::platform
