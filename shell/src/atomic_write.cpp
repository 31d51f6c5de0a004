#include "atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "file_descriptor.h"
#include "os_error.h"
#include "random_token.h"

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

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;
  ~TemporaryFile() {
    if (!path_.empty())
      ::unlink(path_.c_str());
  }

  // Creates a new file beside `target`; never opens an existing file or follows a link.
  Status create(const std::string &target) {
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
      std::string candidate =
          folder_of(target) + "." + name_of(target) + "." + random_hex(8) + ".tmp";
      const int fd =
          ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        fd_ = fd;
        path_ = std::move(candidate);
        return platform::success();
      }
      if (errno != EEXIST)
        return os_failure();
    }
    return os_failure(EEXIST);
  }

  int fd() const { return fd_; }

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
  std::string path_;
  int fd_ = -1;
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
