// The menu bar of window "main", built from the menu model. The web view sees every key
// first; a menu accelerator acts only on a key that the page left unhandled.
#pragma once

#include "shell_api/shell.h"

namespace penwick::platform {

class ShellApp;
class MainWindow;

Status install_menu_bar(ShellApp &app, MainWindow &window, const MenuBar &menu);

} // namespace penwick::platform
