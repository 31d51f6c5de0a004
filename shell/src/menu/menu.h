// The application's menu bar and the relay that hands every click on one of its own items to
// the page as "menu-event". `setup_app` is the setup hook: it runs once when the event loop
// is ready and window "main" exists.
#pragma once

#include <string>

#include "shell_api/shell.h"

namespace penwick {

// File, Edit, View, Workspace, Help: the twenty items with ids, the separators and the
// predefined items, top to bottom.
const platform::MenuBar &application_menu();

// Builds the menu bar, makes it the application menu, registers the relay and gives window
// "main" the default window icon.
platform::Status setup_app(platform::App &app);

// The relay: emits "menu-event" with the clicked item's id; the outcome is ignored.
void forward_menu_event(platform::App &app, const std::string &id);

platform::Status emit_menu_event(platform::App &app, const std::string &id);

// Window "main", or nullptr.
platform::Window *get_main_window(platform::App &app);

} // namespace penwick
