// The shell's configuration and the build of the GTK application from it.
#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/automation.h"
#include "platform/main_thread.h"

namespace penwick::platform {

// Each call appends one more service and returns the builder itself, so calls chain.
Builder &Builder::plugin(Service service) {
  services_.push_back(std::move(service));
  return *this;
}

Builder &Builder::invoke_handler(CommandDispatcher dispatcher) {
  dispatcher_ = std::move(dispatcher);
  return *this;
}

Builder &Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

// The identifier is checked before the main thread is marked or anything is built, so a bad
// identifier fails with no side effect. The builder is moved into ShellApp, so it must not be used
// after this call.
Result<std::unique_ptr<Builder::Built>> Builder::build(Context context) {
  using Outcome = Result<std::unique_ptr<Built>>;
  if (!g_application_id_is_valid(context.identifier.c_str()))
    return Outcome::failure("invalid application identifier \"" + context.identifier + "\"");
  mark_main_thread();
  auto app =
      std::make_unique<ShellApp>(std::move(*this), std::move(context), automation_requested());
  // Services start before the application is handed back to the caller.
  app->start_services();
  return Outcome(std::move(app));
}

} // namespace penwick::platform
