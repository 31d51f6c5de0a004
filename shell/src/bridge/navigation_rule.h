// Where the web view's frames may go. The one page holds every tab's unsaved text, so once it
// has loaded nothing may replace or reload it: not a link, a script, a dropped file, a history
// step or a key. Before that, only the application's own page and the documents it makes itself.
#pragma once

#include <string_view>

namespace penwick {

// `app_origin` is the origin of the application's page ("penwick://app"); `page_loaded` says
// that the top frame has shown that page.
bool navigation_allowed(std::string_view address, std::string_view app_origin, bool page_loaded);

} // namespace penwick
