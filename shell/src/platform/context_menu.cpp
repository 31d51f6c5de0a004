/*
 * Trims WebKit's context menu down to its editing, spelling and text-entry items.
 * trim_context_menu first copies the menu's items into a vector, asks items_kept which of them
 * stay, and only then removes the rest, so no removal disturbs the list being walked.
 */
#include "platform/context_menu.h"

#include <optional>
#include <vector>

namespace penwick::platform {

bool context_menu_keeps(WebKitContextMenuAction action) {
  switch (action) {
  case WEBKIT_CONTEXT_MENU_ACTION_CUT:
  case WEBKIT_CONTEXT_MENU_ACTION_COPY:
  case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
  case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
  case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
  case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
  case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
  case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
  case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
  case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
  case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
  case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
  case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
  case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    return true;
  default:
    return false;
  }
}

namespace {

// Which items stay: those that may, and one separator between two of them.
std::vector<bool> items_kept(const std::vector<WebKitContextMenuItem *> &items) {
  std::vector<bool> keep(items.size(), false);
  std::optional<std::size_t> separator; // the first one since the last item kept
  bool any_kept = false;
  // A trace with Copy, separator, Back, separator, Paste, separator: Copy is kept; the separator
  // at index 1 is remembered; Back is dropped; the separator at index 3 is ignored because one is
  // already pending; Paste keeps index 1; the last separator has no kept item after it and goes.
  // The result is Copy, separator, Paste. Leading separators never count, since any_kept is still
  // false.
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (webkit_context_menu_item_is_separator(items[index])) {
      if (any_kept && !separator) separator = index;
    } else if (context_menu_keeps(webkit_context_menu_item_get_stock_action(items[index]))) {
      if (separator) keep[*separator] = true;
      separator.reset();
      keep[index] = any_kept = true;
    }
  }
  return keep;
}

} // namespace

bool trim_context_menu(WebKitContextMenu *menu) {
  std::vector<WebKitContextMenuItem *> items;
  for (GList *entry = webkit_context_menu_get_items(menu); entry; entry = entry->next)
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(entry->data));
  const std::vector<bool> keep = items_kept(items);
  for (std::size_t index = 0; index < items.size(); ++index)
    if (!keep[index]) webkit_context_menu_remove(menu, items[index]);
  // Counted after the removals, so a menu that had only dropped items and separators reports
  // empty.
  return webkit_context_menu_get_n_items(menu) == 0;
}

} // namespace penwick::platform
