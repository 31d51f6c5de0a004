// The application context: everything the shell knows about the application, fixed at build
// time (identity, window records, security settings, grants, icon and the packed page).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace penwick::platform {

struct SemanticVersion {
  unsigned major = 0, minor = 0, patch = 0;
  std::string pre_release; // empty: none
  std::string build;       // empty: none
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string crate_name; // the package name
};

struct WindowConfig {
  std::string label = "main";
  std::string title = "Penwick";
  std::string url = "index.html";
  double width = 800, height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;
  bool create = true, visible = true, focus = true, resizable = true, maximizable = true;
  bool minimizable = true, closable = true, decorations = true, center = false;
  bool fullscreen = false, maximized = false, transparent = false, always_on_top = false;
  bool always_on_bottom = false, skip_taskbar = false, drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false, javascript_disabled = false, incognito = false;
};

struct Icon {
  std::uint32_t width = 0, height = 0;
  std::span<const std::uint8_t> rgba; // width * height * 4 bytes, rows from the top
};

// A packed file of the built page: one Brotli stream.
struct AssetEntry {
  std::span<const std::uint8_t> packed;
};

struct AssetTable {
  std::map<std::string, AssetEntry, std::less<>> entries; // key: "/" + path in the built page
  std::string script_digest; // "'sha256-<base64>'" of the script bundle's unpacked bytes
};

// One grant: an operation of a service that the page of the matching windows may call.
struct Grant {
  std::string operation;                // e.g. "dialog.open"
  std::vector<std::string> windows;     // window-name patterns
  std::vector<std::string> scope_allow; // service-defined scope entries
  std::vector<std::string> scope_deny;
};

struct SecuritySettings {
  std::optional<std::string> content_security_policy; // none configured
  std::vector<std::string> asset_scope;               // paths the asset scheme admits
};

struct BundleSettings {
  std::vector<std::string> icons;
  std::string minimum_system_version;
};

struct Context {
  std::string product_name;
  std::string version;
  SemanticVersion semantic_version;
  std::string identifier;
  PackageInfo package;
  std::vector<WindowConfig> windows;
  BundleSettings bundle;
  SecuritySettings security;
  std::optional<Icon> default_window_icon;
  std::vector<Grant> grants;
  AssetTable assets;
};

} // namespace penwick::platform
