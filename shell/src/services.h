// The four platform services, registered by `run` in this order.
#pragma once

#include "platform/shell.h"

namespace penwick {

// The key-value store, with its default file format (JSON, two-space indent).
platform::Service key_value_store_service();
platform::Service file_system_service();
// Also places the page script that turns window.alert and window.confirm into dialogs.
platform::Service dialog_service();
// Also places the page script that hands external link clicks to the opener.
platform::Service opener_service();

} // namespace penwick
