/*
 * Builds the application's menu bar once and installs it from the setup hook. setup_app first
 * parses every accelerator, then hands the bar to the App, registers forward_menu_event as a menu
 * listener and gives window "main" the default icon. A click on an item with an id reaches
 * forward_menu_event, which emits "menu-event" with that id. The accelerator check must come
 * before set_menu, and set_menu needs window "main" to exist already.
 */
#include "menu/menu.h"

#include "menu/accelerator.h"

namespace penwick {

namespace {

using platform::MenuBar;
using platform::MenuEntry;
using Kind = platform::MenuEntry::Kind;

// An item whose accelerator is left empty, such as "Word Wrap", is skipped by check_accelerators
// and gets no shortcut.
MenuEntry item(std::string id, std::string label, std::optional<std::string> accelerator = {}) {
  return MenuEntry{Kind::Item, std::move(id), std::move(label), std::move(accelerator)};
}
// Id, label and accelerator stay empty, so check_accelerators skips predefined entries too.
MenuEntry predefined(Kind kind) { return MenuEntry{kind, {}, {}, {}}; }
MenuEntry separator() { return predefined(Kind::Separator); }

// Submenus and entries appear in the order written here; each id given to item() is the string the
// page later receives in "menu-event".
MenuBar build_application_menu() {
  return {
      {"File",
       {item("menu-new-file", "New File", "CmdOrCtrl+N"),
        item("menu-open-file", "Open File\u2026", "CmdOrCtrl+O"), separator(),
        item("menu-save", "Save", "CmdOrCtrl+S"),
        item("menu-save-as", "Save As\u2026", "CmdOrCtrl+Shift+S"),
        item("menu-save-all", "Save All", "CmdOrCtrl+Alt+S"), separator(),
        item("menu-export-pdf", "Export to PDF\u2026", "CmdOrCtrl+Shift+E"), separator(),
        predefined(Kind::Quit)}},
      {"Edit",
       {item("menu-undo", "Undo", "CmdOrCtrl+Z"), item("menu-redo", "Redo", "CmdOrCtrl+Shift+Z"),
        separator(), predefined(Kind::Cut), predefined(Kind::Copy), predefined(Kind::Paste),
        predefined(Kind::SelectAll), separator(), item("menu-find", "Find", "CmdOrCtrl+F"),
        item("menu-find-replace", "Find and Replace", "CmdOrCtrl+H")}},
      {"View",
       {item("menu-toggle-preview", "Toggle Preview", "CmdOrCtrl+Shift+P"), separator(),
        item("menu-toggle-files-panel", "Toggle Files Panel", "CmdOrCtrl+B"), separator(),
        item("menu-word-wrap", "Word Wrap"), item("menu-line-numbers", "Line Numbers")}},
      {"Workspace",
       {item("menu-save-workspace", "Save Workspace", "CmdOrCtrl+Shift+W"),
        item("menu-save-workspace-as", "Save Workspace As\u2026"),
        item("menu-load-workspace", "Load Workspace\u2026", "CmdOrCtrl+Shift+L"), separator(),
        item("menu-new-virtual-folder", "New Virtual Folder")}},
      {"Help",
       {item("menu-shortcuts", "Keyboard Shortcuts", "CmdOrCtrl+?"), separator(),
        item("menu-about", "About Penwick")}},
  };
}

// Every accelerator must read in the notation before anything is shown: no partial menu bar.
platform::Status check_accelerators(const MenuBar &menu) {
  for (const auto &submenu : menu)
    for (const auto &entry : submenu.entries) {
      // Separators, predefined entries and items without a shortcut have nothing to parse.
      if (!entry.accelerator) continue;
      auto parsed = parse_accelerator(*entry.accelerator);
      // The first notation that fails stops the walk, and its parse error becomes the status;
      // later entries go unchecked.
      if (!parsed) return platform::Status::failure(parsed.error());
    }
  return platform::success();
}

// A missing window, a missing icon or a refused icon change leave the platform's icon.
void set_default_window_icon(platform::App &app) {
  // The icon is optional in the context, and the result of set_icon is discarded.
  platform::Window *window = get_main_window(app);
  const auto &icon = app.context().default_window_icon;
  if (window && icon) (void)window->set_icon(*icon);
}

} // namespace

const MenuBar &application_menu() {
  // A function-local static is built on first use, once, even with concurrent callers, so every
  // call returns the same bar and the reference handed to set_menu stays valid for the whole run.
  static const MenuBar menu = build_application_menu();
  return menu;
}

platform::Status setup_app(platform::App &app) {
  const auto &menu = application_menu();
  // Checked before set_menu, so a bad notation leaves no menu bar installed at all.
  if (auto checked = check_accelerators(menu); !checked) return checked;
  if (auto shown = app.set_menu(menu); !shown) return shown;
  // Reached only after the bar is installed, so a failed setup registers no listener.
  app.on_menu_event(forward_menu_event);
  set_default_window_icon(app);
  return platform::success();
}

void forward_menu_event(platform::App &app, const std::string &id) {
  (void)emit_menu_event(app, id);
}

// Called off the main thread, App::emit posts the work to the main thread and returns success at
// once, so a success here does not mean a page received the event.
platform::Status emit_menu_event(platform::App &app, const std::string &id) {
  return app.emit("menu-event", platform::Json(id));
}

// A linear search by label; nullptr until the windows are created.
platform::Window *get_main_window(platform::App &app) { return app.get_window("main"); }

} // namespace penwick
