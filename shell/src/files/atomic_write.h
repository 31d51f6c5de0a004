// The one way the shell replaces a file: the new bytes go to a fresh temporary file in the
// target's folder, are flushed to disk and renamed over the target, so that readers and a
// crash only ever see the old file whole or the new one whole.
#pragma once

#include <string>
#include <sys/types.h>

#include "shell_api/shell.h"

namespace penwick {

struct AtomicWriteOptions {
  // Permission bits of a file that did not exist; the process's file-creation mask applies
  // only when `apply_umask` is set.
  mode_t new_file_mode = 0666;
  bool apply_umask = true;
};

// Writes `bytes` to `path`. A symbolic link is followed to its final target, which is the file
// replaced (the link stays). An existing target keeps its permissions, and its owner and group
// where the process may set them. A target the process may not write, a directory or anything
// but a regular file is refused before anything is written. On every failure the target is
// unchanged and no temporary file stays behind.
platform::Status atomic_write(const std::string &path, const std::string &bytes,
                              const AtomicWriteOptions &options = {});

// Where a write to `path` lands: the final target of a chain of symbolic links (relative links
// resolve against their own folder), or `path` itself when it is not a link. A target that does
// not exist yet is fine.
platform::Result<std::string> final_target(const std::string &path);

} // namespace penwick
