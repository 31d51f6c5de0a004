/*
 * Keeps a store's JSON object in memory with two flags: changed_ for edits since the last
 * successful save, and keep_file_ for a file that existed but did not load. Only save clears
 * keep_file_, so save_if_changed, which close calls, never overwrites such a file unless the page
 * saved first.
 */
#include "store/key_value_store.h"

#include "store/store_file.h"

namespace penwick {

namespace fs = std::filesystem;
using platform::Json;

KeyValueStore::KeyValueStore(fs::path path) : path_(std::move(path)) {
  auto loaded = load_store_file(path_);
  entries_ = std::move(loaded.entries);
  keep_file_ = loaded.unreadable;
}

std::optional<Json> KeyValueStore::get(const std::string &key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // Returns a copy of the stored value.
  return *it;
}

void KeyValueStore::set(const std::string &key, Json value) {
  entries_[key] = std::move(value);
  changed_ = true;
}

bool KeyValueStore::erase(const std::string &key) {
  const bool had = entries_.erase(key) > 0;
  // Erasing an absent key, or clearing an empty store, leaves changed_ as it was, so no save
  // follows.
  changed_ = changed_ || had;
  return had;
}

void KeyValueStore::clear() {
  changed_ = changed_ || !entries_.empty();
  entries_ = Json::object();
}

Json KeyValueStore::entries() const {
  Json list = Json::array();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    list.push_back({it.key(), *it});
  return list;
}

platform::Status KeyValueStore::save() {
  auto saved = save_store_file(path_, entries_);
  if (saved) {
    keep_file_ = false;
    changed_ = false;
  }
  return saved;
}

platform::Status KeyValueStore::save_if_changed() {
  if (!changed_ || keep_file_) return platform::success();
  return save();
}

platform::Result<fs::path> store_path(const fs::path &data_dir, const std::string &name) {
  using Outcome = platform::Result<fs::path>;
  const fs::path relative(name);
  if (name.empty() || relative.is_absolute())
    return Outcome::failure("store path `" + name + "` must name a file inside the data directory");
  // Any ".." part is refused, even one like "a/../b" that would stay inside.
  for (const auto &part : relative)
    if (part == "..")
      return Outcome::failure("store path `" + name +
                              "` must name a file inside the data directory");
  if (name.find('\0') != std::string::npos)
    return Outcome::failure("file name contained an unexpected NUL byte");
  return data_dir / relative;
}

} // namespace penwick
