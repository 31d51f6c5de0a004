#include "commands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <map>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "atomic_write.h"
#include "document_size.h"
#include "file_descriptor.h"
#include "os_error.h"
#include "utf8.h"

namespace penwick {
namespace {

using platform::Json;
using platform::Result;
using platform::Status;

constexpr const char *nul_in_path = "file name contained an unexpected NUL byte";
bool holds_nul(const std::string &path) { return path.find('\0') != std::string::npos; }

Status os_failure() { return Status::failure(os_error_text(errno)); }

// Opens a file for reading only when it is a regular file. The open itself never blocks: a
// named pipe without a writer would otherwise hold the main loop, and a device has no end.
Result<std::unique_ptr<FileDescriptor>> open_regular_file(const std::string &path) {
  using R = Result<std::unique_ptr<FileDescriptor>>;
  auto fd = std::make_unique<FileDescriptor>(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd->get() < 0)
    return R::failure(os_error_text(errno));
  struct stat info {};
  if (::fstat(fd->get(), &info) != 0)
    return R::failure(os_error_text(errno));
  if (std::string refusal = refusal_for_file_type(info.st_mode); !refusal.empty())
    return R::failure(refusal);
  // Reads of a regular file ignore the flag; cleared all the same, so none can return EAGAIN.
  const int flags = ::fcntl(fd->get(), F_GETFL);
  if (flags >= 0)
    (void)::fcntl(fd->get(), F_SETFL, flags & ~O_NONBLOCK);
  return R(std::move(fd));
}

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
  auto fd = open_regular_file(path);
  if (!fd)
    return R::failure(fd.error());
  std::string contents;
  struct stat info {};
  if (::fstat(fd.value()->get(), &info) == 0 && info.st_size > 0) {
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
    if (Status status = read_to_end(fd.value()->get(), contents); !status)
      return R::failure(status.error());
  } catch (const std::bad_alloc &) {
    return R::failure("out of memory");
  }
  if (!is_valid_utf8(contents))
    return R::failure("stream did not contain valid UTF-8");
  return contents;
}

Status write_file(const std::string &path, const std::string &content) {
  return atomic_write(path, content);
}

// A rename never replaces what already stands at the new path: the user renames one file and
// must not lose another without a word. Where the file system cannot refuse atomically, the
// path is checked first.
Status rename_file(const std::string &old_path, const std::string &new_path) {
  if (holds_nul(old_path) || holds_nul(new_path))
    return Status::failure(nul_in_path);
  if (::renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) == 0)
    return platform::success();
  if (errno != EINVAL && errno != ENOSYS)
    return os_failure();
  struct stat existing {};
  if (::lstat(new_path.c_str(), &existing) == 0)
    return Status::failure(os_error_text(EEXIST));
  if (::rename(old_path.c_str(), new_path.c_str()) != 0)
    return os_failure();
  return platform::success();
}

std::vector<std::string> get_opened_files(PendingFiles &state) { return state.take_all(); }

bool dispatch_command(platform::Invocation &invocation) {
  using Handler = void (*)(platform::Invocation &);
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"read_file", handle_read_file},
      {"write_file", handle_write_file},
      {"rename_file", handle_rename_file},
      {"get_opened_files", handle_get_opened_files},
  };
  auto handler = handlers.find(invocation.command);
  if (handler == handlers.end())
    return false;
  handler->second(invocation);
  return true;
}

} // namespace penwick
