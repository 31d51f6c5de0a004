// The menu bar of window "main", built from the menu model. The web view sees every key
// first; a menu accelerator acts only on a key that the page left unhandled.
#pragma once

#include <functional>
#include <string>

#include "shell_api/shell.h"

namespace penwick::platform {

class MainWindow;

// What the menu bar's own items do beyond the web view's editing commands.
struct MenuActions {
  std::function<void(const std::string &id)> clicked; // an item of the application's menu
  std::function<void()> quit;
};

Status install_menu_bar(MainWindow &window, const MenuBar &menu, MenuActions actions);

} // namespace penwick::platform
