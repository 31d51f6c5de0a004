#include "commands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "document_size.h"
#include "os_error.h"
#include "utf8.h"

namespace penwick {
namespace {

using platform::Json;
using platform::Result;
using platform::Status;

constexpr const char *nul_in_path = "file name contained an unexpected NUL byte";
constexpr std::size_t max_write = INT_MAX; // the most one write call takes

bool holds_nul(const std::string &path) { return path.find('\0') != std::string::npos; }

Status os_failure() { return Status::failure(os_error_text(errno)); }

// Closes on every path out of the command.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

// Reads to the end into `buffer`, whose size is the file's reported size (or 0 when unknown).
Status read_to_end(int fd, std::string &buffer) {
  std::size_t filled = 0;
  for (;;) {
    char probe[8192];
    // Once the reserved room is full, probe with a small read instead of growing the buffer:
    // a file read exactly to its reported size then ends without a copy.
    const bool full = filled == buffer.size();
    char *into = full ? probe : buffer.data() + filled;
    const std::size_t room = full ? sizeof probe : buffer.size() - filled;
    const ssize_t n = ::read(fd, into, room);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return os_failure();
    if (n == 0)
      break;
    if (full)
      buffer.append(probe, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  buffer.resize(filled);
  return platform::success();
}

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

// A replaced regular file hands its permission bits on, so a private file stays private.
Status carry_over_mode(int fd, const std::string &target) {
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
    return platform::success();
  if (::fchmod(fd, existing.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0)
    return os_failure();
  return platform::success();
}

Status write_temporary(const std::string &temporary, const std::string &target,
                       const std::string &content) {
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0)
    return os_failure();
  // Before the first byte lands, so the text is never readable under looser permissions.
  if (Status mode = carry_over_mode(fd.get(), target); !mode)
    return mode;
  if (Status written = write_all(fd.get(), content); !written)
    return written;
  // Without this a crash after the rename could leave an empty or torn file under the path.
  if (::fsync(fd.get()) != 0)
    return os_failure();
  if (::close(fd.release()) != 0)
    return os_failure();
  return platform::success();
}

void answer(platform::Invocation &invocation, const Status &status) {
  if (status)
    invocation.responder->resolve(nullptr);
  else
    invocation.responder->reject(status.error());
}

void answer(platform::Invocation &invocation, const Result<std::string> &text) {
  if (text)
    invocation.responder->resolve(text.value());
  else
    invocation.responder->reject(text.error());
}

void refuse(platform::Invocation &invocation, const Result<std::string> &argument) {
  invocation.responder->reject(argument.error());
}

void handle_read_file(platform::Invocation &invocation) {
  auto path = invocation.string_arg("path");
  if (!path)
    return refuse(invocation, path);
  answer(invocation, read_file(path.value()));
}

void handle_write_file(platform::Invocation &invocation) {
  auto path = invocation.string_arg("path");
  if (!path)
    return refuse(invocation, path);
  auto content = invocation.string_arg("content");
  if (!content)
    return refuse(invocation, content);
  answer(invocation, write_file(path.value(), content.value()));
}

void handle_rename_file(platform::Invocation &invocation) {
  auto old_path = invocation.string_arg("oldPath");
  if (!old_path)
    return refuse(invocation, old_path);
  auto new_path = invocation.string_arg("newPath");
  if (!new_path)
    return refuse(invocation, new_path);
  answer(invocation, rename_file(old_path.value(), new_path.value()));
}

void handle_get_opened_files(platform::Invocation &invocation) {
  auto *state = invocation.state.try_get<PendingFiles>();
  if (!state) {
    invocation.responder->reject(
        "state not managed for field `state` on command `get_opened_files`");
    return;
  }
  invocation.responder->resolve(Json(get_opened_files(*state)));
}

} // namespace

Result<std::string> read_file(const std::string &path) {
  using R = Result<std::string>;
  if (holds_nul(path))
    return R::failure(nul_in_path);
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0)
    return R::failure(os_error_text(errno));

  std::string contents;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    if (auto refusal = document_size_refusal(static_cast<std::uint64_t>(info.st_size)))
      return R::failure(*refusal);
    try {
      contents.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc &) {
      return R::failure("out of memory");
    } catch (const std::length_error &) {
      return R::failure("out of memory");
    }
  }
  try {
    if (Status status = read_to_end(fd.get(), contents); !status)
      return R::failure(status.error());
  } catch (const std::bad_alloc &) {
    return R::failure("out of memory");
  }
  if (!is_valid_utf8(contents))
    return R::failure("stream did not contain valid UTF-8");
  return contents;
}

Status write_file(const std::string &path, const std::string &content) {
  const std::string temporary = path + ".tmp";
  if (holds_nul(temporary))
    return Status::failure(nul_in_path);
  if (Status written = write_temporary(temporary, path, content); !written)
    return written;
  if (::rename(temporary.c_str(), path.c_str()) != 0)
    return os_failure();
  return platform::success();
}

Status rename_file(const std::string &old_path, const std::string &new_path) {
  if (holds_nul(old_path) || holds_nul(new_path))
    return Status::failure(nul_in_path);
  if (::rename(old_path.c_str(), new_path.c_str()) != 0)
    return os_failure();
  return platform::success();
}

std::vector<std::string> get_opened_files(PendingFiles &state) { return state.take_all(); }

bool dispatch_command(platform::Invocation &invocation) {
  const std::string &name = invocation.command;
  if (name == "read_file")
    handle_read_file(invocation);
  else if (name == "write_file")
    handle_write_file(invocation);
  else if (name == "rename_file")
    handle_rename_file(invocation);
  else if (name == "get_opened_files")
    handle_get_opened_files(invocation);
  else
    return false;
  return true;
}

} // namespace penwick
