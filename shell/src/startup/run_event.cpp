// Kept apart from start-up so that the unit tests link it without the platform backend.
#include <string>

#include "startup/file_url.h"
#include "startup/lib.h"
#include "startup/pending_files.h"
#include "files/utf8.h"

namespace penwick {

void handle_run_event(platform::App &app, const platform::RunEvent &event) {
  if (event.kind != platform::RunEvent::Kind::Opened)
    return;
  for (const std::string &url : event.urls) {
    const auto path_bytes = file_url_to_path(url);
    if (!path_bytes)
      continue;
    const std::string path = to_utf8_lossy(*path_bytes);
    if (auto *pending = app.state().try_get<PendingFiles>())
      pending->push(path);
    // A page that does not listen yet collects the queued copy at its start.
    (void)app.emit("file-opened", platform::Json(path));
  }
}

} // namespace penwick
