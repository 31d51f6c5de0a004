// Values made afresh at every start and handed only to the top frame of the application's own
// page (by the script the shell injects there): a frame of any other origin inside the page
// never learns them.
#pragma once

#include <string>

namespace penwick {

struct PageSecrets {
  std::string call_key;    // goes with every call to the bridge, by either road
  std::string style_nonce; // admits the page's own style element under the content policy
};

// The same values for the whole life of the process.
const PageSecrets &page_secrets();

} // namespace penwick
