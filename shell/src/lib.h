// The shell's entry library: start-up and the run-event handler.
#pragma once

#include "platform/shell.h"

namespace penwick {

// The process entry's one call: runs the application; never returns.
[[noreturn]] void program_main();

// Configures the shell, builds the application context on its own thread, builds the
// application and runs the event loop; never returns.
[[noreturn]] void run();

// Acts on the system's requests to open documents: each file URL is queued in PendingFiles,
// then announced to the page as "file-opened". Every other run event is ignored.
void handle_run_event(platform::App &app, const platform::RunEvent &event);

} // namespace penwick
