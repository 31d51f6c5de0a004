#include "platform/file_watch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include <gio/gio.h>

#include "files/os_error.h"

namespace penwick::platform {

// One watched entry: the monitor of its folder (or of itself, for a folder) and what is known
// of its existence, which tells a replacement from a creation. The target of a watched
// symbolic link is an entry of its own, whose changes are reported under the link's name.
struct FileWatch::Target {
  FileWatch *watch;
  std::string path;
  std::string reported_as; // the watched path this entry's changes belong to
  bool is_folder;
  bool exists = true;
  GObjectPtr<GFileMonitor> monitor;
  gulong handler = 0;
};

namespace {

std::string path_of(GFile *file) {
  GCharPtr path(file ? g_file_get_path(file) : nullptr);
  return path ? path.get() : "";
}

std::string parent_of(const std::string &path) {
  GCharPtr parent(g_path_get_dirname(path.c_str()));
  return parent.get();
}

// Where the text behind `path` lives: the file at the end of its links, through linked
// folders too; `path` itself when it is no link, "" when it leads nowhere.
std::string resolved_file(const std::string &path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "";
  if (!S_ISLNK(info.st_mode)) return path;
  GCharPtr resolved(::realpath(path.c_str(), nullptr)); // malloc'd, which g_free may release
  return resolved ? resolved.get() : "";
}

} // namespace

Result<std::shared_ptr<FileWatch>> FileWatch::start(const std::vector<std::string> &paths,
                                                    std::chrono::milliseconds delay,
                                                    Report report) {
  using Outcome = Result<std::shared_ptr<FileWatch>>;
  if (paths.empty()) return Outcome::failure("no path to watch");
  std::shared_ptr<FileWatch> watch(new FileWatch(delay, std::move(report)));
  for (const auto &path : paths)
    if (Status watched = watch->watch(path); !watched) {
      watch->close();
      return Outcome::failure(watched.error());
    }
  return Outcome(std::move(watch));
}

Result<std::shared_ptr<penwick::Watch>> start_file_watch(const std::vector<std::string> &paths,
                                                         std::chrono::milliseconds delay,
                                                         penwick::WatchReport report) {
  auto started = FileWatch::start(paths, delay, std::move(report));
  if (!started) return Result<std::shared_ptr<penwick::Watch>>::failure(started.error());
  return Result<std::shared_ptr<penwick::Watch>>(std::move(started.value()));
}

FileWatch::FileWatch(std::chrono::milliseconds delay, Report report)
    : collector_(delay), report_(std::move(report)) {}

FileWatch::~FileWatch() { close(); }

Status FileWatch::watch(const std::string &path) {
  if (path.find('\0') != std::string::npos)
    return Status::failure("file name contained an unexpected NUL byte");
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Status::failure(os_error_text(errno));
  if (Status added = add_target(path, path, S_ISDIR(info.st_mode)); !added) return added;
  if (!S_ISDIR(info.st_mode)) follow_link(path);
  return success();
}

Status FileWatch::add_target(const std::string &path, const std::string &reported_as,
                             bool is_folder) {
  auto target = std::make_unique<Target>();
  target->watch = this;
  target->path = path;
  target->reported_as = reported_as;
  target->is_folder = is_folder;
  auto folder = adopt(g_file_new_for_path(is_folder ? path.c_str() : parent_of(path).c_str()));
  GError *raw_error = nullptr;
  target->monitor = adopt(
      g_file_monitor_directory(folder.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &raw_error));
  GErrorPtr error(raw_error);
  if (!target->monitor) return Status::failure(message_of(error));
  target->handler = connect(target->monitor.get(), "changed", on_changed, target.get());
  targets_.push_back(std::move(target));
  return success();
}

// A watched file that is a symbolic link is also watched where its text lives: a change there
// (an editor writing the target) is a change of the watched path. When the link itself changes
// (replaced, pointed elsewhere, removed), the entry followed changes with it.
void FileWatch::follow_link(const std::string &link) {
  const std::string resolved = resolved_file(link);
  auto followed = std::find_if(targets_.begin(), targets_.end(), [&](const auto &target) {
    return target->reported_as == link && target->path != link;
  });
  if (followed != targets_.end()) {
    if ((*followed)->path == resolved) return;
    stop(**followed);
    targets_.erase(followed);
  }
  if (!resolved.empty() && resolved != link) (void)add_target(resolved, link, false);
}

void FileWatch::stop(Target &target) {
  if (!target.monitor) return;
  g_signal_handler_disconnect(target.monitor.get(), target.handler);
  g_file_monitor_cancel(target.monitor.get());
}

// The folder's monitor reports every entry; only the watched path's own changes count (all of
// them, for a watched folder). A rename brings two names: the old and the new.
void FileWatch::on_changed(GFileMonitor *, void *file_ptr, void *other_ptr, int event_code,
                           void *data) {
  auto &target = *static_cast<Target *>(data);
  const std::string file = path_of(static_cast<GFile *>(file_ptr));
  const std::string other = path_of(static_cast<GFile *>(other_ptr));
  auto event = static_cast<GFileMonitorEvent>(event_code);
  auto concerns = [&](const std::string &path) {
    return !path.empty() &&
           (path == target.path || (target.is_folder && parent_of(path) == target.path));
  };
  auto report = [&](const std::string &path, ChangeKind kind) {
    target.watch->changed(path == target.path ? target.reported_as : path, kind);
  };
  auto appeared = [&](const std::string &path) {
    if (!concerns(path)) return;
    const bool replaced = path == target.path && target.exists;
    if (path == target.path) target.exists = true;
    report(path, replaced ? ChangeKind::Modify : ChangeKind::Create);
  };
  auto vanished = [&](const std::string &path) {
    if (!concerns(path)) return;
    if (path == target.path) target.exists = false;
    report(path, ChangeKind::Remove);
  };
  // The link's own entry changed: what it leads to may have too. Done last, since it may
  // replace the entry followed (never this one).
  const bool own_entry = !target.is_folder && target.path == target.reported_as &&
                         (file == target.path || other == target.path);
  switch (event) {
  case G_FILE_MONITOR_EVENT_CHANGED:
  case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    if (concerns(file)) report(file, ChangeKind::Modify);
    break;
  case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED:
    if (concerns(file)) report(file, ChangeKind::Other);
    break;
  case G_FILE_MONITOR_EVENT_CREATED:
  case G_FILE_MONITOR_EVENT_MOVED_IN:
    appeared(file);
    break;
  case G_FILE_MONITOR_EVENT_DELETED:
  case G_FILE_MONITOR_EVENT_MOVED_OUT:
    vanished(file);
    break;
  case G_FILE_MONITOR_EVENT_RENAMED:
    vanished(file);
    appeared(other);
    break;
  default:
    if (concerns(file)) report(file, ChangeKind::Other);
    break;
  }
  if (own_entry && !target.watch->closed_) target.watch->follow_link(target.path);
}

void FileWatch::changed(const std::string &path, ChangeKind kind) {
  if (closed_) return;
  collector_.record(path, kind, ChangeCollector::Clock::now());
  schedule();
}

// One timer, set for the path that falls due first.
void FileWatch::schedule() {
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  auto due = collector_.next_due();
  if (!due) return;
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - ChangeCollector::Clock::now());
  timer_ = g_timeout_add(
      static_cast<guint>(std::max<std::int64_t>(0, wait.count())),
      [](gpointer self) -> gboolean {
        auto *watch = static_cast<FileWatch *>(self);
        watch->timer_ = 0;
        watch->flush();
        return G_SOURCE_REMOVE;
      },
      this);
}

void FileWatch::flush() {
  for (const auto &event : collector_.take_due(ChangeCollector::Clock::now())) {
    if (closed_) return;
    report_(event);
  }
  if (!closed_) schedule();
}

void FileWatch::close() {
  if (closed_) return;
  closed_ = true;
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  for (auto &target : targets_) stop(*target);
  targets_.clear();
}

} // namespace penwick::platform
