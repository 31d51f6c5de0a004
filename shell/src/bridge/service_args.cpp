/*
 * Reads a service call's arguments through an Arguments reader labeled with the call's operation
 * name, and checks values against the call's scope. In within_scope a matching deny entry wins at
 * once, while a matching allow only records a yes, so the order of the entries decides nothing.
 */
#include "bridge/service_args.h"

#include "bridge/scope_pattern.h"
#include "shell_api/arguments.h"

namespace penwick {

using platform::Arguments;
using platform::Json;

platform::Result<std::string> string_field(const platform::ServiceCall &call,
                                           const std::string &key) {
  return Arguments(call.args, call.operation).string(key);
}

platform::Result<std::int64_t> integer_field(const platform::ServiceCall &call,
                                             const std::string &key) {
  return Arguments(call.args, call.operation).integer(key);
}

platform::Result<std::vector<std::string>> strings_field(const platform::ServiceCall &call,
                                                         const std::string &key) {
  return Arguments(call.args, call.operation).strings(key);
}

Json options_field(const platform::ServiceCall &call, const std::string &key) {
  return Arguments(call.args, call.operation).options(key);
}

bool within_scope(const platform::ServiceCall &call, const std::string &value) {
  bool allowed = false;
  for (const auto &entry : call.scope) {
    // Entries that are not objects, and allow or deny values that are not strings, are skipped; an
    // empty scope therefore allows nothing.
    if (!entry.is_object()) continue;
    if (auto deny = entry.find("deny"); deny != entry.end() && deny->is_string() &&
                                        matches_pattern(deny->get<std::string>(), value))
      return false;
    if (auto allow = entry.find("allow"); allow != entry.end() && allow->is_string() &&
                                          matches_pattern(allow->get<std::string>(), value))
      allowed = true;
  }
  return allowed;
}

} // namespace penwick
