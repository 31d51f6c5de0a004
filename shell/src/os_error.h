#pragma once

#include <string>

namespace penwick {

// The system's description of an error number, then " (os error N)".
std::string os_error_text(int error_number);

} // namespace penwick
