#include "bridge/navigation_rule.h"

#include <string>

namespace penwick {

// WebKitGTK's navigation decisions do not say which frame navigates: a frame's blank or srcdoc
// document asks exactly as the top frame going to "about:blank" would. So once the page is in,
// every navigation is refused; the content policy lets a frame show nothing else anyway.
bool navigation_allowed(std::string_view address, std::string_view app_origin, bool page_loaded) {
  if (page_loaded) return false;
  const std::string own = std::string(app_origin) + "/";
  return address.starts_with(own) || address == "about:blank" || address == "about:srcdoc" ||
         address.starts_with("blob:" + own);
}

} // namespace penwick
