// Lookups in the packed page: one Brotli stream per file of the built page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell_api/context.h"

namespace penwick {

// The unpacked file under exactly `key` ("/index.html"), or nothing when there is no such entry
// or its stream does not unpack.
std::optional<std::string> unpack_asset(const platform::AssetTable &table, std::string_view key);

// The content type for a path's extension; "application/octet-stream" when unknown.
std::string content_type_for(std::string_view path);

} // namespace penwick
