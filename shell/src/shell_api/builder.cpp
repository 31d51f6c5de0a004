// The shell's configuration; a backend turns it into the running application.
#include "shell_api/shell.h"

namespace penwick::platform {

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

} // namespace penwick::platform
