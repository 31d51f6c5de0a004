// One loaded key-value store: its entries in memory, its file on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell_api/shell.h"
#include "services/resources.h"

namespace penwick {

class KeyValueStore : public Resource {
public:
  explicit KeyValueStore(std::filesystem::path path);

  const std::filesystem::path &path() const { return path_; }
  std::optional<platform::Json> get(const std::string &key) const;
  void set(const std::string &key, platform::Json value);
  bool erase(const std::string &key); // true when the key was there
  void clear();
  platform::Json entries() const; // [[key, value], …]
  // The page's save: writes the file, also over one that did not load.
  platform::Status save();
  // The save at exit: only unsaved changes, and never over a file that did not load.
  platform::Status save_if_changed();

  void close() override { (void)save_if_changed(); }

private:
  std::filesystem::path path_;
  platform::Json entries_;
  bool keep_file_ = false; // the file on disk did not load: leave it until the page saves
  bool changed_ = false;
};

// Where the store named `name` lives: inside the data directory. A name that is absolute or
// climbs out with ".." is refused.
platform::Result<std::filesystem::path> store_path(const std::filesystem::path &data_dir,
                                                   const std::string &name);

} // namespace penwick
