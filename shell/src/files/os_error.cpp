/*
 * Turns error numbers and file types into the refusal texts that the file code returns to the
 * page.
 */
#include "files/os_error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace penwick {
namespace {

// strerror_r comes in a GNU form (returns the text) and an XSI form (fills the buffer).
[[maybe_unused]] const char *strerror_text(const char *text, const char *) { return text; }
// Overload resolution on strerror_r's return type picks this one for the XSI form and the char*
// one for the GNU form; whichever is left unused is marked so.
[[maybe_unused]] const char *strerror_text(int status, const char *buffer) {
  return status == 0 ? buffer : "Unknown error";
}

const char *kind_of_special_file(mode_t mode) {
  if (S_ISFIFO(mode))
    return "a named pipe";
  if (S_ISCHR(mode))
    return "a character device";
  if (S_ISBLK(mode))
    return "a block device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "a special file";
}

} // namespace

std::string os_error_text(int error_number) {
  char buffer[256] = {};
  const char *description = strerror_text(strerror_r(error_number, buffer, sizeof buffer), buffer);
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

// An empty string means the type is accepted.
std::string refusal_for_file_type(mode_t mode) {
  if (S_ISREG(mode))
    return {};
  if (S_ISDIR(mode))
    return os_error_text(EISDIR);
  return std::string("Not a regular file: the path names ") + kind_of_special_file(mode);
}

} // namespace penwick
