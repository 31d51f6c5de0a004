// What the file-system service needs of the platform: a debounced, non-recursive watch of
// paths on disk (GIO's file monitors), held as a resource of the page.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/resources.h"
#include "shell_api/shell.h"

namespace penwick {

// A running watch; closing it stops the reports.
class Watch : public Resource {};

using WatchReport = std::function<void(const platform::Json &event)>;

// Starts watching each path (refusing one that does not exist, with the system's error text);
// a path is reported once it has been quiet for `delay`. Reports run on the main thread.
using StartWatch = std::function<platform::Result<std::shared_ptr<Watch>>(
    const std::vector<std::string> &paths, std::chrono::milliseconds delay, WatchReport report)>;

} // namespace penwick
