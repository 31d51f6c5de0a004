/*
 * Locates, reads and writes the store file. app_data_dir picks the data directory from
 * XDG_DATA_HOME or HOME. load_store_file parses the file into entries or marks it unreadable.
 * save_store_file creates missing folders before handing the JSON text to atomic_write.
 */
#include "store/store_file.h"

#include <cerrno>
#include <cstdlib>

#include "files/atomic_write.h"
#include "files/commands.h"
#include "bridge/json_limits.h"
#include "files/os_error.h"

namespace penwick {

namespace fs = std::filesystem;
using platform::Json;
using platform::Status;

namespace {

std::optional<fs::path> absolute_env_dir(const char *name) {
  const char *value = std::getenv(name);
  // An unset, empty or relative value is ignored, so the next choice is tried.
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

Status os_failure(int error_number) { return Status::failure(os_error_text(error_number)); }

Status ensure_directory(const fs::path &dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return os_failure(error.value());
  return platform::success();
}

} // namespace

std::optional<fs::path> app_data_dir(const std::string &identifier) {
  if (auto data_home = absolute_env_dir("XDG_DATA_HOME")) return *data_home / identifier;
  if (auto home = absolute_env_dir("HOME")) return *home / ".local" / "share" / identifier;
  return std::nullopt;
}

LoadedStoreFile load_store_file(const fs::path &path) {
  LoadedStoreFile loaded;
  auto text = read_file(path.string());
  if (!text) {
    std::error_code error;
    // symlink_status counts a dangling link as existing, so a broken link also marks the store
    // unreadable and keeps it from being replaced at exit.
    loaded.unreadable = fs::exists(fs::symlink_status(path, error));
    return loaded;
  }
  auto parsed = parse_json(text.value());
  if (parsed && parsed.value().is_object())
    loaded.entries = std::move(parsed.value());
  else
    loaded.unreadable = true;
  return loaded;
}

Status save_store_file(const fs::path &path, const Json &entries) {
  if (path.has_parent_path())
    if (auto made = ensure_directory(path.parent_path()); !made) return made;
  // The replace handler writes invalid UTF-8 in strings as replacement characters instead of
  // throwing.
  const std::string text = entries.dump(2, ' ', false, Json::error_handler_t::replace);
  // A new store file is private: it records which files the user works on.
  return atomic_write(path.string(), text, {.new_file_mode = 0600, .apply_umask = false});
}

} // namespace penwick
