// UTF-8 checks on byte strings.
#pragma once

#include <string>
#include <string_view>

namespace penwick {

bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text: each maximal ill-formed subsequence becomes one U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

} // namespace penwick
