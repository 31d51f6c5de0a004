// The allow-list of service calls that the page of a window may make.
#pragma once

#include <string>
#include <vector>

#include "shell_api/shell.h"

namespace penwick {

// The scope entries of the grants that let the page of `window` call `operation`; or the
// refusal "Command <operation> not allowed by ACL". `own_page` is false for any page that the
// shell did not serve itself: such a page is granted nothing.
platform::Result<std::vector<platform::Json>> authorize(const platform::Context &context,
                                                        const std::string &operation,
                                                        const std::string &window,
                                                        bool own_page);

// The grants of window "main", as compiled into the application context.
std::vector<platform::Grant> main_window_grants();

} // namespace penwick
