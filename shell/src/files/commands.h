// The page's four file commands and the dispatcher that routes them.
#pragma once

#include <string>
#include <vector>

#include "startup/pending_files.h"
#include "shell_api/shell.h"

namespace penwick {

// True when the command is one of ours; it has then been answered. False leaves the refusal
// "Command <name> not found" to the shell.
bool dispatch_command(platform::Invocation &invocation);

// The whole file as UTF-8 text, bytes unchanged.
platform::Result<std::string> read_file(const std::string &path);
// Replaces the file at `path` (a link's final target) whole, through `atomic_write`.
platform::Status write_file(const std::string &path, const std::string &content);
platform::Status rename_file(const std::string &old_path, const std::string &new_path);
std::vector<std::string> get_opened_files(PendingFiles &state);

} // namespace penwick
