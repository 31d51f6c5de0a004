#include "files/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_descriptor.h"
#include "files/os_error.h"
#include "files/random_token.h"

namespace penwick {
namespace {

using platform::Result;
using platform::Status;

constexpr const char *nul_in_path = "file name contained an unexpected NUL byte";
constexpr std::size_t max_write = INT_MAX; // the most one write call takes
constexpr int max_link_hops = 40;          // the kernel's own limit for one path
constexpr int name_attempts = 16;

Status os_failure(int error_number = errno) { return Status::failure(os_error_text(error_number)); }

std::string folder_of(const std::string &path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  return path.substr(0, slash + 1); // keeps the slash, so "/x" gives "/"
}

std::string name_of(const std::string &path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result<std::string> read_link(const std::string &path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0)
    return Result<std::string>::failure(os_error_text(errno));
  target.resize(static_cast<std::size_t>(n));
  return target;
}

// The process's file-creation mask, read without changing it (umask() itself would, for a
// moment, for every thread).
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

constexpr std::size_t token_bytes = 8; // 16 hex digits in the temporary file's name

std::string temporary_name(const std::string &name) {
  return "." + name + "." + random_hex(token_bytes) + ".tmp";
}

// Whether `entry` is named as a temporary file of a save of `name`: ".<name>.<16 hex>.tmp".
bool is_temporary_of(std::string_view entry, std::string_view name) {
  const std::string_view tail = ".tmp";
  const std::size_t digits = 2 * token_bytes;
  if (entry.size() != 1 + name.size() + 1 + digits + tail.size() || !entry.starts_with('.') ||
      entry.substr(1, name.size()) != name || entry[1 + name.size()] != '.' ||
      !entry.ends_with(tail))
    return false;
  const std::string_view token = entry.substr(name.size() + 2, digits);
  return std::ranges::all_of(token, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool same_file(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes one leftover when it is a regular file of this user's that no save holds locked. The
// name is looked at again once the lock is held, so that only the file locked goes.
void remove_if_left_over(int folder, const char *entry) {
  struct stat seen {};
  if (::fstatat(folder, entry, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
      seen.st_uid != ::geteuid())
    return;
  FileDescriptor file(
      ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
    return;
  struct stat locked {}, now {};
  if (::fstat(file.get(), &locked) != 0 || !same_file(locked, seen) ||
      ::fstatat(folder, entry, &now, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(now, locked))
    return;
  (void)::unlinkat(folder, entry, 0);
}

// The temporary files that saves of `target` killed before their end left beside it.
void remove_leftovers(const std::string &target) {
  const std::string folder = folder_of(target);
  const std::string name = name_of(target);
  DIR *listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing)
    return;
  while (const dirent *entry = ::readdir(listing))
    if (is_temporary_of(entry->d_name, name))
      remove_if_left_over(::dirfd(listing), entry->d_name);
  ::closedir(listing);
}

// A temporary file that is removed unless it was renamed into place. It holds an advisory lock
// from its creation to the end of the save: the mark by which a later save tells a file that a
// save is still writing from one that a killed save left behind.
class TemporaryFile {
public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0)
      ::close(fd_);
    if (!path_.empty())
      ::unlink(path_.c_str());
  }

  // Creates a new file beside `target`; never opens an existing file or follows a link.
  Status create(const std::string &target) {
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
      std::string candidate = folder_of(target) + temporary_name(name_of(target));
      const int fd =
          ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno == EEXIST)
        continue;
      if (fd < 0)
        return os_failure();
      FileDescriptor created(fd);
      auto held = hold_lock(fd);
      if (!held)
        return Status::failure(held.error());
      if (!held.value())
        continue; // another save took it for a leftover between the open and the lock
      fd_ = created.release();
      path_ = std::move(candidate);
      return platform::success();
    }
    return os_failure(EEXIST);
  }

  int fd() const { return fd_; }

  // The lock stays with its own descriptor until the save ends.
  Status close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? platform::success() : os_failure();
  }

  Status rename_to(const std::string &target) {
    if (::rename(path_.c_str(), target.c_str()) != 0)
      return os_failure();
    path_.clear();
    return platform::success();
  }

private:
  // False when the file was removed before the lock was had. A file system without such locks
  // leaves the file unlocked: then no save can lock it either, and none removes it.
  Result<bool> hold_lock(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR)
        continue;
      if (errno == ENOLCK || errno == EOPNOTSUPP)
        return true;
      return Result<bool>::failure(os_error_text(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
      return Result<bool>::failure(os_error_text(errno));
    if (info.st_nlink == 0)
      return false;
    lock_ = std::make_unique<FileDescriptor>(::dup(fd));
    if (lock_->get() < 0)
      return Result<bool>::failure(os_error_text(errno));
    return true;
  }

  std::string path_;
  int fd_ = -1;
  std::unique_ptr<FileDescriptor> lock_;
};

Status write_all(int fd, const std::string &bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const std::size_t chunk = std::min(bytes.size() - written, max_write);
    const ssize_t n = ::write(fd, bytes.data() + written, chunk);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return os_failure();
    if (n == 0)
      return Status::failure("failed to write whole buffer");
    written += static_cast<std::size_t>(n);
  }
  return platform::success();
}

// An existing target hands on its owner, group and permission bits; ownership first, since a
// change of owner clears set-id bits. Only root may give a file away, and a user only to a
// group of their own: what the process may not set stays its own.
Status carry_over(int fd, const std::optional<struct stat> &existing,
                  const AtomicWriteOptions &options) {
  if (!existing) {
    const mode_t mode = options.new_file_mode & ~(options.apply_umask ? current_umask() : 0);
    return ::fchmod(fd, mode) == 0 ? platform::success() : os_failure();
  }
  if (::fchown(fd, existing->st_uid, existing->st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
  return ::fchmod(fd, existing->st_mode & 07777) == 0 ? platform::success() : os_failure();
}

void sync_folder(const std::string &target) {
  const std::string folder = folder_of(target);
  FileDescriptor fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0)
    (void)::fsync(fd.get());
}

// The target as it stands: nothing when it does not exist yet, else its metadata after the
// checks that refuse it (a directory or special file; no write permission).
Result<std::optional<struct stat>> check_target(const std::string &target) {
  using R = Result<std::optional<struct stat>>;
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0)
    return errno == ENOENT ? R(std::nullopt) : R::failure(os_error_text(errno));
  if (std::string refusal = refusal_for_file_type(info.st_mode); !refusal.empty())
    return R::failure(refusal);
  // The permission the system would check on a write of the file itself.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return R::failure(os_error_text(errno));
  return R(info);
}

Status write_temporary(TemporaryFile &temporary, const std::string &target,
                       const std::optional<struct stat> &existing, const std::string &bytes,
                       const AtomicWriteOptions &options) {
  if (Status created = temporary.create(target); !created)
    return created;
  // Before the first byte lands, so the text is never readable under looser permissions.
  if (Status carried = carry_over(temporary.fd(), existing, options); !carried)
    return carried;
  if (Status written = write_all(temporary.fd(), bytes); !written)
    return written;
  // Without this a crash after the rename could leave an empty or torn file under the path.
  if (::fsync(temporary.fd()) != 0)
    return os_failure();
  return temporary.close();
}

} // namespace

Result<std::string> final_target(const std::string &path) {
  using R = Result<std::string>;
  if (path.find('\0') != std::string::npos)
    return R::failure(nul_in_path);
  if (path.empty())
    return R::failure(os_error_text(ENOENT));
  std::string current = path;
  for (int hop = 0; hop <= max_link_hops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0)
      return errno == ENOENT ? R(current) : R::failure(os_error_text(errno));
    if (!S_ISLNK(info.st_mode))
      return current;
    auto link = read_link(current);
    if (!link)
      return link;
    current = link.value().starts_with("/") ? link.value() : folder_of(current) + link.value();
  }
  return R::failure(os_error_text(ELOOP));
}

Status atomic_write(const std::string &path, const std::string &bytes,
                    const AtomicWriteOptions &options) {
  auto target = final_target(path);
  if (!target)
    return Status::failure(target.error());
  auto existing = check_target(target.value());
  if (!existing)
    return Status::failure(existing.error());
  remove_leftovers(target.value());
  TemporaryFile temporary;
  if (Status written = write_temporary(temporary, target.value(), existing.value(), bytes, options);
      !written)
    return written;
  if (Status renamed = temporary.rename_to(target.value()); !renamed)
    return renamed;
  sync_folder(target.value());
  return platform::success();
}

} // namespace penwick
