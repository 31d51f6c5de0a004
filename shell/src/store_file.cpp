/*
 * Locates, reads and writes the store file with POSIX calls. A save writes the text into a mkstemp
 * file beside the target, fsyncs and closes it, renames it over the target and fsyncs the
 * directory. Any failure before the rename completes removes the temporary file. Loading reads the
 * whole file through an ifstream and parses it without exceptions.
 */
#include "store_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "os_error.h"

namespace penwick {

namespace fs = std::filesystem;
using platform::Json;
using platform::Status;

namespace {

std::optional<fs::path> absolute_env_dir(const char *name) {
  const char *value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

Status os_failure(int error_number) { return Status::failure(os_error_text(error_number)); }

Status write_all(int fd, const std::string &text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // An interrupted write is retried; a zero-byte write counts as failure so the loop cannot spin
    // forever.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_failure(errno);
    if (n == 0) return Status::failure("failed to write whole buffer");
    written += static_cast<std::size_t>(n);
  }
  return platform::success();
}

// The temporary file is created next to the target so that the rename stays on one file
// system; its random suffix keeps two writers from sharing it.
Status write_temporary(const fs::path &path, const std::string &text, std::string &temp_path) {
  std::string name = path.string() + ".XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) return os_failure(errno);
  // Set only once mkstemp has succeeded, so the caller unlinks a temporary file only when one
  // exists.
  temp_path = name;
  Status written = write_all(fd, text);
  // The fsync runs before close so the data is on disk before the rename makes it visible.
  if (written && ::fsync(fd) != 0) written = os_failure(errno);
  // A close error is reported only when nothing failed earlier, so the first error is the one
  // returned.
  if (::close(fd) != 0 && written) written = os_failure(errno);
  return written;
}

void sync_directory(const fs::path &dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures are ignored: the rename has already succeeded, and this sync only makes it durable.
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

Status ensure_directory(const fs::path &dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return os_failure(error.value());
  return platform::success();
}

} // namespace

std::optional<fs::path> app_data_dir(const std::string &identifier) {
  if (auto data_home = absolute_env_dir("XDG_DATA_HOME")) return *data_home / identifier;
  if (auto home = absolute_env_dir("HOME")) return *home / ".local" / "share" / identifier;
  return std::nullopt;
}

LoadedStoreFile load_store_file(const fs::path &path) {
  LoadedStoreFile loaded;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code error;
    loaded.unreadable = fs::exists(path, error);
    return loaded;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Json parsed = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  // A failed parse yields a discarded value, which is not an object, so bad JSON and a top-level
  // array alike mark the file unreadable.
  if (parsed.is_object())
    loaded.entries = std::move(parsed);
  else
    loaded.unreadable = true;
  return loaded;
}

Status save_store_file(const fs::path &path, const Json &entries) {
  if (path.has_parent_path())
    if (auto made = ensure_directory(path.parent_path()); !made) return made;
  const std::string text = entries.dump(2, ' ', false, Json::error_handler_t::replace);
  std::string temp_path;
  if (auto written = write_temporary(path, text, temp_path); !written) {
    if (!temp_path.empty()) ::unlink(temp_path.c_str());
    return written;
  }
  // mkstemp makes the file private (0600), which suits a session record.
  if (::rename(temp_path.c_str(), path.c_str()) != 0) {
    // errno is copied before unlink can change it.
    int error_number = errno;
    ::unlink(temp_path.c_str());
    return os_failure(error_number);
  }
  if (path.has_parent_path()) sync_directory(path.parent_path());
  return platform::success();
}

} // namespace penwick
