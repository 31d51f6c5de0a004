// Bytes as C++ string-literal source text, for the generated sources of the build.
#pragma once

#include <string>
#include <string_view>

namespace penwick::tools {

// Consecutive quoted literals, one line each, that together spell exactly `bytes`.
std::string cpp_literal(std::string_view bytes);

} // namespace penwick::tools
