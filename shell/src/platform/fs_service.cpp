// The file-system service: debounced, non-recursive watches whose events reach the page
// through the message channel it opened for them.
#include <chrono>

#include "platform/file_watch.h"
#include "resources.h"
#include "service_args.h"
#include "services.h"

namespace penwick {

namespace {

using platform::App;
using platform::Json;
using platform::ServiceCall;

// A missing, non-numeric or negative delayMs falls back to 2000 ms; a fraction is truncated, so
// 150.7 gives 150 ms.
std::chrono::milliseconds delay_of(const Json &options) {
  auto delay = options.find("delayMs");
  if (delay == options.end() || !delay->is_number() || delay->get<double>() < 0)
    return std::chrono::milliseconds(2000);
  return std::chrono::milliseconds(static_cast<std::int64_t>(delay->get<double>()));
}

void watch(App &app, ServiceCall &call) {
  auto paths = strings_field(call, "paths");
  // Each refused helper answers the call itself, so every early return here leaves the call
  // already rejected.
  if (refused(paths, call)) return;
  auto channel = integer_field(call, "channel");
  if (refused(channel, call)) return;
  // All paths are checked against the scope before any watch starts, so a path outside it refuses
  // the whole request.
  for (const auto &path : paths.value())
    if (!within_scope(call, path))
      return call.responder->reject("path not allowed on the configured scope: " + path);
  // The report keeps the app by reference but copies the window and channel, and it ignores
  // whether delivery succeeded.
  auto report = [&app, window = call.window, channel = channel.value()](const Json &event) {
    (void)app.deliver(window, channel, event);
  };
  auto started = platform::FileWatch::start(paths.value(), delay_of(options_field(call, "options")),
                                            std::move(report));
  if (refused(started, call)) return;
  // The page receives a resource id, which it later passes to fs.unwatch.
  call.responder->resolve(resources().add(started.value()));
}

void unwatch(App &, ServiceCall &call) {
  auto rid = integer_field(call, "rid");
  if (refused(rid, call)) return;
  // The type check runs before close, so an id that names some other kind of resource is rejected
  // rather than closed.
  if (!resources().get_as<platform::FileWatch>(rid.value()) || !resources().close(rid.value()))
    return call.responder->reject("resource id " + std::to_string(rid.value()) + " is invalid");
  call.responder->resolve(nullptr);
}

} // namespace

platform::Service file_system_service() {
  platform::Service service;
  service.name = "fs";
  service.operations = {{"fs.watch", watch}, {"fs.unwatch", unwatch}};
  return service;
}

} // namespace penwick
