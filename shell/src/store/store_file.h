// The key-value store's file: a JSON object, written with a two-space indent, replaced
// atomically so that a crash never leaves a torn store behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell_api/shell.h"

namespace penwick {

// The application's data directory: $XDG_DATA_HOME/<identifier>, else
// ~/.local/share/<identifier>. None when neither variable gives an absolute directory.
std::optional<std::filesystem::path> app_data_dir(const std::string &identifier);

struct LoadedStoreFile {
  platform::Json entries = platform::Json::object();
  // The file exists but is not a JSON object (or could not be read): it loads as empty and
  // must not be overwritten until the page itself saves.
  bool unreadable = false;
};

// A missing file loads as an empty store.
LoadedStoreFile load_store_file(const std::filesystem::path &path);

// Writes the entries to a temporary file beside `path`, flushes it to disk and renames it
// over `path`; creates the directory when it is missing.
platform::Status save_store_file(const std::filesystem::path &path, const platform::Json &entries);

} // namespace penwick
