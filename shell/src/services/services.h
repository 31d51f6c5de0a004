// The services that need no GTK: the application's key-value store and file system, and the
// shell's own window and resources parts. Each returns the operations it adds.
#pragma once

#include "services/watch.h"
#include "shell_api/shell.h"

namespace penwick {

// The key-value store, with its default file format (JSON, two-space indent).
platform::Service key_value_store_service();
// File watches through the message channel the page opened for them; `start_watch` is the
// platform's watch of paths on disk.
platform::Service file_system_service(StartWatch start_watch);
// The window part: read and set the title, toggle maximized.
platform::Service window_service();
// The release of resources that services handed to the page (a loaded store, a file watch).
platform::Service resources_service();

} // namespace penwick
