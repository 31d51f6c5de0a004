// The built page, packed at build time into a source that the build generates.
#pragma once

#include "shell_api/context.h"

namespace penwick {

// Every file of the built page as one Brotli stream, keyed by "/" + its path, and the digest
// of the script bundle.
platform::AssetTable packed_page();

} // namespace penwick
