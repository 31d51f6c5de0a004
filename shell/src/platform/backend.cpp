// The build of the GTK application from the shell's configuration.
#include "platform/backend.h"

#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/automation.h"
#include "platform/file_watch.h"
#include "platform/main_thread.h"

namespace penwick::platform {

// The identifier is checked before anything is built. The main thread is marked before the
// ShellApp exists, so its emit and deliver can tell when to post, and services' on_start runs
// here, before run enters the loop.
Result<std::unique_ptr<Builder::Built>> build_application(Builder config, Context context) {
  using Outcome = Result<std::unique_ptr<Builder::Built>>;
  if (!g_application_id_is_valid(context.identifier.c_str()))
    return Outcome::failure("invalid application identifier \"" + context.identifier + "\"");
  mark_main_thread();
  auto app =
      std::make_unique<ShellApp>(std::move(config), std::move(context), automation_requested());
  app->start_services();
  return Outcome(std::move(app));
}

} // namespace penwick::platform

namespace penwick::platform {

// Hands over the function that starts a watch; nothing is watched until it is called.
penwick::StartWatch file_watches() { return start_file_watch; }

} // namespace penwick::platform
