/*
 * Both calls take the same mutex, so take_all swaps out the whole vector without losing a
 * concurrent push.
 */
#include "startup/pending_files.h"

#include <utility>

namespace penwick {

void PendingFiles::push(std::string path) {
  std::lock_guard lock(mutex_);
  paths_.push_back(std::move(path));
}

std::vector<std::string> PendingFiles::take_all() {
  std::lock_guard lock(mutex_);
  return std::exchange(paths_, {});
}

} // namespace penwick
