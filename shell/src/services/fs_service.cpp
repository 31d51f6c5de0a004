// The file-system service: debounced, non-recursive watches whose events reach the page
// through the message channel it opened for them.
#include <chrono>

#include "services/resources.h"
#include "bridge/service_args.h"
#include "services/services.h"

namespace penwick {

namespace {

using platform::App;
using platform::Json;
using platform::ServiceCall;

// A missing, non-numeric or negative delayMs falls back to 2000 ms, and a fraction is cut toward
// zero, so 150.9 gives 150 ms.
std::chrono::milliseconds delay_of(const Json &options) {
  auto delay = options.find("delayMs");
  if (delay == options.end() || !delay->is_number() || delay->get<double>() < 0)
    return std::chrono::milliseconds(2000);
  return std::chrono::milliseconds(static_cast<std::int64_t>(delay->get<double>()));
}

void watch(const StartWatch &start_watch, App &app, ServiceCall &call) {
  ResourceTable *table = resources_for(app, call);
  if (!table) return;
  auto paths = strings_field(call, "paths");
  if (refused(paths, call)) return;
  auto channel = integer_field(call, "channel");
  if (refused(channel, call)) return;
  // Every path is checked against the grant scope before any watch starts, so one refused path
  // refuses the whole call with nothing started.
  for (const auto &path : paths.value())
    if (!within_scope(call, path))
      return call.responder->reject("path not allowed on the configured scope: " + path);
  // The report keeps the window label and the channel by value but the app by reference, and a
  // failed delivery is dropped.
  auto report = [&app, window = call.window, channel = channel.value()](const Json &event) {
    (void)app.deliver(window, channel, event);
  };
  auto started =
      start_watch(paths.value(), delay_of(options_field(call, "options")), std::move(report));
  // Only a watch that started enters the table, and its number is the answer the page later passes
  // to fs.unwatch.
  if (refused(started, call)) return;
  call.responder->resolve(table->add(started.value()));
}

void unwatch(App &app, ServiceCall &call) {
  ResourceTable *table = resources_for(app, call);
  if (!table) return;
  auto rid = integer_field(call, "rid");
  if (refused(rid, call)) return;
  // The get_as check makes unwatch refuse a number that names another kind of resource, such as a
  // store, instead of closing it.
  if (!table->get_as<Watch>(rid.value()) || !table->close(rid.value()))
    return call.responder->reject(invalid_resource(rid.value()));
  call.responder->resolve(nullptr);
}

} // namespace

platform::Service file_system_service(StartWatch start_watch) {
  platform::Service service;
  service.name = "fs";
  service.operations = {
      {"fs.watch", [start_watch = std::move(start_watch)](
                       App &app, ServiceCall &call) { watch(start_watch, app, call); }},
      {"fs.unwatch", unwatch},
  };
  return service;
}

} // namespace penwick
