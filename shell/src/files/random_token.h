// Unpredictable tokens from the system's random source.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace penwick {

// `bytes` random bytes as lower-case hexadecimal (twice as many characters).
std::string random_hex(std::size_t bytes);

// Compares two secrets in time that depends only on their lengths.
bool same_secret(std::string_view given, std::string_view expected);

} // namespace penwick
