// The release of resources that services handed to the page (a loaded store, a file watch).
#include "platform/builtin_services.h"
#include "resources.h"
#include "service_args.h"

namespace penwick::platform {

namespace {

void close(App &, ServiceCall &call) {
  auto rid = integer_field(call, "rid");
  if (refused(rid, call)) return;
  if (!resources().close(rid.value()))
    return call.responder->reject("resource id " + std::to_string(rid.value()) + " is invalid");
  call.responder->resolve(nullptr);
}

} // namespace

Service resources_service() {
  Service service;
  service.name = "resources";
  service.operations = {{"resources.close", close}};
  // Closing a store saves its unsaved changes; closing a watch stops it.
  service.on_exit = [](App &) { resources().close_all(); };
  return service;
}

} // namespace penwick::platform
