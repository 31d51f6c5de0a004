// What the GTK/WebKitGTK backend hands the composition root (main.cpp): the build of the
// application and the services that need GTK, GLib or GIO.
#pragma once

#include <memory>

#include "services/watch.h"
#include "shell_api/shell.h"

namespace penwick::platform {

// The GtkApplication with the configuration's services, managed values, dispatcher and setup
// hook; refuses an identifier that GApplication does not accept.
Result<std::unique_ptr<Builder::Built>> build_application(Builder config, Context context);

// File watches with GIO's file monitors, for the file-system service.
penwick::StartWatch file_watches();

} // namespace penwick::platform

namespace penwick {

// Also places the page script that turns window.alert and window.confirm into dialogs.
platform::Service dialog_service();
// Also places the page script that hands external link clicks to the opener.
platform::Service opener_service();

} // namespace penwick
