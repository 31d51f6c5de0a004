// Argument extraction for commands: the refusal texts the page sees for a missing or ill-typed
// argument. Portable: no GTK here.
#include "shell_api/shell.h"

namespace penwick::platform {
namespace {

// What the JSON reader found where a string was expected, in its own words.
std::string unexpected_value(const Json &value) {
  switch (value.type()) {
  case Json::value_t::null:
    return "null";
  case Json::value_t::boolean:
    return "boolean `" + value.dump() + "`";
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned:
    return "integer `" + value.dump() + "`";
  case Json::value_t::number_float:
    return "floating point `" + value.dump() + "`";
  case Json::value_t::array:
    return "sequence";
  case Json::value_t::object:
    return "map";
  default:
    return "value";
  }
}

} // namespace

Result<std::string> Invocation::string_arg(const std::string &key) const {
  auto refusal = [&](const std::string &reason) {
    return Result<std::string>::failure("invalid args `" + key + "` for command `" + command +
                                        "`: " + reason);
  };
  if (!args.is_object() || !args.contains(key))
    return refusal("command " + command + " missing required key " + key);
  const Json &value = args.at(key);
  if (!value.is_string())
    return refusal("invalid type: " + unexpected_value(value) + ", expected a string");
  return value.get<std::string>();
}

} // namespace penwick::platform
