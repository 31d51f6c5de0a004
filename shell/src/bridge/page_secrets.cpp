/*
 * Makes both page secrets once, on first call, and keeps them.
 */
#include "bridge/page_secrets.h"

#include "files/random_token.h"

namespace penwick {

// The function-local static is initialized once even when threads race on the first call, so every
// caller sees the same pair.
const PageSecrets &page_secrets() {
  static const PageSecrets secrets{random_hex(16), random_hex(16)};
  return secrets;
}

} // namespace penwick
