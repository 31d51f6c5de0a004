// Menu accelerators in the menu table's notation ("CmdOrCtrl+Shift+S"): reading them, and
// finding the menu entry that a key press stands for.
#pragma once

#include <optional>
#include <string>

#include "shell_api/shell.h"

namespace penwick {

struct Accelerator {
  bool primary = false; // CmdOrCtrl: Control on this platform
  bool shift = false;
  bool alt = false;
  bool super = false;
  std::string key; // one character (letters upper-case), or a named key such as "F5"
};

platform::Result<Accelerator> parse_accelerator(const std::string &notation);

// A key press as the window system reports it: the modifiers held and the character of the
// key (for letters either case), or 0 for a key without one.
struct KeyPress {
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
  char32_t character = 0;
  std::string name = {}; // the key's name for keys without a character ("F5"), else empty
};

bool accelerator_matches(const Accelerator &accelerator, const KeyPress &press);

// The shortcut that the menu builder gives a predefined item, or none.
std::optional<std::string> predefined_accelerator(platform::MenuEntry::Kind kind);

// The entry of the menu bar whose accelerator the key press stands for: an item with an id,
// or the predefined Quit. Cut, Copy, Paste and Select All are left to the focused view, which
// acts on their keys itself.
const platform::MenuEntry *menu_entry_for_key(const platform::MenuBar &menu, const KeyPress &press);

} // namespace penwick
