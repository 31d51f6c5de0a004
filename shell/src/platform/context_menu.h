// The web view's own context menu. WebKit's default offers Back, Reload, Open Link, Download
// and the like, each of which would throw the page (and every tab's unsaved text) away: only
// the items that act on the text under the pointer stay.
#pragma once

#include <webkit2/webkit2.h>

namespace penwick::platform {

// Whether WebKit's item for `action` may stay: editing, spelling and entering text.
bool context_menu_keeps(WebKitContextMenuAction action);

// Drops every item that may not stay, and the separators left doubled or at an end. True when
// nothing is left, so that no menu shows.
bool trim_context_menu(WebKitContextMenu *menu);

} // namespace penwick::platform
