// The shell's entry library: start-up and the run-event handler.
#pragma once

#include "services/watch.h"
#include "shell_api/shell.h"

namespace penwick {

// What the platform layer provides to start-up; the composition root (main.cpp) fills it.
struct PlatformParts {
  StartWatch start_watch; // for the file-system service
  platform::Service dialog;
  platform::Service opener;
  platform::BuildApp build; // the backend that turns the configuration into the application
};

// The process entry's one call: runs the application; never returns.
[[noreturn]] void program_main(PlatformParts parts);

// Configures the shell, builds the application context on its own thread, builds the
// application with the platform's backend and runs the event loop; never returns.
[[noreturn]] void run(PlatformParts parts);

// Acts on the system's requests to open documents: each file URL is queued in PendingFiles,
// then announced to the page as "file-opened". Every other run event is ignored.
void handle_run_event(platform::App &app, const platform::RunEvent &event);

} // namespace penwick
