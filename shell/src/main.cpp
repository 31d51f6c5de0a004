// The composition root: the only place that sees both the portable core and the platform
// layer, and hands the platform's parts to start-up.
#include "startup/lib.h"
#include "platform/backend.h"

int main() {
  penwick::program_main({
      .start_watch = penwick::platform::file_watches(),
      .dialog = penwick::dialog_service(),
      .opener = penwick::opener_service(),
      .build = penwick::platform::build_application,
  });
}
