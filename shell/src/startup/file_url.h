// File URLs to local paths, by the URL standard's rules for the "file" scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace penwick {

// The path's bytes (percent-escapes decoded, possibly not UTF-8), or nothing when the URL is not
// a file URL or names a host other than "localhost".
std::optional<std::string> file_url_to_path(std::string_view url);

} // namespace penwick
