// A non-recursive, debounced watch of paths on disk: the resource behind "fs.watch".
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/change_collector.h"
#include "platform/gobject.h"
#include "services/watch.h"
#include "shell_api/shell.h"

typedef struct _GFileMonitor GFileMonitor;

namespace penwick::platform {

class FileWatch : public penwick::Watch {
public:
  using Report = std::function<void(const Json &event)>;

  // Watches each path (a file: its own entry in its folder, so that a save through a temporary
  // file renamed over it and a removal are seen, and for a symbolic link also the file it leads
  // to, reported under the link's name; a folder: its entries). Refuses a path that does not
  // exist. Reports run on the thread that created the watch (its main context).
  static Result<std::shared_ptr<FileWatch>> start(const std::vector<std::string> &paths,
                                                  std::chrono::milliseconds delay, Report report);
  ~FileWatch() override;
  void close() override;

private:
  struct Target;
  FileWatch(std::chrono::milliseconds delay, Report report);
  Status watch(const std::string &path);
  Status add_target(const std::string &path, const std::string &reported_as, bool is_folder);
  void follow_link(const std::string &link);
  static void stop(Target &target);
  void changed(const std::string &path, ChangeKind kind);
  void schedule();
  void flush();
  static void on_changed(GFileMonitor *, void *file, void *other, int event, void *target);

  ChangeCollector collector_;
  Report report_;
  std::vector<std::unique_ptr<Target>> targets_;
  unsigned timer_ = 0;
  bool closed_ = false;
};

// FileWatch::start as the file-system service takes it.
Result<std::shared_ptr<penwick::Watch>> start_file_watch(const std::vector<std::string> &paths,
                                                         std::chrono::milliseconds delay,
                                                         penwick::WatchReport report);

} // namespace penwick::platform
