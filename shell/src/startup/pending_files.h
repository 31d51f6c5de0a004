// The files that the operating system asked the application to open and that the page has not
// collected yet.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace penwick {

// A managed value of its own type, so that the dispatcher and the run-event handler find it by
// type. Arrival order, duplicates kept.
class PendingFiles {
public:
  void push(std::string path);
  // Every queued path in arrival order; the queue is left empty.
  std::vector<std::string> take_all();

private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

} // namespace penwick
