/*
 * Tests the application menu table, accelerator parsing, setup_app driven through the RecordingApp
 * double, and menu_entry_for_key's mapping of key presses to entries. describe flattens each entry
 * into a string, so whole submenus can be compared in order. setup_app must install the menu once,
 * relay each click as a "menu-event" carrying the entry id, and set the window icon when one is
 * available. Icon problems are passed over, but a menu error stops setup before any relay is
 * registered.
 */
#include <gtest/gtest.h>

#include <set>

#include "menu/accelerator.h"
#include "menu/menu.h"
#include "recording_app.h"

namespace penwick {
namespace {

using platform::Json;
using Kind = platform::MenuEntry::Kind;

// One line per entry: "id|label|accelerator", or the predefined kind's name.
std::string describe(const platform::MenuEntry &entry) {
  // The switch covers every kind. Item breaks out to the id|label|accelerator form, where a
  // missing accelerator leaves nothing after the last bar.
  switch (entry.kind) {
  case Kind::Separator:
    return "---";
  case Kind::Quit:
    return "<quit>";
  case Kind::Cut:
    return "<cut>";
  case Kind::Copy:
    return "<copy>";
  case Kind::Paste:
    return "<paste>";
  case Kind::SelectAll:
    return "<select-all>";
  case Kind::Item:
    break;
  }
  return entry.id + "|" + entry.label + "|" + entry.accelerator.value_or("");
}

// Ellipsis labels use U+2026, so the expected strings must use the same code point. Predefined
// entries appear by kind, not by id.
TEST(MenuTable, SubmenusAndEntriesInOrder) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"File",
       {"menu-new-file|New File|CmdOrCtrl+N", "menu-open-file|Open File\u2026|CmdOrCtrl+O", "---",
        "menu-save|Save|CmdOrCtrl+S", "menu-save-as|Save As\u2026|CmdOrCtrl+Shift+S",
        "menu-save-all|Save All|CmdOrCtrl+Alt+S", "---",
        "menu-export-pdf|Export to PDF\u2026|CmdOrCtrl+Shift+E", "---", "<quit>"}},
      {"Edit",
       {"menu-undo|Undo|CmdOrCtrl+Z", "menu-redo|Redo|CmdOrCtrl+Shift+Z", "---", "<cut>", "<copy>",
        "<paste>", "<select-all>", "---", "menu-find|Find|CmdOrCtrl+F",
        "menu-find-replace|Find and Replace|CmdOrCtrl+H"}},
      {"View",
       {"menu-toggle-preview|Toggle Preview|CmdOrCtrl+Shift+P", "---",
        "menu-toggle-files-panel|Toggle Files Panel|CmdOrCtrl+B", "---",
        "menu-word-wrap|Word Wrap|", "menu-line-numbers|Line Numbers|"}},
      {"Workspace",
       {"menu-save-workspace|Save Workspace|CmdOrCtrl+Shift+W",
        "menu-save-workspace-as|Save Workspace As\u2026|",
        "menu-load-workspace|Load Workspace\u2026|CmdOrCtrl+Shift+L", "---",
        "menu-new-virtual-folder|New Virtual Folder|"}},
      {"Help",
       {"menu-shortcuts|Keyboard Shortcuts|CmdOrCtrl+?", "---", "menu-about|About Penwick|"}},
  };
  const auto &menu = application_menu();
  ASSERT_EQ(menu.size(), expected.size());
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].label, expected[i].first);
    std::vector<std::string> entries;
    for (const auto &entry : menu[i].entries)
      entries.push_back(describe(entry));
    EXPECT_EQ(entries, expected[i].second) << menu[i].label;
  }
}

// Predefined and separator entries carry no id. There must be exactly 20 Item entries, all with
// distinct ids, and every accelerator they carry must parse.
TEST(MenuTable, TwentyUniqueIdsAndEveryAcceleratorReads) {
  std::set<std::string> ids;
  int items = 0;
  for (const auto &submenu : application_menu())
    for (const auto &entry : submenu.entries) {
      if (entry.kind != Kind::Item) {
        EXPECT_TRUE(entry.id.empty());
        continue;
      }
      ++items;
      ids.insert(entry.id);
      if (entry.accelerator) {
        EXPECT_TRUE(parse_accelerator(*entry.accelerator).ok()) << entry.id;
      }
    }
  EXPECT_EQ(items, 20);
  EXPECT_EQ(ids.size(), 20u);
}

TEST(SetupApp, ShowsTheMenuRelaysClicksAndSetsTheIcon) {
  testing::RecordingApp app;
  // A 32 by 32 RGBA icon needs 32*32*4 = 4096 bytes; icons_set then holds one entry of 32.
  std::vector<std::uint8_t> pixels(32 * 32 * 4, 0xff);
  app.context_.default_window_icon = platform::Icon{32, 32, pixels};
  ASSERT_TRUE(setup_app(app).ok());
  ASSERT_EQ(app.menus_set.size(), 1u);
  EXPECT_EQ(app.menus_set[0].size(), 5u);
  EXPECT_EQ(app.window.icons_set, std::vector<std::uint32_t>{32});

  app.click("menu-open-file");
  app.click("menu-save");
  app.click("menu-save");
  // Each click emits its own event in click order, including repeated clicks on the same entry.
  ASSERT_EQ(app.emitted.size(), 3u);
  EXPECT_EQ(app.emitted[0], (std::pair<std::string, Json>{"menu-event", "menu-open-file"}));
  EXPECT_EQ(app.emitted[1], (std::pair<std::string, Json>{"menu-event", "menu-save"}));
  EXPECT_EQ(app.emitted[2], (std::pair<std::string, Json>{"menu-event", "menu-save"}));
}

// A missing icon, a missing window and a refused icon all leave setup_app succeeding.
TEST(SetupApp, IconProblemsArePassedOver) {
  std::vector<std::uint8_t> pixels(32 * 32 * 4, 0);
  {
    testing::RecordingApp no_icon;
    EXPECT_TRUE(setup_app(no_icon).ok());
    EXPECT_TRUE(no_icon.window.icons_set.empty());
  }
  {
    testing::RecordingApp no_window;
    no_window.has_window = false;
    no_window.context_.default_window_icon = platform::Icon{32, 32, pixels};
    EXPECT_TRUE(setup_app(no_window).ok());
  }
  {
    testing::RecordingApp refused;
    refused.window.refuse_icon = true;
    refused.context_.default_window_icon = platform::Icon{32, 32, pixels};
    EXPECT_TRUE(setup_app(refused).ok());
  }
}

TEST(SetupApp, AMenuErrorEndsSetupAndRegistersNoRelay) {
  testing::RecordingApp app;
  app.menu_error = "no menu bar";
  auto status = setup_app(app);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "no menu bar");
  EXPECT_TRUE(app.listeners.empty());
}

// Parts are separated by +, and the last part is the key, so "CmdOrCtrl++" reads + as the key. An
// empty or unknown part is reported with the whole accelerator quoted.
TEST(Accelerator, ReadsTheNotation) {
  auto save_as = parse_accelerator("CmdOrCtrl+Shift+S");
  ASSERT_TRUE(save_as.ok());
  EXPECT_TRUE(save_as.value().primary);
  EXPECT_TRUE(save_as.value().shift);
  EXPECT_FALSE(save_as.value().alt);
  EXPECT_EQ(save_as.value().key, "S");
  auto help = parse_accelerator("CmdOrCtrl+?");
  ASSERT_TRUE(help.ok());
  EXPECT_EQ(help.value().key, "?");
  EXPECT_EQ(parse_accelerator("Ctrl+F5").value().key, "F5");
  EXPECT_EQ(parse_accelerator("CmdOrCtrl++").value().key, "+");
  EXPECT_EQ(parse_accelerator("CmdOrCtrl+Hyper+S").error(),
            "invalid accelerator \"CmdOrCtrl+Hyper+S\": unknown modifier \"Hyper\"");
  EXPECT_EQ(parse_accelerator("CmdOrCtrl+").error(),
            "invalid accelerator \"CmdOrCtrl+\": unknown key \"\"");
  EXPECT_FALSE(parse_accelerator("CmdOrCtrl+Banana").ok());
}

struct KeyCase {
  KeyPress press;
  const char *id; // "" for no menu entry, "<quit>" for the predefined Quit
};

// Prints the modifiers held and the character, and "nothing" when the expected id is empty.
void PrintTo(const KeyCase &c, std::ostream *out) {
  *out << (c.press.control ? "Ctrl+" : "") << (c.press.super ? "Super+" : "")
       << (c.press.alt ? "Alt+" : "") << (c.press.shift ? "Shift+" : "")
       << static_cast<char>(c.press.character) << " -> " << (*c.id ? c.id : "nothing");
}

class MenuKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeyTest, FindsTheEntryOfAKeyPress) {
  const auto *entry = menu_entry_for_key(application_menu(), GetParam().press);
  // A null pointer means no entry was found; Quit has no id, so it is recognised by its kind.
  std::string found = !entry ? "" : entry->kind == Kind::Quit ? "<quit>" : entry->id;
  EXPECT_EQ(found, GetParam().id);
}

KeyPress ctrl(char32_t c, bool shift = false, bool alt = false) {
  return KeyPress{.control = true, .shift = shift, .alt = alt, .character = c};
}

// Letters match in either case. Shift and alt must otherwise agree with the accelerator, so
// Ctrl+Shift+B and Ctrl+Alt+O find nothing, though Ctrl+? is found with shift held. Cut, Copy,
// Paste and Select All are not returned, which leaves those keys to the focused view. Ctrl with
// Super, or no modifier at all, finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(
        KeyCase{ctrl(U'o'), "menu-open-file"}, KeyCase{ctrl(U'O'), "menu-open-file"}, // Caps Lock
        KeyCase{ctrl(U'S', true), "menu-save-as"},
        KeyCase{ctrl(U's', false, true), "menu-save-all"}, KeyCase{ctrl(U's'), "menu-save"},
        KeyCase{ctrl(U'z'), "menu-undo"}, KeyCase{ctrl(U'Z', true), "menu-redo"},
        KeyCase{ctrl(U'b'), "menu-toggle-files-panel"}, KeyCase{ctrl(U'?', true), "menu-shortcuts"},
        KeyCase{ctrl(U'q'), "<quit>"},
        // left to the focused view, or no entry at all
        KeyCase{ctrl(U'c'), ""}, KeyCase{ctrl(U'v'), ""}, KeyCase{ctrl(U'a'), ""},
        KeyCase{ctrl(U'x'), ""}, KeyCase{ctrl(U'k'), ""}, KeyCase{KeyPress{.character = U'o'}, ""},
        KeyCase{ctrl(U'o', false, true), ""},
        KeyCase{KeyPress{.control = true, .super = true, .character = U'o'}, ""},
        KeyCase{ctrl(U'b', true), ""}));

} // namespace
} // namespace penwick
