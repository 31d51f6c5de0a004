// The web view's own context menu as WebKit builds it for each place a right-click can land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context_menu.h"

namespace penwick::platform {
namespace {

constexpr int separator = -1;

// Builds one menu item from a list entry: the separator marker gives a separator, the CUSTOM value
// gives an item backed by a GAction instead of a stock action, and any other value gives the stock
// item for that action.
WebKitContextMenuItem *item_for(int item) {
  if (item == separator) return webkit_context_menu_item_new_separator();
  if (item == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) {
    // A GAction-backed item stands in for an entry added by other code, one that no stock action
    // describes.
    GSimpleAction *action = g_simple_action_new("added-by-someone", nullptr);
    WebKitContextMenuItem *custom =
        webkit_context_menu_item_new_from_gaction(G_ACTION(action), "Added", nullptr);
    // Drops this function's own reference to the action once the item has been built from it.
    g_object_unref(action);
    return custom;
  }
  // Stock items carry their action, so items_of can read each one back.
  return webkit_context_menu_item_new_from_stock_action(static_cast<WebKitContextMenuAction>(item));
}

// Appends the items in list order, so the menu mirrors the list exactly; the caller releases the
// returned menu.
WebKitContextMenu *menu_of(const std::vector<int> &items) {
  WebKitContextMenu *menu = webkit_context_menu_new();
  for (int item : items) webkit_context_menu_append(menu, item_for(item));
  return menu;
}

// Reads the menu back in its current order, writing each separator as the marker and each other
// item as its stock action, so the result compares directly with a Case's lists.
std::vector<int> items_of(WebKitContextMenu *menu) {
  std::vector<int> items;
  for (GList *entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto *item = WEBKIT_CONTEXT_MENU_ITEM(entry->data);
    items.push_back(webkit_context_menu_item_is_separator(item)
                        ? separator
                        : webkit_context_menu_item_get_stock_action(item));
  }
  return items;
}

// One right-click spot: `where` names it in the failure trace, `offered` is the menu as built, and
// `left` is what trim_context_menu must leave, in order.
struct Case {
  const char *where;
  std::vector<int> offered;
  std::vector<int> left;
};

// The cases show separators being tidied along with the items: in "selected text of a link" only
// COPY is kept, and the separators on either side of it go, because nothing is left beyond them.
// In "editable text" the separator before INSPECT_ELEMENT goes with it. In "a misspelt word"
// everything stays, including the repeated SPELLING_GUESS, so duplicates are not merged. In the
// last case the leading separator, the doubled ones and the trailing custom item all go, leaving
// CUT, one separator and PASTE.
TEST(ContextMenu, OnlyWhatActsOnTheTextUnderThePointerStays) {
  const std::vector<Case> cases = {
      {"the page itself (a tab, the toolbar)",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {}},
      {"a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {}},
      {"an image",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD},
       {}},
      {"selected text of a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        separator, WEBKIT_CONTEXT_MENU_ACTION_COPY, separator,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
      {"editable text",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        separator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        separator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI}},
      {"a misspelt word",
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        separator, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, separator, WEBKIT_CONTEXT_MENU_ACTION_CUT},
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        separator, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, separator, WEBKIT_CONTEXT_MENU_ACTION_CUT}},
      {"a field in a link, separators left at the ends and doubled",
       {separator, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, separator, WEBKIT_CONTEXT_MENU_ACTION_CUT,
        separator, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, separator,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, separator, WEBKIT_CONTEXT_MENU_ACTION_CUSTOM},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, separator, WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.where);
    WebKitContextMenu *menu = menu_of(c.offered);
    // The return value must be true exactly when nothing is left: it is true for the page, link
    // and image cases and false for the three text cases.
    EXPECT_EQ(trim_context_menu(menu), c.left.empty());
    // Comparing whole lists checks both which items stay and where the separators fall.
    EXPECT_EQ(items_of(menu), c.left);
    // Each case builds its own menu, so each one is released before the next case.
    g_object_unref(menu);
  }
}

// Asks context_menu_keeps about each action directly, without building a menu. Every navigation,
// reload, open, download and inspect action must be refused, and so must NO_ACTION and the CUSTOM
// value used for items added by other code.
TEST(ContextMenu, NoItemThatLeavesOrReloadsThePageOrOpensOrSavesAnythingStays) {
  // Streaming `action` as an int makes a failure name the refused value.
  for (int action : {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
                     WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
                     WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
                     WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
                     WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
                     WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
                     WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                     WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
                     WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
                     WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
                     WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
                     WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
                     WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
                     WEBKIT_CONTEXT_MENU_ACTION_CUSTOM})
    EXPECT_FALSE(context_menu_keeps(static_cast<WebKitContextMenuAction>(action))) << action;
}

} // namespace
} // namespace penwick::platform
