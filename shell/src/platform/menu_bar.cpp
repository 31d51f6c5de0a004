/*
 * Builds the GTK menu bar for a window from a copy of the menu model and dispatches both clicks
 * and key presses to one action routine. A MenuBarState is attached to the GtkWindow as object
 * data, so the window owns it. Each item's activate handler owns a small target that points into
 * that state. A key handler connected after the window's default handling turns unhandled key
 * presses into menu entries. Installing a menu again first tears down the old bar and its key
 * handler, then replaces the state.
 */
#include "platform/menu_bar.h"

#include <memory>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "menu/accelerator.h"
#include "platform/gobject.h"
#include "platform/main_window.h"

namespace penwick::platform {
namespace {

using Kind = MenuEntry::Kind;

// What the menu bar of a window needs while it exists.
struct MenuBarState {
  // The window outlives the state, because the state is stored as data on the window's GtkWindow.
  MainWindow &window;
  MenuBar menu;
  MenuActions actions;
};

// Gives the fixed label for a standard entry; for any other kind it returns an empty string.
const char *standard_label(Kind kind) {
  switch (kind) {
  case Kind::Quit:
    return "Quit";
  case Kind::Cut:
    return "Cut";
  case Kind::Copy:
    return "Copy";
  case Kind::Paste:
    return "Paste";
  case Kind::SelectAll:
    return "Select All";
  default:
    return "";
  }
}

const char *editing_command(Kind kind) {
  switch (kind) {
  case Kind::Cut:
    return WEBKIT_EDITING_COMMAND_CUT;
  case Kind::Copy:
    return WEBKIT_EDITING_COMMAND_COPY;
  case Kind::Paste:
    return WEBKIT_EDITING_COMMAND_PASTE;
  case Kind::SelectAll:
    return WEBKIT_EDITING_COMMAND_SELECT_ALL;
  default:
    return nullptr;
  }
}

// An item reports its id and Quit calls the quit action. Cut, Copy, Paste and Select All run as
// editing commands on the web view, but only while the view still exists. Any other kind does
// nothing.
void act_on(MenuBarState &state, const MenuEntry &entry) {
  if (entry.kind == Kind::Item)
    return state.actions.clicked(entry.id);
  if (entry.kind == Kind::Quit)
    return state.actions.quit();
  if (const char *command = editing_command(entry.kind); command && state.window.web_view())
    webkit_web_view_execute_editing_command(state.window.web_view(), command);
}

// The key shown beside the label; the key itself is handled in on_key_press.
void show_accelerator(GtkWidget *item, const std::optional<std::string> &notation) {
  if (!notation)
    return;
  auto accelerator = parse_accelerator(*notation);
  if (!accelerator)
    return;
  const std::string &key = accelerator.value().key;
  // A single-character key is lowercased and mapped by its character, so "S" shows as the s key. A
  // longer key such as "F5" is looked up by its GDK key name.
  guint keyval = key.size() == 1 ? gdk_unicode_to_keyval(g_ascii_tolower(key[0]))
                                 : gdk_keyval_from_name(key.c_str());
  int modifiers = 0;
  // The primary modifier is shown as Control.
  if (accelerator.value().primary)
    modifiers |= GDK_CONTROL_MASK;
  if (accelerator.value().shift)
    modifiers |= GDK_SHIFT_MASK;
  if (accelerator.value().alt)
    modifiers |= GDK_MOD1_MASK;
  if (accelerator.value().super)
    modifiers |= GDK_SUPER_MASK;
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), keyval,
                            static_cast<GdkModifierType>(modifiers));
}

// Refers into state.menu rather than the caller's model, so an entry stays valid for as long as
// the state does.
struct ItemTarget {
  MenuBarState &state;
  const MenuEntry &entry;
};

void on_item_activate(GtkMenuItem *, gpointer data) {
  auto *target = static_cast<ItemTarget *>(data);
  act_on(target->state, target->entry);
}

GtkWidget *menu_item(MenuBarState &state, const MenuEntry &entry) {
  if (entry.kind == Kind::Separator)
    return gtk_separator_menu_item_new();
  // Application items use their own label and accelerator, while standard entries use the fixed
  // label and the predefined accelerator.
  const std::string label = entry.kind == Kind::Item ? entry.label : standard_label(entry.kind);
  GtkWidget *item = gtk_menu_item_new_with_label(label.c_str());
  show_accelerator(item, entry.kind == Kind::Item ? entry.accelerator
                                                  : predefined_accelerator(entry.kind));
  // The connection owns the target and deletes it when the item is destroyed.
  connect(item, "activate", on_item_activate, std::make_unique<ItemTarget>(ItemTarget{state, entry}));
  return item;
}

GtkWidget *menu_bar_widget(MenuBarState &state) {
  GtkWidget *bar = gtk_menu_bar_new();
  for (const auto &submenu : state.menu) {
    GtkWidget *top = gtk_menu_item_new_with_label(submenu.label.c_str());
    GtkWidget *menu = gtk_menu_new();
    for (const auto &entry : submenu.entries)
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), menu_item(state, entry));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

KeyPress key_press_of(const GdkEventKey *event) {
  KeyPress press;
  press.control = event->state & GDK_CONTROL_MASK;
  press.shift = event->state & GDK_SHIFT_MASK;
  press.alt = event->state & GDK_MOD1_MASK;
  // Both Super and Meta count as super.
  press.super = event->state & (GDK_SUPER_MASK | GDK_META_MASK);
  press.character = gdk_keyval_to_unicode(event->keyval);
  // Control characters and DEL are cleared, so a key such as Return, whose character is a control
  // code, is matched by its key name instead.
  if (press.character < 0x20 || press.character == 0x7f)
    press.character = 0;
  if (press.character == 0) {
    const char *name = gdk_keyval_name(event->keyval);
    press.name = name ? name : "";
  }
  return press;
}

// Runs after the window's own handling, which gives the key to the focused web view first;
// keys that the page handled never get here.
gboolean on_key_press(GtkWidget *, GdkEventKey *event, gpointer data) {
  auto &state = *static_cast<MenuBarState *>(data);
  const MenuEntry *entry = menu_entry_for_key(state.menu, key_press_of(event));
  if (!entry)
    return FALSE;
  act_on(state, *entry);
  // Returning TRUE stops further handling of the key, so a key that matched a menu entry goes no
  // further.
  return TRUE;
}

} // namespace

Status install_menu_bar(MainWindow &window, const MenuBar &menu, MenuActions actions) {
  GtkWindow *gtk_window = window.gtk_window();
  GtkBox *slot = window.menu_slot();
  if (!gtk_window || !slot)
    return Status::failure("window " + window.label() + " is closed");

  // A new menu bar replaces the old one, with its key handler and its state.
  g_autoptr(GList) old = gtk_container_get_children(GTK_CONTAINER(slot));
  // The old bar is destroyed before its state is replaced, so its items' targets are released
  // while the state they point into still exists.
  for (GList *child = old; child; child = child->next)
    gtk_widget_destroy(GTK_WIDGET(child->data));
  // Removes the previous key handler, whatever state it was bound to, so only one handler runs and
  // it uses the new state.
  g_signal_handlers_disconnect_matched(gtk_window, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                       reinterpret_cast<gpointer>(on_key_press), nullptr);

  auto *state = new MenuBarState{window, menu, std::move(actions)};
  // Setting data under the same key frees the previous state through its destroy notify.
  g_object_set_data_full(G_OBJECT(gtk_window), "penwick-menu-bar", state,
                         [](gpointer data) { delete static_cast<MenuBarState *>(data); });
  GtkWidget *bar = menu_bar_widget(*state);
  gtk_box_pack_start(slot, bar, FALSE, FALSE, 0);
  gtk_widget_show_all(bar);
  // G_CONNECT_AFTER lets the window's own handling reach the web view first.
  connect(gtk_window, "key-press-event", on_key_press, state, G_CONNECT_AFTER);
  return success();
}

} // namespace penwick::platform
