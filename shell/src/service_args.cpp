/*
 * Reads typed arguments out of a call's JSON args for the services: each getter returns a Result
 * holding either the value or a message naming the key and the operation. The shared lookup yields
 * null when args is not an object or lacks the key, and that null becomes the "missing required
 * key" refusal. within_scope judges a value against the call's scope entries, where a matching
 * deny outweighs every allow.
 */
#include "service_args.h"

#include "scope_pattern.h"

namespace penwick {

using platform::Json;

namespace {

template <class T>
platform::Result<T> refusal(const platform::ServiceCall &call, const std::string &key,
                            const std::string &reason) {
  // E.g. "invalid args `url` for command `opener.open_url`: expected a string".
  return platform::Result<T>::failure("invalid args `" + key + "` for command `" + call.operation +
                                      "`: " + reason);
}

template <class T>
platform::Result<T> missing(const platform::ServiceCall &call, const std::string &key) {
  return refusal<T>(call, key, "command " + call.operation + " missing required key " + key);
}

const Json *field(const platform::ServiceCall &call, const std::string &key) {
  // Args that are not an object (an array, null) count as missing every key.
  if (!call.args.is_object()) return nullptr;
  auto it = call.args.find(key);
  return it == call.args.end() ? nullptr : &*it;
}

} // namespace

platform::Result<std::string> string_field(const platform::ServiceCall &call,
                                           const std::string &key) {
  const Json *value = field(call, key);
  if (!value) return missing<std::string>(call, key);
  if (!value->is_string()) return refusal<std::string>(call, key, "expected a string");
  return value->get<std::string>();
}

platform::Result<std::int64_t> integer_field(const platform::ServiceCall &call,
                                             const std::string &key) {
  const Json *value = field(call, key);
  if (!value) return missing<std::int64_t>(call, key);
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // The page's numbers arrive as JSON numbers; a whole number may come as 3.0.
  if (value->is_number_float()) {
    double number = value->get<double>();
    // The round trip through the integer keeps whole numbers only: 3.0 gives 3, while 3.5 becomes
    // 3, differs, and is refused.
    if (number == static_cast<double>(static_cast<std::int64_t>(number)))
      return static_cast<std::int64_t>(number);
  }
  return refusal<std::int64_t>(call, key, "expected an integer");
}

platform::Result<std::vector<std::string>> strings_field(const platform::ServiceCall &call,
                                                         const std::string &key) {
  using Outcome = platform::Result<std::vector<std::string>>;
  const Json *value = field(call, key);
  if (!value) return missing<std::vector<std::string>>(call, key);
  // A lone string is taken as a one-element list: "a" gives {"a"}.
  if (value->is_string()) return std::vector<std::string>{value->get<std::string>()};
  if (!value->is_array())
    return refusal<std::vector<std::string>>(call, key, "expected a list of strings");
  std::vector<std::string> strings;
  for (const auto &item : *value) {
    // One non-string item refuses the whole list; no partial list is returned.
    if (!item.is_string())
      return refusal<std::vector<std::string>>(call, key, "expected a list of strings");
    strings.push_back(item.get<std::string>());
  }
  return Outcome(std::move(strings));
}

Json options_field(const platform::ServiceCall &call, const std::string &key) {
  const Json *value = field(call, key);
  // An absent or non-object value gives an empty object rather than a refusal, so options are
  // never required.
  return (value && value->is_object()) ? *value : Json::object();
}

bool within_scope(const platform::ServiceCall &call, const std::string &value) {
  bool allowed = false;
  // Entries that are not objects and patterns that are not strings are skipped; an empty scope
  // allows nothing.
  for (const auto &entry : call.scope) {
    if (!entry.is_object()) continue;
    // A deny match returns false at once, even after an earlier entry allowed the value.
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
