// SHA-256 (FIPS 180-4) and base64 for the build tools.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace penwick::tools {

std::array<std::uint8_t, 32> sha256(std::string_view data);
std::string base64(const std::uint8_t *data, std::size_t size);

} // namespace penwick::tools
