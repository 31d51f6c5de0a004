/*
 * Reads one string argument through a temporary Arguments reader.
 */
#include "shell_api/arguments.h"

namespace penwick::platform {

Result<std::string> Invocation::string_arg(const std::string &key) const {
  return Arguments(args, command).string(key);
}

} // namespace penwick::platform
