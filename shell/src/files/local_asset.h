// The local files that the page shows as images, read for the asset scheme.
#pragma once

#include <cstdint>
#include <string>

#include "files/document_size.h"

namespace penwick {

// The largest file served: far past any image a document shows, well short of what would hold
// the web process up.
constexpr std::uint64_t max_asset_bytes = 64 * megabyte;

struct LocalAsset {
  int status;       // 200, 403 (the kernel's trees /proc and /sys; past the bound) or 404
  std::string body; // the file's bytes with 200, else the status text
};

// The file at the absolute `path`, wherever its links lead, read whole but never past the bound.
LocalAsset read_local_asset(const std::string &path);

} // namespace penwick
