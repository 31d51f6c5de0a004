// The text of one call from the page: {"cmd": name, "args": {...}}. Portable, so that the
// refusals of ill-formed messages are tested without a web view.
#pragma once

#include <string>
#include <string_view>

#include "shell_api/shell.h"

namespace penwick {

struct BridgeMessage {
  std::string cmd;
  platform::Json args;
};

// The call, or its refusal: a text nested too deep, a string that is not valid Unicode (named
// by its argument and command where the message gives them), or anything but a command.
platform::Result<BridgeMessage> parse_bridge_message(std::string_view text);

} // namespace penwick
