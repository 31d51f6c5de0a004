/*
 * Turns the page's message text into a command name and its argument JSON, or into a refusal text.
 * The depth check runs before the library parser. The lone-surrogate scan runs only after a failed
 * parse, so that it can name the bad argument. Every other failure, and any message without a
 * string "cmd", gets the same generic refusal.
 */
#include "bridge/bridge_message.h"

#include "bridge/json_limits.h"

namespace penwick {
namespace {

using platform::Json;
using Parsed = platform::Result<BridgeMessage>;

constexpr const char *not_a_command =
    "the message is not a command: expected {\"cmd\": name, \"args\": {...}}";

// Picks the most specific wording: a key other than cmd or args under a known command names both,
// so key "path" under "write_file" gives "invalid args `path` for command `write_file`: …"; a key
// alone names only the key.
std::string lone_surrogate_refusal(const LoneSurrogate &lone) {
  const std::string reason = lone_surrogate_text(lone);
  if (!lone.cmd.empty() && !lone.key.empty() && lone.key != "cmd" && lone.key != "args")
    return "invalid args `" + lone.key + "` for command `" + lone.cmd + "`: " + reason;
  if (!lone.key.empty())
    return "the message's `" + lone.key + "` is refused: " + reason;
  return "the message is refused: " + reason;
}

} // namespace

Parsed parse_bridge_message(std::string_view text) {
  if (auto too_deep = json_depth_error(text))
    return Parsed::failure("the message is refused: " + *too_deep);
  Json message = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    if (auto lone = find_lone_surrogate(text))
      return Parsed::failure(lone_surrogate_refusal(*lone));
    return Parsed::failure(not_a_command);
  }
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string())
    return Parsed::failure(not_a_command);
  // A missing "args" becomes an empty object; its type is not checked here. The move leaves "cmd"
  // untouched for the next line.
  Json args = message.contains("args") ? std::move(message["args"]) : Json::object();
  return BridgeMessage{message["cmd"].get<std::string>(), std::move(args)};
}

} // namespace penwick
