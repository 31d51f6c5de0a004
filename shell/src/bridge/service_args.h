// Arguments of a service call, read by the shell's one argument reader (shell_api/arguments.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell_api/shell.h"

namespace penwick {

platform::Result<std::string> string_field(const platform::ServiceCall &call,
                                           const std::string &key);
platform::Result<std::int64_t> integer_field(const platform::ServiceCall &call,
                                             const std::string &key);
platform::Result<std::vector<std::string>> strings_field(const platform::ServiceCall &call,
                                                         const std::string &key);
// The object under `key`, or an empty object when the call leaves it out or sends null.
platform::Json options_field(const platform::ServiceCall &call, const std::string &key);

// Answers the call with the error text of a failed result.
template <class T> bool refused(const platform::Result<T> &result, platform::ServiceCall &call) {
  if (result.ok()) return false;
  call.responder->reject(result.error());
  return true;
}

// True when `value` matches an allow entry of the call's scope and no deny entry.
bool within_scope(const platform::ServiceCall &call, const std::string &value);

} // namespace penwick
