/*
 * Reads typed values out of a call's JSON arguments and, on failure, builds the shell's refusal
 * text from the key, the command name and a description of what was found. Each reader looks the
 * key up through `find`, which treats non-object arguments as having no keys, then checks the JSON
 * type. `missing` and `mismatch` both funnel into `refusal`, so every message shares one prefix.
 */
#include "shell_api/arguments.h"

namespace penwick::platform {
namespace {

// What the reader found where another type was expected, in its own words.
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
  case Json::value_t::string:
    // The string case uses dump, so the text keeps its JSON quotes, as in string "5".
    return "string " + value.dump();
  case Json::value_t::array:
    return "sequence";
  case Json::value_t::object:
    return "map";
  default:
    return "value";
  }
}

} // namespace

const Json *Arguments::find(const std::string &key) const {
  // Arguments that are not an object, such as null or an array, make every key read as missing.
  if (!args_.is_object()) return nullptr;
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

std::string Arguments::refusal(const std::string &key, const std::string &reason) const {
  return "invalid args `" + key + "` for command `" + command_ + "`: " + reason;
}

std::string Arguments::missing(const std::string &key) const {
  return refusal(key, "command " + command_ + " missing required key " + key);
}

std::string Arguments::mismatch(const std::string &key, const Json &value,
                                const char *expected) const {
  return refusal(key, "invalid type: " + unexpected_value(value) + ", expected " + expected);
}

Result<std::string> Arguments::string(const std::string &key) const {
  using Outcome = Result<std::string>;
  const Json *value = find(key);
  if (!value) return Outcome::failure(missing(key));
  if (!value->is_string()) return Outcome::failure(mismatch(key, *value, "a string"));
  return value->get<std::string>();
}

Result<std::int64_t> Arguments::integer(const std::string &key) const {
  using Outcome = Result<std::int64_t>;
  const Json *value = find(key);
  if (!value) return Outcome::failure(missing(key));
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // The page's numbers arrive as JSON numbers; a whole number may come as 3.0.
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // The round trip through int64 accepts only whole numbers: 3.0 gives 3, while 3.5 fails and is
    // refused as floating point `3.5`.
    if (number == static_cast<double>(static_cast<std::int64_t>(number)))
      return static_cast<std::int64_t>(number);
  }
  return Outcome::failure(mismatch(key, *value, "an integer"));
}

Result<std::vector<std::string>> Arguments::strings(const std::string &key) const {
  using Outcome = Result<std::vector<std::string>>;
  const Json *value = find(key);
  if (!value) return Outcome::failure(missing(key));
  // A lone string becomes a list of one; in an array, the first non-string item refuses the whole
  // call and names that item, not the array.
  if (value->is_string()) return Outcome(std::vector<std::string>{value->get<std::string>()});
  if (!value->is_array()) return Outcome::failure(mismatch(key, *value, "a list of strings"));
  std::vector<std::string> strings;
  for (const auto &item : *value) {
    if (!item.is_string()) return Outcome::failure(mismatch(key, item, "a string"));
    strings.push_back(item.get<std::string>());
  }
  return Outcome(std::move(strings));
}

Json Arguments::options(const std::string &key) const {
  const Json *value = find(key);
  // The object is returned as a copy, and a non-object value is ignored rather than refused.
  return (value && value->is_object()) ? *value : Json::object();
}

} // namespace penwick::platform
