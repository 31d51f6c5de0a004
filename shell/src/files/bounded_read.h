// Reading a whole file that may not end where it says: the kernel's own files report a size of
// 0 (or none that holds) and some never end, so every read here stops at a bound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "files/file_descriptor.h"
#include "shell_api/shell.h"

namespace penwick {

// Opens `path` for reading only when it is a regular file. The open itself never blocks: a
// named pipe without a writer would otherwise hold the main loop, and a device has no end.
platform::Result<std::unique_ptr<FileDescriptor>> open_regular_file(const std::string &path);

struct BoundedRead {
  std::string bytes;       // the whole file, or empty when it went past the limit
  bool past_limit = false; // more than `limit` bytes came: the read stopped there
};

// Reads `fd` to its end, into a buffer that first reserves `expected` bytes (the size the file
// reports), and stops as soon as it holds more than `limit` bytes, whatever the file says. A file
// that reports no size (0) is read twice: counted first, without keeping the bytes, then read.
platform::Result<BoundedRead> read_at_most(int fd, std::uint64_t expected, std::uint64_t limit);

} // namespace penwick
