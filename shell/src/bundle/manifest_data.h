// The application manifest and the default window icon, compiled in by the build.
#pragma once

#include <string_view>

#include "shell_api/context.h"

namespace penwick {

// The text of manifest/penwick.json; checked to be a JSON object when the executable is built.
std::string_view manifest_text();

// 32 by 32 RGBA pixels made from icons/32x32.png when the executable is built.
platform::Icon default_window_icon();

} // namespace penwick
