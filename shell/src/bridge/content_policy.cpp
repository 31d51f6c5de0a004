/*
 * Joins fixed directives, the style nonce and the version-check address into one header value.
 */
#include "bridge/content_policy.h"

namespace penwick {

std::string content_security_policy(const std::string &style_nonce) {
  const std::string directives[] = {
      "default-src 'self'",
      "script-src 'self'",
      "style-src 'self' 'nonce-" + style_nonce + "'",
      "font-src 'self'",
      "img-src * data: blob: asset:",
      "media-src 'self' asset:",
      std::string("connect-src 'self' ") + version_check_address,
      "frame-src 'none'",
      "child-src 'none'",
      "worker-src 'none'",
      "object-src 'none'",
      "frame-ancestors 'none'",
      "base-uri 'none'",
      "form-action 'none'",
  };
  std::string policy;
  // The separator goes only before the second and later directives, so the value neither starts
  // nor ends with "; ".
  for (const std::string &directive : directives)
    policy += (policy.empty() ? "" : "; ") + directive;
  return policy;
}

} // namespace penwick
