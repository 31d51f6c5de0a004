// What the application's page may load and run: scripts, styles and fonts only from the
// application itself, no frames, objects or plugins; images from anywhere (the preview shows
// pictures from the web and local files); connections to the application's own scheme and the
// version check's address.
#pragma once

#include <string>

namespace penwick {

// The address the page's version check fetches (ui/src/config.ts).
inline constexpr const char *version_check_address = "https://penwick.app/version.json";

// The Content-Security-Policy header of the application's page. `style_nonce` admits the one
// style element that the page writes itself (the print stylesheet).
std::string content_security_policy(const std::string &style_nonce);

} // namespace penwick
