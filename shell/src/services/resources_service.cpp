// The release of resources that services handed to the page (a loaded store, a file watch).
#include "services/resources.h"
#include "bridge/service_args.h"
#include "services/services.h"

namespace penwick {

namespace {

using platform::App;
using platform::ServiceCall;

void close(App &app, ServiceCall &call) {
  ResourceTable *table = resources_for(app, call);
  if (!table) return;
  auto rid = integer_field(call, "rid");
  if (refused(rid, call)) return;
  if (!table->close(rid.value())) return call.responder->reject(invalid_resource(rid.value()));
  call.responder->resolve(nullptr);
}

} // namespace

platform::Service resources_service() {
  platform::Service service;
  service.name = "resources";
  service.operations = {{"resources.close", close}};
  // Closing a store saves its unsaved changes; closing a watch stops it.
  service.on_exit = [](App &app) {
    if (ResourceTable *table = resources_of(app)) table->close_all();
  };
  return service;
}

} // namespace penwick
