// The script the shell places first in the top frame of its own page: it alone holds the call
// key (page_secrets.h), and hands the page `window.__PENWICK_BRIDGE__`: `invoke(cmd, args)` and
// `send(json text)` (promises of the result, rejected with the error text) and the style nonce
// of the content policy. A large write_file goes as its text itself, posted with the path in the
// header "Penwick-Write"; other messages of `large_message` bytes and more are posted as JSON,
// the rest go to the script message handler "penwick" after the call key. A large string result
// comes back in pieces, which the script joins.
#pragma once

#include <cstddef>
#include <string>

namespace penwick {

inline constexpr const char *bridge_path = "/__penwick/ipc";
inline constexpr std::size_t large_message = 1 << 20;

std::string bridge_page_script();

} // namespace penwick
