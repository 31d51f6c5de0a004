/*
 * Routes the page's file commands by name to handlers that take their string arguments from the
 * invocation, call the matching file operation and turn its Status or Result into one resolve or
 * reject on the responder. A missing argument is rejected with that argument's own error before
 * any file is touched. Reading goes through the size limit, the bounded reader and a UTF-8 check.
 * Writing goes through atomic_write, and a rename never replaces a path that exists.
 */
#include "files/commands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "files/document_size.h"
#include "files/os_error.h"
#include "files/utf8.h"

namespace penwick {
namespace {

using platform::Json;
using platform::Result;
using platform::Status;

constexpr const char *nul_in_path = "file name contained an unexpected NUL byte";
// A std::string may hold a NUL, but the system calls see only c_str(), which ends at the first
// NUL, so such a path would name a different file; it is refused instead.
bool holds_nul(const std::string &path) { return path.find('\0') != std::string::npos; }

Status os_failure() { return Status::failure(os_error_text(errno)); }

// A success resolves with null, since writes and renames have no value to return.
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

// Called only for an argument that failed; its error text is passed on unchanged.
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
  // The state may be missing from the invocation; the command is then rejected rather than
  // answered with an empty list.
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
  struct stat info {};
  // A failed fstat and a reported size of 0 both give 0, which makes read_at_most count the file
  // to its end before reading it.
  const bool sized = ::fstat(fd.value()->get(), &info) == 0 && info.st_size > 0;
  const std::uint64_t reported = sized ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Checked before any byte is read, so a file that reports 100 MB is refused at once.
  if (auto refusal = document_size_refusal(reported))
    return R::failure(*refusal);
  auto read = read_at_most(fd.value()->get(), reported, max_document_bytes);
  if (!read)
    return R::failure(read.error());
  if (read.value().past_limit)
    return R::failure(document_past_limit_refusal());
  if (!is_valid_utf8(read.value().bytes))
    return R::failure("stream did not contain valid UTF-8");
  return std::move(read.value().bytes);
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
  // RENAME_NOREPLACE fails with EEXIST when the new path exists; EINVAL or ENOSYS mean the file
  // system or kernel cannot honour the flag, and only then is the check below used.
  if (::renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) == 0)
    return platform::success();
  if (errno != EINVAL && errno != ENOSYS)
    return os_failure();
  struct stat existing {};
  // lstat does not follow links, so even a dangling link at the new path counts as taken.
  if (::lstat(new_path.c_str(), &existing) == 0)
    return Status::failure(os_error_text(EEXIST));
  if (::rename(old_path.c_str(), new_path.c_str()) != 0)
    return os_failure();
  return platform::success();
}

std::vector<std::string> get_opened_files(PendingFiles &state) { return state.take_all(); }

bool dispatch_command(platform::Invocation &invocation) {
  using Handler = void (*)(platform::Invocation &);
  // Built once, on the first call; these four names are the only commands this dispatcher answers.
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
