// The page-to-shell command channel. Each message is the JSON text {cmd, args}; a name with a
// "." is a service call, checked against the grants, anything else goes to the command
// dispatcher. Every message is answered once: resolved with a JSON value or rejected with text.
//
// Only the top frame of the application's page is answered: each message carries the call key
// that only the script the shell places there holds (page_secrets.h), and a posted message its
// origin as well; anything else is refused with "the call did not come from a page of the
// application".
//
// Two roads carry messages (bridge_script.h): the script message handler "penwick" with
// replies, and, for messages of a megabyte and more, a POST to penwick://app/__penwick/ipc of
// the JSON text or, for a large write_file, of the document itself; WebKit carries large texts
// up several times faster that way. Its response is {"ok": true, "value": …} or {"ok": false,
// "error": text}.
#pragma once

#include <string>

#include "bridge/bridge_script.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace penwick {
class Router;
}

namespace penwick::platform {

// Opens the message handler for the page of `view` in window `window`.
void attach_bridge(const Router &router, WebKitUserContentManager *content, WebKitWebView *view,
                   const std::string &window);

// Whether an application-scheme request is a message posted to the bridge.
bool is_bridge_request(WebKitURISchemeRequest *request);
// Answers such a request (the application's scheme handler hands it over).
// `window` is the label of the window whose view sent it ("" for a view of no window).
void answer_bridge_request(const Router &router, WebKitURISchemeRequest *request,
                           const std::string &window);

} // namespace penwick::platform
