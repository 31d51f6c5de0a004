// The one reader of named arguments, for commands and service calls alike: a value of the
// asked type, or the shell's refusal "invalid args `key` for command `name`: reason" (reason
// "command <name> missing required key <key>", or the reader's description of the mismatch,
// e.g. "invalid type: integer `5`, expected a string").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell_api/shell.h"

namespace penwick::platform {

class Arguments {
public:
  // `command` names the command or operation in the refusals; both must outlive the reader.
  Arguments(const Json &args, const std::string &command) : args_(args), command_(command) {}

  Result<std::string> string(const std::string &key) const;
  // A whole number; one sent as 3.0 counts.
  Result<std::int64_t> integer(const std::string &key) const;
  // A list of strings; a single string is a list of one.
  Result<std::vector<std::string>> strings(const std::string &key) const;
  // The object under `key`, or an empty object when it is left out or not an object.
  Json options(const std::string &key) const;

private:
  const Json *find(const std::string &key) const;
  std::string refusal(const std::string &key, const std::string &reason) const;
  std::string missing(const std::string &key) const;
  std::string mismatch(const std::string &key, const Json &value, const char *expected) const;

  const Json &args_;
  const std::string &command_;
};

} // namespace penwick::platform
