// Matching of the shell's name and address patterns: "**" stands for any sequence of
// characters, "/" included; "*" for any sequence without "/"; every other character for itself.
#pragma once

#include <string_view>

namespace penwick {

bool matches_pattern(std::string_view pattern, std::string_view text);

} // namespace penwick
