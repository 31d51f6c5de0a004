#pragma once

#include <string>
#include <sys/types.h>

namespace penwick {

// The system's description of an error number, then " (os error N)".
std::string os_error_text(int error_number);

// Why a path of this file type cannot be read or written as a document, or nothing for a
// regular file. A directory gets the system's own text for error number 21.
std::string refusal_for_file_type(mode_t mode);

} // namespace penwick
