#include "os_error.h"

#include <cstring>

namespace penwick {
namespace {

// strerror_r comes in a GNU form (returns the text) and an XSI form (fills the buffer).
[[maybe_unused]] const char *strerror_text(const char *text, const char *) { return text; }
[[maybe_unused]] const char *strerror_text(int status, const char *buffer) {
  return status == 0 ? buffer : "Unknown error";
}

} // namespace

std::string os_error_text(int error_number) {
  char buffer[256] = {};
  const char *description = strerror_text(strerror_r(error_number, buffer, sizeof buffer), buffer);
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

} // namespace penwick
