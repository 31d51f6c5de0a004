#include "files/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "files/os_error.h"

namespace penwick {
namespace {

using platform::Result;
using platform::Status;

// One read, tried again when a signal interrupts it.
ssize_t read_some(int fd, char *into, std::size_t room) {
  ssize_t n;
  do
    n = ::read(fd, into, room);
  while (n < 0 && errno == EINTR);
  return n;
}

// Fills `buffer` (already sized to what the file reports) and grows it past that only while the
// file goes on, until it holds more than `limit` bytes. Reads past the reported size are whole
// probes: some of the kernel's files refuse a read of an odd length (pagemap: multiples of 8).
Status read_into(int fd, std::string &buffer, std::size_t limit) {
  std::size_t filled = 0;
  while (filled <= limit) {
    char probe[64 * 1024];
    // Once the reserved room is full, probe with a small read instead of growing the buffer:
    // a file read exactly to its reported size then ends without a copy.
    const bool full = filled == buffer.size();
    char *into = full ? probe : buffer.data() + filled;
    const std::size_t room = full ? sizeof probe : buffer.size() - filled;
    const ssize_t n = read_some(fd, into, room);
    if (n < 0)
      return Status::failure(os_error_text(errno));
    if (n == 0)
      break;
    if (full)
      buffer.append(probe, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  buffer.resize(filled);
  return platform::success();
}

// The bytes up to the end, counted and dropped, or `limit` + 1 once there are more: a file that
// reports no size is first measured so, since one that never ends would otherwise fill memory
// up to the limit before it is refused.
Result<std::size_t> count_to_end(int fd, std::size_t limit) {
  std::size_t counted = 0;
  char probe[64 * 1024];
  while (counted <= limit) {
    const ssize_t n = read_some(fd, probe, sizeof probe);
    if (n < 0)
      return Result<std::size_t>::failure(os_error_text(errno));
    if (n == 0)
      break;
    counted += static_cast<std::size_t>(n);
  }
  return counted;
}

} // namespace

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

Result<BoundedRead> read_at_most(int fd, std::uint64_t expected, std::uint64_t limit) {
  using R = Result<BoundedRead>;
  BoundedRead read;
  if (expected == 0) {
    auto counted = count_to_end(fd, static_cast<std::size_t>(limit));
    if (!counted)
      return R::failure(counted.error());
    if (counted.value() > limit) {
      read.past_limit = true;
      return read;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
      return R::failure(os_error_text(errno));
    expected = counted.value();
  }
  try {
    read.bytes.resize(static_cast<std::size_t>(std::min(expected, limit)));
    if (Status status = read_into(fd, read.bytes, static_cast<std::size_t>(limit)); !status)
      return R::failure(status.error());
  } catch (const std::bad_alloc &) {
    return R::failure("out of memory");
  } catch (const std::length_error &) {
    return R::failure("out of memory");
  }
  if (read.bytes.size() > limit) {
    read.past_limit = true;
    std::string().swap(read.bytes);
  }
  return read;
}

} // namespace penwick
