/*
 * Tests generated_context, which builds the platform Context from the packed asset table. The
 * tests check the app's identity and parsed version, its single main window and that window's
 * flags, the bundle and security settings, the decoded window icon, and that the asset table and
 * the grants are carried through. The last test runs context_thread_body with the table and a
 * shared ContextSlot. It checks that the slot is filled and that the body holds no reference to
 * the slot once it returns.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "bundle/context.h"
#include "bundle/packed_page.h"

namespace penwick {
namespace {

TEST(GeneratedContext, Identity) {
  // Each test builds its own context from a fresh packed_page().
  const platform::Context context = generated_context(packed_page());
  EXPECT_EQ(context.product_name, "Penwick");
  // The version string and its parsed parts must agree: 1.0.0 gives 1, 0 and 0, with empty
  // pre-release and build.
  EXPECT_EQ(context.version, "1.0.0");
  EXPECT_EQ(context.semantic_version.major, 1u);
  EXPECT_EQ(context.semantic_version.minor, 0u);
  EXPECT_EQ(context.semantic_version.patch, 0u);
  EXPECT_TRUE(context.semantic_version.pre_release.empty());
  EXPECT_TRUE(context.semantic_version.build.empty());
  EXPECT_EQ(context.identifier, "com.penwick.app");
  EXPECT_EQ(context.package.name, "Penwick");
  EXPECT_EQ(context.package.version.major, 1u);
  EXPECT_EQ(context.package.authors, "Penwick");
  EXPECT_EQ(context.package.description, "Penwick \u2014 Markdown desktop editor");
  EXPECT_EQ(context.package.crate_name, "pen-wick");
}

TEST(GeneratedContext, OneWindowMain) {
  const platform::Context context = generated_context(packed_page());
  ASSERT_EQ(context.windows.size(), 1u);
  const platform::WindowConfig &main = context.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Penwick");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.width, 1280);
  EXPECT_EQ(main.height, 800);
  EXPECT_EQ(main.min_width, 800);
  EXPECT_EQ(main.min_height, 600);
  // Unset size bounds and position are empty optionals, not zero.
  EXPECT_FALSE(main.max_width.has_value());
  EXPECT_FALSE(main.max_height.has_value());
  EXPECT_FALSE(main.x.has_value());
  EXPECT_TRUE(main.create && main.visible && main.focus && main.resizable && main.maximizable);
  EXPECT_TRUE(main.minimizable && main.closable && main.decorations && main.drag_drop_enabled);
  EXPECT_FALSE(main.center || main.fullscreen || main.maximized || main.transparent);
  EXPECT_FALSE(main.always_on_top || main.always_on_bottom || main.skip_taskbar);
  EXPECT_FALSE(main.zoom_hotkeys_enabled || main.javascript_disabled || main.incognito);
}

TEST(GeneratedContext, BundleSecurityAndIcon) {
  const platform::Context context = generated_context(packed_page());
  EXPECT_EQ(context.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                            "icons/128x128@2x.png",
                                                            "icons/icon.icns", "icons/icon.ico"}));
  // The bundle lists its icons in a fixed order and compares as a whole vector.
  EXPECT_EQ(context.bundle.minimum_system_version, "10.13");
  EXPECT_FALSE(context.security.content_security_policy.has_value());
  EXPECT_EQ(context.security.asset_scope, std::vector<std::string>{"**"});

  ASSERT_TRUE(context.default_window_icon.has_value());
  const platform::Icon &icon = *context.default_window_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 x 32 pixels at 4 bytes each gives 4096 bytes of RGBA.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Made by us: an opaque mark on transparent corners, not a blank square.
  EXPECT_EQ(icon.rgba[3], 0) << "top-left corner is transparent";
  // Pixel (16, 16) in row-major order starts at (16 x 32 + 16) x 4 = 2112, and + 3 selects its
  // alpha byte.
  const std::size_t centre = (16 * 32 + 16) * 4;
  EXPECT_EQ(icon.rgba[centre + 3], 255) << "the centre is opaque";
}

TEST(GeneratedContext, CarriesTheAssetTableAndTheGrants) {
  const platform::AssetTable assets = packed_page();
  const platform::Context context = generated_context(assets);
  // The carried table is compared by entry count and script digest.
  EXPECT_EQ(context.assets.entries.size(), assets.entries.size());
  EXPECT_EQ(context.assets.script_digest, assets.script_digest);
  EXPECT_FALSE(context.grants.empty());
  // Every grant must apply to the main window only; the operation is printed when one does not.
  for (const platform::Grant &grant : context.grants)
    EXPECT_EQ(grant.windows, std::vector<std::string>{"main"}) << grant.operation;
}

TEST(ContextThreadBody, FillsTheSlotAndLetsGoOfIt) {
  auto slot = std::make_shared<ContextSlot>();
  context_thread_body({packed_page(), slot});
  // A use count of 1 means only the test still holds the slot, so the body released its copy when
  // it returned.
  EXPECT_EQ(slot.use_count(), 1);
  ASSERT_TRUE(slot->has_value());
  EXPECT_EQ((*slot)->identifier, "com.penwick.app");
}

} // namespace
} // namespace penwick
