// The debounce of file watches: changes are collected per path and reported once the path
// has been quiet for the watch's delay, as one `FileWatchEvent` per path. A path that keeps
// changing is reported at the latest twice the delay after its first change, so that a file
// written every second is still followed.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell_api/shell.h"

namespace penwick {

enum class ChangeKind { Create, Modify, Remove, Other };

class ChangeCollector {
public:
  using Clock = std::chrono::steady_clock;

  explicit ChangeCollector(std::chrono::milliseconds delay) : delay_(delay) {}

  void record(const std::string &path, ChangeKind kind, Clock::time_point when);
  // The events of every path quiet since `delay` before `now`, oldest first; they are
  // forgotten here.
  std::vector<platform::Json> take_due(Clock::time_point now);
  // When the next path becomes due, if any is pending.
  std::optional<Clock::time_point> next_due() const;
  bool empty() const { return pending_.empty(); }

private:
  struct Pending {
    ChangeKind kind;
    Clock::time_point first, last;
  };
  Clock::time_point due(const Pending &pending) const;
  std::chrono::milliseconds delay_;
  std::map<std::string, Pending> pending_;
};

// Several changes of one path within the delay make one: a removal followed by a creation
// (an editor's save through a temporary file) is a modification; a removal at the end wins.
ChangeKind combine(ChangeKind earlier, ChangeKind later);

// {type, paths, attrs} as the page's watch callback receives it.
platform::Json watch_event(ChangeKind kind, const std::string &path);

} // namespace penwick
